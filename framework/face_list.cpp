// The face picker's list, cells and tool tips.
#include "face_list.h"

#include "game_text.h"

std::vector<FaceEntry> ListFaces(const std::vector<FaceFileEntry>& files, const std::function<bool(const char*)>& loads)
{
    std::vector<FaceEntry> faces;
    for (const FaceFileEntry& file : files) {
        // Tested before loads is called, so once the grid is full no further file is loaded.
        if (static_cast<int>(faces.size()) >= FACE_MAX_BUTTONS) {
            break;
        }
        if (file.ReadOnly || !loads(file.Name)) {
            continue;
        }
        int number = LeadingInt(file.Name);
        if (number <= 0) {
            continue;
        }
        FaceEntry face;
        // Taken before push_back, so the faces are numbered without gaps however many files were
        // skipped.
        face.Index = static_cast<int>(faces.size());
        face.Number = number;
        face.Name = file.Name;
        faces.push_back(face);
    }
    return faces;
}

FaceCell FaceCellAt(int index)
{
    // Evaluated left to right: index 23 gives x = 23 % 10 * 24 = 72 and y = 23 / 10 * 24 = 48.
    return {index % FACE_COLUMNS * FACE_CELL_SIZE, index / FACE_COLUMNS * FACE_CELL_SIZE, FACE_CELL_SIZE,
            FACE_CELL_SIZE};
}

void FacePickerSize(int count, int& width, int& height)
{
    width = FACE_COLUMNS * FACE_CELL_SIZE;
    // Rounds up to whole rows: 11 faces give (11 + 9) / 10 = 2 rows, so 48.
    height = count > 0 ? (count + FACE_COLUMNS - 1) / FACE_COLUMNS * FACE_CELL_SIZE : 0;
}

CString ReadFaceRemark(CProfileStore& profile, const char* folder, int number)
{
    CString path;
    path.Format("%sface.ini", folder ? folder : "");
    // Room for the longest int, 11 characters with its sign, and the NUL.
    char key[16];
    snprintf(key, sizeof key, "%d", number);
    char tip[FACE_TIP_SIZE] = {};
    profile.GetString("Remark", key, "", tip, sizeof tip, path);
    return CString(tip);
}
