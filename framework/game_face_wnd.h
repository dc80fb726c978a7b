// CGameFaceWnd: the chat pane's face picker, a pop-up grid of the face
// pictures of a folder (24-pixel cells, 10 a row), one image button per
// face with its remark from the folder's face.ini as tool tip. Choosing a
// face hides the picker and sends WM_FACE_SELECTED (face number, 0) to its
// owner. The faces are read once, when the window is made. Windows only.
#pragma once

#include "face_list.h"
#include "image_button.h"

#include "mfc/controls.h"
#include "mfc/cstring.h"
#include "mfc/wnd.h"

// Pop-up, child, thin border, system menu.
constexpr DWORD FACE_PICKER_STYLE = 0xC0880000;

class CGameFaceWnd : public CWnd {
public:
    CGameFaceWnd() = default;
    ~CGameFaceWnd() override;

    void SetOwner(CWnd* owner) { m_owner = owner; }
    // The folder of the face pictures, ending in a backslash.
    void SetFolder(const char* folder) { m_folder = folder ? folder : ""; }
    const CString& GetFolder() const { return m_folder; }
    // 240 wide, one 24-pixel row per 10 faces.
    CSize GetWindowSize() const;
    // Makes the picker window (hidden) over parent; its faces are read then.
    BOOL CreatePicker(CWnd* parent);

    // The folder's "*.bmp" files in listing order, each that loads and is
    // numbered above 0 (read-only ones left out), at most 256; their count.
    int LoadFaces();
    // Face index with number n: its remark, its image (the bitmap is freed)
    // and its button at the index's cell with command id n.
    BOOL AddFace(int index, int n, HBITMAP bitmap);

    int GetFaceCount() const { return m_faceCount; }
    CImageButton& GetFaceButton(int index) { return m_buttons[index]; }
    CImageList& GetImageList() { return m_images; }

    int OnCreate(CREATESTRUCTA* cs);
    void OnKillFocus(CWnd* newWnd);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnFaceCommand(UINT id);

private:
    CWnd* m_owner = nullptr;
    CString m_folder;
    CImageList m_images;
    int m_faceCount = 0;
    CImageButton m_buttons[FACE_MAX_BUTTONS];

    DECLARE_MESSAGE_MAP()
};
