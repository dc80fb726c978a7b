// The face picker.
#include "game_face_wnd.h"

#include "profile_store.h"
#include "yat_messages.h"

#include <map>
#include <string>
#include <vector>

BEGIN_MESSAGE_MAP(CGameFaceWnd, CWnd)
ON_WM_CREATE()                                                          // int OnCreate(CREATESTRUCTA* cs)
ON_WM_KILLFOCUS()                                                       // void OnKillFocus(CWnd* newWnd)
ON_WM_ERASEBKGND()                                                      // BOOL OnEraseBkgnd(CDC* dc)
ON_COMMAND_RANGE(FACE_FIRST_COMMAND, FACE_LAST_COMMAND, OnFaceCommand)  // void OnFaceCommand(UINT id)
END_MESSAGE_MAP()

CGameFaceWnd::~CGameFaceWnd()
{
    if (m_hWnd) {
        // Runs in the destructor's body, while the buttons and the image list still exist; members
        // are destroyed only after it.
        DestroyWindow();
    }
}

CSize CGameFaceWnd::GetWindowSize() const
{
    int width = 0;
    int height = 0;
    // m_faceCount is filled in by OnCreate, so the size covers the faces only once CreatePicker
    // has run.
    FacePickerSize(m_faceCount, width, height);
    return CSize(width, height);
}

BOOL CGameFaceWnd::CreatePicker(CWnd* parent)
{
    const char* className = AfxRegisterWndClass(0, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    // WM_CREATE is handled before CreateEx returns, so SetFolder must be called earlier. The
    // window starts 0 x 0 and without WS_VISIBLE; the caller sizes and shows it.
    return CreateEx(0, className, "", FACE_PICKER_STYLE, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, nullptr);
}

int CGameFaceWnd::OnCreate(CREATESTRUCTA* cs)
{
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    // Must come before LoadFaces, because AddFace puts each picture into this list.
    m_images.Create(FACE_IMAGE_SIZE, FACE_IMAGE_SIZE, ILC_COLOR24 | ILC_MASK, 50, 1);
    m_faceCount = LoadFaces();
    return 0;
}

int CGameFaceWnd::LoadFaces()
{
    std::vector<FaceFileEntry> files;
    CString pattern;
    // Folder and pattern are simply joined: "faces\" gives "faces\*.bmp", while "faces" would give
    // "faces*.bmp" and search the wrong place.
    pattern.Format("%s*.bmp", static_cast<const char*>(m_folder));
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(pattern, &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            FaceFileEntry entry;
            entry.Name = found.cFileName;
            entry.ReadOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
            files.push_back(entry);
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    // Each file is loaded once: the list asks, the grid takes the bitmap.
    std::map<std::string, HBITMAP> loaded;
    auto loads = [&](const char* name) {
        CString path;
        path.Format("%s%s", static_cast<const char*>(m_folder), name);
        HBITMAP bitmap = static_cast<HBITMAP>(
            ::LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        if (bitmap) {
            loaded[name] = bitmap;
        }
        return bitmap != nullptr;
    };
    std::vector<FaceEntry> faces = ListFaces(files, loads);
    int count = 0;
    for (const FaceEntry& face : faces) {
        auto it = loaded.find(static_cast<const char*>(face.Name));
        // Relies on ListFaces returning only names that loads accepted. Erasing the entry hands
        // the bitmap to AddFace, so the loop below cannot delete it a second time.
        HBITMAP bitmap = it->second;
        loaded.erase(it);
        if (AddFace(face.Index, face.Number, bitmap)) {
            ++count;
        }
    }
    for (auto& rest : loaded) {
        ::DeleteObject(rest.second);  // loaded but numbered 0 or past the grid
    }
    return count;
}

// Takes over the bitmap and deletes it on every path, including a refused index.
BOOL CGameFaceWnd::AddFace(int index, int n, HBITMAP bitmap)
{
    if (index < 0 || index >= FACE_MAX_BUTTONS) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    CString remark = ReadFaceRemark(SystemProfile(), m_folder, n);
    // White becomes transparent. The list keeps its own copy of the pixels, so the bitmap can go
    // at once; on failure image is -1 and the button is made without an icon.
    int image = ::ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(255, 255, 255));
    ::DeleteObject(bitmap);
    FaceCell cell = FaceCellAt(index);
    CImageButton& button = m_buttons[index];
    CRect rect(cell.x, cell.y, cell.x + cell.width, cell.y + cell.height);
    // The face number is the control's id, so a click comes back to OnFaceCommand as that same
    // number.
    if (!button.Create("", WS_CHILD | WS_VISIBLE, rect, this, static_cast<UINT>(n))) {
        return FALSE;
    }
    if (image >= 0) {
        button.SetIcon(m_images.ExtractIcon(image), nullptr);
    }
    button.SetTooltipText(remark, TRUE);
    button.SetColor(0, RGB(255, 255, 255), FALSE);
    button.SetColor(2, RGB(255, 255, 255), FALSE);
    button.OffsetColor(0, -255, FALSE);
    return TRUE;
}

void CGameFaceWnd::OnKillFocus(CWnd* newWnd)
{
    CWnd::OnKillFocus(newWnd);
    POINT point;
    ::GetCursorPos(&point);
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    // A click on a face button also takes the focus away. Hiding then would lose the click, so the
    // picker hides only when the cursor is outside it.
    if (!::PtInRect(&rect, point)) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CGameFaceWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void CGameFaceWnd::OnFaceCommand(UINT id)
{
    // Hidden first, because SendMessage returns only after the owner has dealt with the choice.
    ShowWindow(SW_HIDE);
    if (m_owner && m_owner->m_hWnd) {
        m_owner->SendMessage(WM_FACE_SELECTED, static_cast<WPARAM>(id), 0);
    }
}
