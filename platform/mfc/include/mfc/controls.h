// The system's controls as CWnd classes: CButton, CStatic, CEdit, CComboBox,
// CListCtrl and CHeaderCtrl, CToolTipCtrl, and the image list CImageList.
// Thin wrappers, each over one control message or API call. A control is
// created by Create (the common controls' classes are registered once, on
// the first Create of one of them) or bound to a dialog control by
// DDX_Control / SubclassWindow; its messages, and the notifications its
// parent reflects to it, go through its message map like any CWnd's.
// CButton and CHeaderCtrl draw owner-drawn items in their virtual DrawItem,
// reached through the parent's reflection of WM_DRAWITEM. Windows only.
#pragma once

#include "mfc/collections.h"
#include "mfc/gdi.h"
#include "mfc/types.h"
#include "mfc/wnd.h"

// Registers the common control classes in classes (ICC_* bits) once per
// process; later calls for classes registered already do nothing. FALSE when
// the system refuses. A dialog template that holds a list view needs this
// before the dialog is made.
BOOL AfxInitCommonControls(DWORD classes);

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    using CWnd::Create;
    // A "BUTTON" child (WS_CHILD is added).
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("BUTTON", caption, style, rect, parent, id);
    }

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The BS_ type bits of the window's style.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE)
    {
        SendMessage(BM_SETSTYLE, static_cast<WPARAM>(style), static_cast<LPARAM>(redraw));
    }
    // The image of a BS_ICON / BS_BITMAP button; each gives back the one
    // shown before. The button does not own them.
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }

    // A BS_OWNERDRAW button's drawing: the reflected WM_DRAWITEM. Draws
    // nothing here.
    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    using CWnd::Create;
    // A "STATIC" child (WS_CHILD is added).
    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CWnd::Create("STATIC", text, style, rect, parent, id);
    }

    // The picture of an SS_BITMAP / SS_ICON static; each gives back the one
    // shown before. The control does not own them.
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    using CWnd::Create;
    // An "EDIT" child (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
    }

    // The most the user may type, in bytes (0: the system's largest).
    void LimitText(int maxChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
    void SetLimitText(UINT maxChars) { SendMessage(EM_LIMITTEXT, maxChars); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    // Selects [start, end); (0, -1) selects everything, (-1, ...) nothing.
    void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void GetSel(int& start, int& end) const
    {
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    }
    void ReplaceSel(const char* text, BOOL canUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // Line index (0 first) into buffer, cut to size - 1 bytes and always
    // ended with a NUL; the bytes copied. 0, and an empty buffer, for a line
    // that does not exist.
    int GetLine(int index, char* buffer, int size) const;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create;
    // A "COMBOBOX" child (WS_CHILD is added); the rectangle's height is the
    // height with the list dropped down.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
    }

    // Each gives the index of the new string, or CB_ERR / CB_ERRSPACE.
    int AddString(const char* text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Param(text))); }
    int InsertString(int index, const char* text)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), Param(text)));
    }
    // The strings left, or CB_ERR.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // CB_ERR when nothing is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // CB_ERR for -1 (no selection) or an index past the end.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetLBTextLen(int index) const
    {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    // The string at index into text; CB_ERR, and an empty text, for an index
    // past the end.
    int GetLBText(int index, CString& text) const;
    int FindStringExact(int startAfter, const char* text) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter), Param(text)));
    }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    DWORD_PTR GetItemData(int index) const
    {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    // The most the user may type into the edit field (0: no limit).
    BOOL LimitText(int maxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars))); }
    BOOL SetEditSel(int start, int end)
    {
        return static_cast<BOOL>(
            SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(show)); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

private:
    static LPARAM Param(const char* text) { return reinterpret_cast<LPARAM>(text); }
};

class CImageList;

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    using CWnd::Create;
    // A header child (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    BOOL GetItemRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(
            SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // The fields named by item->mask.
    BOOL GetItem(int index, HDITEMA* item) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEMA* item)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
    }

    // An HDF_OWNERDRAW item's drawing: the reflected WM_DRAWITEM. Draws
    // nothing here.
    virtual void DrawItem(DRAWITEMSTRUCT* dis);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;
    ~CListCtrl() override;

    using CWnd::Create;
    // A list view child (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns. The index of the new column, or -1. A width of -1 leaves the
    // system's width; a sub-item of -1 gives none.
    int InsertColumn(int index, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int index, const LVCOLUMNA* column)
    {
        return static_cast<int>(
            SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
    }
    BOOL DeleteColumn(int index)
    {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index)));
    }
    int GetColumnWidth(int index) const
    {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index)));
    }
    BOOL SetColumnWidth(int index, int width)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)));
    }
    // The wrapper of the list's header: the object bound to it when there is
    // one (a CHeaderCtrl or a class of its own), else one this list keeps,
    // which owns nothing. Null without a header.
    CHeaderCtrl* GetHeaderCtrl();

    // Rows. The index of the new row, or -1.
    int InsertItem(int index, const char* text);
    int InsertItem(int index, const char* text, int image);
    int InsertItem(const LVITEMA* item)
    {
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL SetItemText(int index, int subItem, const char* text);
    // The cell's whole text (empty for a cell that does not exist).
    CString GetItemText(int index, int subItem) const;
    // The cell's text cut to size - 1 bytes and NUL-ended; the bytes copied.
    int GetItemText(int index, int subItem, char* buffer, int size) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    // 0 for a row that does not exist.
    DWORD_PTR GetItemData(int index) const;
    BOOL GetItem(LVITEMA* item) const
    {
        return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(const LVITEMA* item)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
    }
    // The LVIS_ bits of mask; index -1 sets them on every row.
    BOOL SetItemState(int index, UINT state, UINT mask);
    UINT GetItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
    }

    // Finding rows: the next row after start (-1: from the first) with the
    // LVNI_ flags, or -1.
    int GetNextItem(int start, int flags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
    }
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // The selected rows in order: null when none is selected; each
    // GetNextSelectedItem gives one row and moves pos on (null after the last).
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int FindItem(const LVFINDINFOA* find, int start = -1) const
    {
        return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(find)));
    }
    // The row at point (client coordinates), or -1; flags gets the LVHT_ bits.
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const
    {
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // The part code of the row's rectangle: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL.
    BOOL GetItemRect(int index, RECT* rect, UINT code) const;
    BOOL GetItemPosition(int index, POINT* point) const
    {
        return static_cast<BOOL>(
            SendMessage(LVM_GETITEMPOSITION, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(point)));
    }
    BOOL EnsureVisible(int index, BOOL partialOk)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), MAKELPARAM(partialOk, 0)));
    }
    BOOL RedrawItems(int first, int last)
    {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }

    // Looks.
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Replaces the whole extended style; gives back the one before.
    DWORD SetExtendedStyle(DWORD exStyle)
    {
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
    }
    // The list's image list of kind which (LVSIL_NORMAL, LVSIL_SMALL,
    // LVSIL_STATE); gives back the handle used before. The CImageList keeps
    // owning its list: the list view is given LVS_SHAREIMAGELISTS, so it
    // never destroys it (the wrapper would destroy it a second time).
    HIMAGELIST SetImageList(CImageList* list, int which);
    HIMAGELIST GetImageList(int which) const
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    }
    BOOL SetBkColor(COLORREF color)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
    }
    BOOL SetTextColor(COLORREF color)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
    }
    BOOL SetTextBkColor(COLORREF color)
    {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)));
    }

private:
    CHeaderCtrl m_headerView;  // GetHeaderCtrl's wrapper of a header nobody bound
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    using CWnd::Create;
    // A tooltip window owned by parent (TTS_ALWAYSTIP is added), inactive
    // until Activate.
    BOOL Create(CWnd* parent, DWORD style = 0);

    // A tool: with a rectangle (client coordinates of wnd) the tool is that
    // rectangle of wnd with the id; without one it is the whole window wnd
    // (the id is then ignored). text may be LPSTR_TEXTCALLBACKA.
    BOOL AddTool(CWnd* wnd, const char* text, const RECT* rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    // The tool of wnd and id (0: the window tool) shows text from now on.
    void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id = 0);
    void SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect);
    int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
    void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }
    // A mouse message of a tool's window, so that the tip may show.
    void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    // The show delay in ms; the other delays follow it.
    void SetDelayTime(UINT delay) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0)); }
    // One delay (TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW) in ms.
    void SetDelayTime(DWORD duration, int time) { SendMessage(TTM_SETDELAYTIME, duration, MAKELPARAM(time, 0)); }
    int GetDelayTime(DWORD duration) const { return static_cast<int>(SendMessage(TTM_GETDELAYTIME, duration)); }
    // Lines wrap at width pixels (-1: no wrapping); gives the width before.
    int SetMaxTipWidth(int width) { return static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)); }
    void Pop() { SendMessage(TTM_POP); }

private:
    void FillToolInfo(TOOLINFOA& info, CWnd* wnd, UINT_PTR id) const;
};

// An image list. The wrapper owns the list it made or attached and
// destroys it with itself (a second Create or Attach destroys the one held
// before); Detach gives the list away. Not copyable.
class CImageList {
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // Images cx x cy; flags ILC_COLOR* with or without ILC_MASK; room for
    // initial images, growing by grow.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        return Attach(::ImageList_Create(cx, cy, flags, initial, grow));
    }
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    // Each gives the index of the first new image, or -1. The list keeps
    // copies: the bitmaps and icons stay the caller's.
    int Add(CBitmap* bitmap, CBitmap* mask) { return ::ImageList_Add(m_hImageList, Bitmap(bitmap), Bitmap(mask)); }
    // The pixels of maskColor become transparent.
    int Add(CBitmap* bitmap, COLORREF maskColor)
    {
        return ::ImageList_AddMasked(m_hImageList, Bitmap(bitmap), maskColor);
    }
    int Add(HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask)
    {
        return ::ImageList_Replace(m_hImageList, index, Bitmap(bitmap), Bitmap(mask));
    }
    // The index of the image, or -1.
    int Replace(int index, HICON icon) { return ::ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Index -1 removes every image.
    BOOL Remove(int index) { return ::ImageList_Remove(m_hImageList, index); }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    BOOL GetIconSize(int* cx, int* cy) const { return ::ImageList_GetIconSize(m_hImageList, cx, cy); }
    BOOL GetImageInfo(int index, IMAGEINFO* info) const { return ::ImageList_GetImageInfo(m_hImageList, index, info); }
    // A new icon of the image, which the caller destroys (DestroyIcon).
    HICON ExtractIcon(int index) const { return ::ImageList_GetIcon(m_hImageList, index, ILD_NORMAL); }
    // Draws the image with its top-left corner at point; style ILD_*.
    BOOL Draw(CDC* dc, int index, POINT point, UINT style) const
    {
        return ::ImageList_Draw(m_hImageList, index, dc->GetSafeHdc(), point.x, point.y, style);
    }
    COLORREF SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }

private:
    static HBITMAP Bitmap(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr; }
};
