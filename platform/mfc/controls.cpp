// The controls' members that take more than one call.
#include "mfc/controls.h"

#include <atomic>
#include <string>

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// The class bits that have been registered successfully so far in this process.
std::atomic<DWORD> g_registeredClasses{0};

template <class T> LPARAM Ptr(T* p)
{
    return reinterpret_cast<LPARAM>(p);
}

// Ends a text the control copied into buffer (size bytes) after the count
// it reported, kept within the buffer; the count.
int EndText(char* buffer, LRESULT copied, int size)
{
    // Keeps the end inside the buffer: with size 8, a reported 12 gives 7 and a failure of -1
    // gives 0. The size must be at least 1.
    int got = copied < 0 ? 0 : (copied > size - 1 ? size - 1 : static_cast<int>(copied));
    buffer[got] = '\0';
    return got;
}

// A reflected WM_DRAWITEM goes to the control's DrawItem.
template <class T> bool DrawReflectedItem(T& control, UINT message, LPARAM lParam, LRESULT* result)
{
    if (message != WM_DRAWITEM) {
        return false;
    }
    // The message counts as handled whatever DrawItem does, so an empty DrawItem leaves the item
    // undrawn.
    control.DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
}

}  // namespace

BOOL AfxInitCommonControls(DWORD classes)
{
    // Every requested bit must be there already: with 0x1 registered, a request for 0x3 calls
    // again. Two threads may both get past this test; they then only repeat the registration.
    if ((g_registeredClasses.load() & classes) == classes) {
        return TRUE;
    }
    INITCOMMONCONTROLSEX icc = {sizeof icc, classes};
    if (!::InitCommonControlsEx(&icc)) {
        return FALSE;
    }
    g_registeredClasses.fetch_or(classes);
    return TRUE;
}

// ---- owner-drawn items ----

void CButton::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Messages other than WM_DRAWITEM go on to the base class, which then sets the result.
    return DrawReflectedItem(*this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CHeaderCtrl::DrawItem(DRAWITEMSTRUCT*) {}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return DrawReflectedItem(*this, message, lParam, result) || CWnd::OnChildNotify(message, wParam, lParam, result);
}

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The window class must be registered first, or the creation fails for an unknown class. The
    // list view set also contains the header control.
    return AfxInitCommonControls(ICC_LISTVIEW_CLASSES) && CWnd::Create(WC_HEADERA, nullptr, style, rect, parent, id);
}

// ---- edit and combo box ----

int CEdit::GetLine(int index, char* buffer, int size) const
{
    if (!buffer || size <= 0) {
        return 0;
    }
    if (size < static_cast<int>(sizeof(WORD)) + 1) {
        // EM_GETLINE reads the size from the buffer's first WORD: too small
        // to hold it and a NUL, so copy through a buffer of our own.
        char line[sizeof(WORD) + 1] = {};
        // The local buffer holds three bytes, enough for the normal path, so this calls itself
        // only once. For size 2 at most one character is passed on, for size 1 only the NUL.
        int got = GetLine(index, line, sizeof line);
        int n = got < size - 1 ? got : size - 1;
        for (int i = 0; i < n; ++i) {
            buffer[i] = line[i];
        }
        buffer[n] = '\0';
        return n;
    }
    // Room for the NUL: the control does not write one.
    WORD room = static_cast<WORD>(size - 1 > 0xFFFF ? 0xFFFF : size - 1);
    *reinterpret_cast<WORD*>(buffer) = room;
    // A line that does not exist gives 0; the NUL then goes to buffer[0], over the size stored
    // there.
    return EndText(buffer, SendMessage(EM_GETLINE, static_cast<WPARAM>(index), Ptr(buffer)), size);
}

int CComboBox::GetLBText(int index, CString& text) const
{
    int length = GetLBTextLen(index);
    if (length == CB_ERR || length < 0) {
        text.Empty();
        return CB_ERR;
    }
    // One byte more than the reported length, because CB_GETLBTEXT also writes the NUL.
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    int got = static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), Ptr(buffer.data())));
    if (got == CB_ERR || got < 0) {
        text.Empty();
        return CB_ERR;
    }
    // The length asked first may be larger than the text (double-byte
    // strings); the copy's own count is the text's.
    text = CString(buffer.data(), got <= length ? got : length);
    return text.GetLength();
}

// ---- list view ----

CListCtrl::~CListCtrl()
{
    // The view only borrows the handle of a header that belongs to the list view window, so it
    // lets go of it before it is destroyed.
    CWnd::SetTemporaryHandle(&m_headerView, nullptr);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return AfxInitCommonControls(ICC_LISTVIEW_CLASSES) && CWnd::Create(WC_LISTVIEWA, nullptr, style, rect, parent, id);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) {
        return nullptr;
    }
    // An object the program has bound to the header comes first, so callers get that object and
    // its overrides. One of another type is passed over for the view.
    if (CHeaderCtrl* bound = dynamic_cast<CHeaderCtrl*>(FromHandlePermanent(header))) {
        return bound;
    }
    // Set again on each call, so the view follows the current header. The returned object is a
    // member of this list and must not be deleted or kept beyond it.
    CWnd::SetTemporaryHandle(&m_headerView, header);
    return &m_headerView;
}

int CListCtrl::InsertColumn(int index, const char* heading, int format, int width, int subItem)
{
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = format;
    column.pszText = const_cast<char*>(heading ? heading : "");
    // -1 leaves the width to the control. The mask tells it which fields to read, so a field
    // without its bit has no effect.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return InsertColumn(index, &column);
}

int CListCtrl::InsertItem(int index, const char* text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The structure is also used for reading and so wants a writable pointer; on insertion the
    // control only reads the text.
    item.pszText = const_cast<char*>(text ? text : "");
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, const char* text, int image)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text)
{
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = const_cast<char*>(text ? text : "");
    // This message takes the row from wParam and the column from iSubItem, so neither mask nor
    // iItem is filled in.
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(index), Ptr(&item)));
}

int CListCtrl::GetItemText(int index, int subItem, char* buffer, int size) const
{
    if (!buffer || size <= 0) {
        return 0;
    }
    // Gives an empty text even if the control writes nothing.
    buffer[0] = '\0';
    LVITEMA item = {};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = size;
    return EndText(buffer, SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(index), Ptr(&item)), size);
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // The control gives no length: grow the buffer until the text fits with
    // room to spare.
    for (int size = 256; size <= (1 << 24); size *= 4) {
        std::string buffer(static_cast<size_t>(size), '\0');
        int got = GetItemText(index, subItem, buffer.data(), size);
        // A count of size - 1 may be a text that was cut off, so it is read again: 255 characters
        // in the 256-byte buffer lead to a second try with 1024.
        if (got < size - 1) {
            return CString(buffer.data(), got);
        }
    }
    // Reached only when the 16 MB buffer was filled as well; the text is then given as empty, not
    // cut.
    return CString();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // 0 stands for a failed read as well as for a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEMA item = {};
    item.state = state;
    // Only the bits in the mask change: a state of 0 with LVIS_SELECTED in the mask deselects the
    // row and leaves its focus alone.
    item.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), Ptr(&item)));
}

// A position is the row's index plus one, so row 0 is not null.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    // Starting from -1 includes row 0 in the search.
    int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    if (!pos) {
        return -1;
    }
    int row = static_cast<int>(reinterpret_cast<INT_PTR>(pos) - 1);
    // With rows 0 and 3 selected, the walk starts at position 1, returns 0 and moves to position
    // 4, then returns 3 and ends with null. The next row is found before returning, so the
    // returned one may be deselected. Deleting rows during the walk shifts the numbers that
    // positions stand for.
    int next = GetNextItem(row, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next) + 1);
    return row;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info = {};
    info.pt = point;
    int row = HitTest(&info);
    if (flags) {
        *flags = info.flags;
    }
    return row;
}

BOOL CListCtrl::GetItemRect(int index, RECT* rect, UINT code) const
{
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the
    // rectangle; rect must not be null.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), Ptr(rect)));
}

HIMAGELIST CListCtrl::SetImageList(CImageList* list, int which)
{
    // With this style the control does not destroy its image lists, so the CImageList stays the
    // owner and must outlive its use here. It is set before the list is handed over.
    ModifyStyle(0, LVS_SHAREIMAGELISTS);
    HIMAGELIST handle = list ? list->m_hImageList : nullptr;
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), Ptr(handle)));
}

// ---- tooltips ----

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // The tab control's set is also the one that registers the tooltip class.
    if (!AfxInitCommonControls(ICC_TAB_CLASSES)) {
        return FALSE;
    }
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, GetSafeHwnd(parent), nullptr);
}

// The version 2 size: the common controls without a manifest refuse the
// larger structure of later versions.
void CToolTipCtrl::FillToolInfo(TOOLINFOA& info, CWnd* wnd, UINT_PTR id) const
{
    info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.hwnd = GetSafeHwnd(wnd);
    if (id == 0) {
        // Id 0 makes the whole window the tool, named by its own handle. Any other id names an
        // area inside the window.
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(info.hwnd);
    } else {
        info.uId = id;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, const char* text, const RECT* rect, UINT_PTR id)
{
    TOOLINFOA info;
    // Without a rect the id is dropped and the whole window becomes the tool, so later calls for
    // that tool must pass id 0.
    FillToolInfo(info, wnd, rect ? id : 0);
    if (rect) {
        info.rect = *rect;
    }
    info.lpszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLA, 0, Ptr(&info)));
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA info;
    // Window and id together identify the tool, so they must be the same as when it was added.
    FillToolInfo(info, wnd, id);
    SendMessage(TTM_DELTOOLA, 0, Ptr(&info));
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA info;
    FillToolInfo(info, wnd, id);
    info.lpszText = const_cast<char*>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, Ptr(&info));
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, const RECT* rect)
{
    TOOLINFOA info;
    FillToolInfo(info, wnd, id);
    // Relative to the client area of the tool's window; rect must not be null.
    info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTA, 0, Ptr(&info));
}

// ---- image lists ----

BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list) {
        return FALSE;
    }
    // Attaching the handle already held changes nothing; destroying it first would leave a dead
    // handle here. Any other list held is destroyed, and the new one is owned from now on.
    if (list != m_hImageList) {
        DeleteImageList();
        m_hImageList = list;
    }
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    // Ownership passes to the caller, who has to destroy the list.
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) {
        return FALSE;
    }
    BOOL done = ::ImageList_Destroy(m_hImageList);
    // Cleared even if the destruction failed, so a second call returns FALSE and does not use the
    // handle again.
    m_hImageList = nullptr;
    return done;
}
