/*
 * Shows a finished hand's result as a shaped picture window. LoadBackground picks the form, its
 * size and its picture, SetTexts gives the lines and SetTableView the place; these come before
 * RunResultDialog, because OnInitDialog builds the region, position and button from them. Painting
 * goes through DrawContent into a memory bitmap that OnPaint copies to the window in one step,
 * while the erase handler does nothing, which keeps the dialog from flickering.
 */
#include "result_dlg.h"

#include "game_app.h"
#include "kobu_res.h"

namespace {

constexpr DWORD kSoundAsync = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CResultDlg, CDialog)
ON_WM_PAINT()                                   // void OnPaint()
ON_WM_ERASEBKGND()                              // BOOL OnEraseBkgnd(CDC* dc)
ON_WM_NCHITTEST()                               // LRESULT OnNcHitTest(CPoint point)
ON_BN_CLICKED(IDC_RESULT_CLOSE, OnCloseButton)  // void OnCloseButton()
END_MESSAGE_MAP()

CResultDlg::CResultDlg() : CDialog(IDD_RESULT) {}

CResultDlg::~CResultDlg() = default;

void CResultDlg::LoadBackground(BOOL redFiveForm, const char* folder)
{
    m_redFive = redFiveForm ? TRUE : FALSE;
    // SetTexts replaces the whole record, this flag included, so texts set later must carry the
    // same form flag.
    m_texts.RedFiveForm = m_redFive != FALSE;
    m_width = RESULT_WIDTH;
    m_height = m_redFive ? RESULT_RED_FIVE_HEIGHT : RESULT_HEIGHT;
    // Folder and name are simply joined, hence the closing backslash the folder needs. A null
    // folder leaves a path relative to the current directory.
    std::string path = folder != nullptr ? folder : "";
    path += m_redFive ? "skins\\skin1\\resultred5.bmp" : "skins\\skin1\\result.bmp";
    m_background.LoadFile(path);
}

void CResultDlg::SetTableView(HWND view, int width, int height)
{
    m_view = view;
    m_viewWidth = width;
    m_viewHeight = height;
}

POINT CResultDlg::GetPlacement() const
{
    // The dialog is centred vertically, but its left edge lies half its own width to the right of
    // the view's centre. For a view of 800 by 600 and a dialog of 200 by 320 that is x = 400 + 100
    // = 500 and y = 300 - 160 = 140, then moved to screen coordinates.
    POINT p = {m_viewWidth / 2 + m_width / 2, m_viewHeight / 2 - m_height / 2};
    if (m_view != nullptr && ::IsWindow(m_view)) {
        ::ClientToScreen(m_view, &p);
    }
    return p;
}

void CResultDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULT_CLOSE, m_close);
}

BOOL CResultDlg::OnInitDialog()
{
    // Comes first because it runs DoDataExchange, which attaches m_close to the button moved
    // below.
    CDialog::OnInitDialog();
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    LOGFONTA text = {};
    // A negative height asks for the character height without the internal leading. Only face and
    // character set come from the system's GUI font.
    text.lfHeight = -RESULT_TEXT_HEIGHT;
    text.lfWeight = FW_NORMAL;
    text.lfCharSet = lf.lfCharSet;
    lstrcpynA(text.lfFaceName, lf.lfFaceName, LF_FACESIZE);
    m_font.CreateFontIndirect(&text);
    // The system owns the region once the window has it.
    CRgn region;
    region.CreateRoundRectRgn(0, 0, m_width, m_height, RESULT_CORNER, RESULT_CORNER);
    // If the call fails, the region still belongs to the local object, whose destructor deletes
    // it.
    if (::SetWindowRgn(m_hWnd, static_cast<HRGN>(region.GetSafeHandle()), FALSE)) {
        region.Detach();
    }
    m_brush.CreateSolidBrush(RESULT_BACKGROUND);
    const POINT at = GetPlacement();
    ::SetWindowPos(m_hWnd, nullptr, at.x, at.y, m_width, m_height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_close.GetSafeHwnd()) {
        ::MoveWindow(m_close.GetSafeHwnd(), RESULT_BUTTON_X, m_redFive ? RESULT_RED_FIVE_BUTTON_Y : RESULT_BUTTON_Y,
                     RESULT_BUTTON_W, RESULT_BUTTON_H, FALSE);
    }
    MakeLayered();
    return TRUE;
}

void CResultDlg::MakeLayered()
{
    const LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
    // A window that is already layered is left as it is, so a repeated call neither sets the key
    // again nor raises the counter.
    if ((style & WS_EX_LAYERED) != 0) {
        return;
    }
    ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, RESULT_KEY_COLOUR, 0, LWA_COLORKEY);
    ++m_layeredSets;
}

void CResultDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    dc.FillRect(&client, &m_brush);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, m_width, m_height);
    CBitmap* old = mem.SelectObject(&bitmap);
    DrawContent(&mem);
    dc.BitBlt(0, 0, m_width, m_height, &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected, so the old one goes back before the locals
    // are destroyed.
    mem.SelectObject(old);
}

void CResultDlg::DrawContent(CDC* dc)
{
    RECT all = {0, 0, m_width, m_height};
    // The fill gives the lines a ground even when no picture was loaded.
    dc->FillRect(&all, &m_brush);
    m_background.Draw(dc->GetSafeHdc(), 0, 0, m_width, m_height);
    dc->SetTextColor(RESULT_TEXT_COLOUR);
    dc->SetBkMode(TRANSPARENT);
    // If the font could not be made, the lines are drawn in the font the device context already
    // has.
    CFont* old = m_font.GetSafeHandle() != nullptr ? dc->SelectObject(&m_font) : nullptr;
    for (const ResultRow& row : PlanResultRows(m_texts)) {
        dc->TextOut(row.X, row.Y, row.Text.c_str(), static_cast<int>(row.Text.size()));
    }
    if (old != nullptr) {
        dc->SelectObject(old);
    }
}

LRESULT CResultDlg::OnNcHitTest(CPoint point)
{
    Default();
    // Calling the whole surface a caption lets the system do the dragging. The close button is a
    // window of its own with its own hit test, so it still takes clicks.
    return HTCAPTION;
}

void CResultDlg::OnCloseButton()
{
    PlayClick();
    EndDialog(IDOK);
}

void CResultDlg::PlayClick()
{
    if (CGameApp* app = GetGameApp()) {
        app->PlayGameSound(RESULT_CLICK_SOUND, kSoundAsync);
    }
}

BOOL RunResultDialog(CResultDlg& dialog, HWND mainWindow)
{
    const HWND saved = mainWindow;
    if (CGameApp* app = GetGameApp()) {
        app->PlayGameSound(RESULT_SOUND, kSoundAsync);
    }
    dialog.DoModal();
    // DoModal returns after the dialog has closed, so the test sees the main window's state at
    // that moment. A null handle also gives FALSE.
    return saved != nullptr && ::IsWindow(saved) ? TRUE : FALSE;
}
