// The face picker's list without a window: which picture files of the face
// folder become faces (in the folder's listing order), their numbers, tool
// tips from the folder's face.ini, the grid's cells and the picker's size.
#pragma once

#include "profile_store.h"
#include "yat_types.h"
#include "mfc/cstring.h"

#include <functional>
#include <vector>

constexpr int FACE_CELL_SIZE = 24;
constexpr int FACE_COLUMNS = 10;
constexpr int FACE_IMAGE_SIZE = 20;
constexpr int FACE_MAX_BUTTONS = 256;
// Commands of the face buttons that choose a face.
constexpr int FACE_FIRST_COMMAND = 1;
constexpr int FACE_LAST_COMMAND = 256;
// Bytes of a tool tip read from face.ini, with its NUL.
constexpr int FACE_TIP_SIZE = 255;

// One entry of the folder's "*.bmp" listing.
struct FaceFileEntry {
    CString Name;
    BOOL ReadOnly = FALSE;
};

struct FaceEntry {
    int Index = 0;   // place in the grid
    int Number = 0;  // the file name's leading number, the button's id
    CString Name;    // the file name
};

// The faces of a listing: read-only entries and files that do not load
// (loads(name) answers) or whose name does not start with a number above 0
// are left out; at most FACE_MAX_BUTTONS faces, the rest get no button.
std::vector<FaceEntry> ListFaces(const std::vector<FaceFileEntry>& files,
                                 const std::function<bool(const char*)>& loads);

// The cell of grid place index.
struct FaceCell {
    int x, y, width, height;
};
FaceCell FaceCellAt(int index);
// Width 240; height ceil(count / 10) x 24 (0 without faces).
void FacePickerSize(int count, int& width, int& height);
// [Remark] key "<number>" of "<folder>face.ini", at most 254 bytes; empty
// when the key or the file is missing.
CString ReadFaceRemark(CProfileStore& profile, const char* folder, int number);
// Whether a command id chooses a face.
inline BOOL IsFaceCommand(int id)
{
    return id >= FACE_FIRST_COMMAND && id <= FACE_LAST_COMMAND;
}
