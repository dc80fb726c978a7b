// The framework's chat pane.
#include "game_chat_view.h"

#include "game_app.h"
#include "game_frame_wnd.h"
#include "game_text.h"
#include "machine_id.h"
#include "notify_records.h"
#include "posted_pointers.h"
#include "yat_messages.h"

#include "mfc/dialog.h"
#include "mfc/file.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CGameChatView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameChatView, CGameFormView)
ON_WM_CREATE()                                 // int OnCreate(CREATESTRUCTA* cs)
ON_WM_SIZE()                                   // void OnSize(UINT type, int cx, int cy)
ON_WM_ERASEBKGND()                             // BOOL OnEraseBkgnd(CDC* dc)
ON_COMMAND(CHAT_INPUT_ID, OnInputEnter)        // void OnInputEnter()
ON_COMMAND(CHAT_FACE_BUTTON_ID, OnFaceButton)  // void OnFaceButton()
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)     // LRESULT OnGameEntered(WPARAM, LPARAM)
ON_MESSAGE(WM_CHAT_CLEAR, OnClearChat)         // LRESULT OnClearChat(WPARAM, LPARAM)
ON_MESSAGE(WM_CHAT_ADDTEXT, OnAddChatText)     // LRESULT OnAddChatText(WPARAM text, LPARAM)
ON_MESSAGE(WM_CHAT_SETINPUT, OnSetInputText)   // LRESULT OnSetInputText(WPARAM text, LPARAM)
ON_MESSAGE(WM_FACE_SELECTED, OnFaceSelected)   // LRESULT OnFaceSelected(WPARAM n, LPARAM)
ON_MESSAGE(WM_CHAT_LINKCLICK, OnLinkClick)     // LRESULT OnLinkClick(WPARAM text, LPARAM start)
END_MESSAGE_MAP()

namespace {

// A text carried by a chat message is taken when its sender registered it,
// or when it was sent on this thread: a pointer from another thread or
// process is never read.
const char* TakeMessageText(UINT message, WPARAM wParam)
{
    // The pointer may belong to a sender that does not expect its text to be kept, so the callers
    // only read it, and copy it if it must outlast the message. Null is returned for a text that
    // is not accepted, and the handlers then do nothing.
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!text) {
        return nullptr;
    }
    if (PostedPointers().IsRegistered(message, text)) {
        return text;
    }
    // A SendMessage within one thread calls the window procedure directly, so InSendMessageEx
    // gives ISMEX_NOSEND and the text is accepted unregistered, as with the link text that
    // OnNotify sends. A send from another thread sets other flags and gives null.
    return ::InSendMessageEx(nullptr) == ISMEX_NOSEND ? text : nullptr;
}

}  // namespace

CGameChatView::CGameChatView(UINT templateId) : CGameFormView(templateId) {}

// The handle tests are needed because the windows come late: the button and the input are made in
// OnInitialUpdate, and the picker only at the first click on the face button.
CGameChatView::~CGameChatView()
{
    if (m_facePicker.m_hWnd) {
        m_facePicker.DestroyWindow();
    }
    if (m_faceButton.m_hWnd) {
        m_faceButton.DestroyWindow();
    }
    if (m_input.m_hWnd) {
        m_input.DestroyWindow();
    }
    if (m_display.m_hWnd) {
        m_display.DestroyWindow();
    }
}

int CGameChatView::OnCreate(CREATESTRUCTA* cs)
{
    return CGameFormView::OnCreate(cs) == -1 ? -1 : 0;
}

// Ties m_display to the form control with the id m_displayId. Until that has happened the display
// has no window and Layout returns without moving anything.
void CGameChatView::DoDataExchange(CDataExchange* pDX)
{
    CGameFormView::DoDataExchange(pDX);
    DDX_Control(pDX, m_displayId, m_display);
}

void CGameChatView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // The pane erases its whole area white: without clipping that would
    // paint over the input and the face button.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // With a scroll size of zero there is nothing to scroll; Layout fits the children to the pane
    // instead.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // The font comes first because the input and the face button both take it below.
    CreateChatFont();
    CreateFaceButton();
    CreateInputCombo();
    m_facePicker.SetOwner(this);
    m_display.SetReadOnly(TRUE);
    m_display.SetMaxFontSize(CHAT_LINE_MAX_TWIPS);
    m_display.SetDefaultFont();
    // Links off is the resting state of the display; ShowSystemMessage turns them on for one line
    // and back off.
    m_display.SetLinksAllowed(0);
    m_input.SetFont(m_chatFont, TRUE);
    ::SetFocus(m_input.m_hWnd);
    m_faceButton.SetFont(m_chatFont);
    CString folder;
    folder.Format("%sShare\\Image\\face\\", static_cast<const char*>(GetHallDir()));
    SetFaceDirectory(folder);
    // The children exist only now: a pane already at its size gets no
    // further WM_SIZE to place them.
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

void CGameChatView::CreateChatFont()
{
    LOGFONTA font = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    m_chatFont.CreateFontIndirect(&font);
}

void CGameChatView::CreateInputCombo()
{
    // The 200 pixels are the height of the opened list, not of the edit field. The combo is made
    // without WS_VISIBLE and stays hidden until OnGameEntered shows it.
    m_input.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT,
                   CRect(0, 0, 0, CHAT_INPUT_LIST_HEIGHT), this, CHAT_INPUT_ID);
}

void CGameChatView::CreateFaceButton()
{
    m_faceButton.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, CHAT_FACE_BUTTON_ID);
}

// The picker and the display must share one folder, so that a face chosen in the one is found by
// the other.
void CGameChatView::SetFaceDirectory(const char* folder)
{
    m_facePicker.SetFolder(folder);
    m_display.SetFaceDirectory(folder ? folder : "");
}

void CGameChatView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    Layout(cx, cy);
}

// Splits the pane between the three children. In a pane of 300 x 400 with an input 20 high, the
// display gets 300 x 380, the input starts at (0, 380) with a width of 280, and the button is the
// 20 x 20 square at (280, 380). WM_SIZE can arrive before the children exist, hence the handle
// tests.
void CGameChatView::Layout(int width, int height)
{
    if (width == 0 || height == 0 || !m_display.m_hWnd || !m_input.m_hWnd || !m_faceButton.m_hWnd) {
        return;
    }
    CRect input;
    m_input.GetWindowRect(&input);
    // The window rectangle of a closed drop-down combo covers only its edit field, so this is the
    // height of the input line and also the side of the square button.
    int c = input.Height() ? input.Height() : CHAT_INPUT_DEFAULT_HEIGHT;
    m_display.MoveWindow(0, 0, width, height - c);
    if (m_faceButtonShown) {
        // The drop-down list keeps its height below the edit field.
        m_input.MoveWindow(0, height - c, width - c, CHAT_INPUT_LIST_HEIGHT);
        m_faceButton.MoveWindow(width - c, height - c, c, c);
    } else {
        m_input.MoveWindow(0, height - c, width, CHAT_INPUT_LIST_HEIGHT);
        // The button is not hidden but shrunk to nothing at the corner, so showing it again takes
        // only another Layout.
        m_faceButton.MoveWindow(width, height, 0, 0);
    }
}

void CGameChatView::ShowFaceButton(int flag)
{
    m_faceButtonShown = flag;
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

// TRUE tells Windows that the background is done, so the dialog's own colour is not painted over
// the white.
BOOL CGameChatView::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

// The scope keeps the pointer registered just for the send, which is what lets TakeMessageText
// accept it. SendMessage returns after OnAddChatText has copied the text, so callers may pass a
// temporary string.
void CGameChatView::AddLine(const char* markup)
{
    CSentPointerScope scope(WM_CHAT_ADDTEXT, markup);
    SendMessage(WM_CHAT_ADDTEXT, reinterpret_cast<WPARAM>(markup), 0);
}

void CGameChatView::OnInputEnter()
{
    SendChatText();
}

// Sends the input line, echoes it and adds it to the drop-down list. Without a connection the
// echo, the list entry and the send time are still made; only the network send is left out.
void CGameChatView::SendChatText()
{
    CString typed;
    m_input.GetWindowText(typed);
    CString text = CutChatInput(typed);
    if (text.GetLength() == 0) {
        return;
    }
    // The tick is read once, so the time that was tested is also the time that is stored. The
    // guard is shared with SendFace: a face sent one second ago holds back a line, and the other
    // way round.
    DWORD now = GetNow();
    if (!m_guard.MaySend(now)) {
        return;  // the text stays in the input
    }
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (connection) {
        connection->SendShortMessage(text);
    }
    BOOL special = app && app->IsSpecialUser(app->GetMyUserId());
    AddLine(FormatOwnChatEcho(text, special));
    m_input.SetWindowText("");
    // The list keeps the cut text that was sent, not the raw input.
    m_input.AddString(text);
    m_guard.MarkSent(now);
}

// A face travels as an ordinary short message whose text names it by number. The echo has a format
// of its own.
void CGameChatView::SendFace(int n)
{
    DWORD now = GetNow();
    if (!m_guard.MaySend(now)) {
        return;
    }
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (connection) {
        connection->SendShortMessage(FormatFaceText(n));
    }
    AddLine(FormatFaceEcho(n));
    m_guard.MarkSent(now);
}

// This works only because AddLine sends and does not post: the line is in the display before the
// links and the size cap are set back. They return to the fixed resting values, not to whatever
// was set before the call.
void CGameChatView::ShowSystemMessage(const char* markup)
{
    SetMaxTextSize(CHAT_NOTICE_MAX_TWIPS);
    EnableLinks(1);
    AddLine(markup);
    EnableLinks(0);
    SetMaxTextSize(CHAT_LINE_MAX_TWIPS);
}

void CGameChatView::EnableLinks(int flag)
{
    m_display.SetLinksAllowed(flag);
    // ENM_LINK is added for either flag and not removed here, so links already in the display
    // still report their clicks through EN_LINK after links are turned off for new text.
    m_display.SetEventMask(m_display.GetEventMask() | ENM_LINK);
    m_display.SetAutoUrlDetect(flag);
}

// Special users come and go without a line; OnLookerOnLeave keeps the same rule.
void CGameChatView::OnLookerOnEnter(const GameUserInfo& user)
{
    CGameApp* app = GetGameApp();
    if (!app || app->IsSpecialUser(user.UserId)) {
        return;
    }
    AddLine(FormatLookerOnLine(app->GetUserDisplayName(user.UserId), TRUE));
}

void CGameChatView::OnLookerOnLeave(const uint8_t* record, int length)
{
    int userId = 0;
    CGameApp* app = GetGameApp();
    // The order matters: userId is valid only after ReadNotifyInt has succeeded, and the
    // special-user test needs it.
    if (!app || !ReadNotifyInt(record, length, 0, userId) || app->IsSpecialUser(userId)) {
        return;
    }
    AddLine(FormatLookerOnLine(app->GetUserDisplayName(userId), FALSE));
}

void CGameChatView::OnUserChat(const uint8_t* record, int length)
{
    ChatNotice notice;
    CGameApp* app = GetGameApp();
    if (!app || !ReadChatNotice(record, length, notice)) {
        return;
    }
    // Another user's markup may restyle its own line but never make a link.
    m_display.SetLinksAllowed(0);
    AddLine(FormatUserChatLine(app->GetUserDisplayName(notice.SpeakerId), app->IsSpecialUser(notice.SpeakerId),
                               notice.Text));
}

void CGameChatView::OnUserCall(const uint8_t* record, int length)
{
    CallNotice call;
    CGameApp* app = GetGameApp();
    if (!app || !ReadCallNotice(record, length, call)) {
        return;
    }
    AddLine(FormatUserCallLine(app->GetUserDisplayName(call.CallerId), app->GetUserDisplayName(call.CalledId)));
}

// Fills the input's list with one entry per line of the file. A missing file or a null path
// changes nothing.
void CGameChatView::LoadPhraseFile(const char* path)
{
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file) {
        return;
    }
    char line[CHAT_PHRASE_LINE_SIZE];
    while (fgets(line, sizeof line, file)) {
        // The file is opened in binary mode, so both CR LF and LF endings arrive here, and the cut
        // at the first of either removes them. On a last line without an ending strcspn gives the
        // full length, and the terminator is written over itself. A line longer than 1023 bytes is
        // read in pieces, each its own entry.
        line[strcspn(line, "\r\n")] = '\0';
        m_input.AddString(TrimBlanks(line));
    }
    fclose(file);
}

LRESULT CGameChatView::OnGameEntered(WPARAM, LPARAM)
{
    m_input.ShowWindow(SW_SHOW);
    CGameApp* app = GetGameApp();
    if (app) {
        AddLine(FormatWelcomeLine(app->GetAreaName(), app->GetRoomName(), app->GetTableId()));
    }
    if (CGameFrameWnd* frame = GetGameFrame()) {
        frame->StartNotifyDownload();
    }
    return 0;
}

// A read-only rich edit ignores Clear, so the flag is lifted for the deletion and set again. The
// range 0 to -1 selects the whole text.
LRESULT CGameChatView::OnClearChat(WPARAM, LPARAM)
{
    m_display.SetReadOnly(FALSE);
    m_display.SetSel(0, -1);
    m_display.Clear();
    m_display.SetReadOnly(TRUE);
    return 0;
}

LRESULT CGameChatView::OnAddChatText(WPARAM wParam, LPARAM)
{
    const char* text = TakeMessageText(WM_CHAT_ADDTEXT, wParam);
    if (text) {
        CString copy(text);
        m_display.AppendMarkupText(copy);
    }
    return 0;
}

LRESULT CGameChatView::OnSetInputText(WPARAM wParam, LPARAM)
{
    const char* text = TakeMessageText(WM_CHAT_SETINPUT, wParam);
    if (text) {
        m_input.SetWindowText(text);
    }
    return 0;
}

LRESULT CGameChatView::OnFaceSelected(WPARAM wParam, LPARAM)
{
    SendFace(static_cast<int>(wParam));
    return static_cast<LRESULT>(wParam);
}

void CGameChatView::OnFaceButton()
{
    // The picker is made at the first click and then kept; later clicks only place and show it.
    if (!m_facePicker.m_hWnd) {
        CWaitCursor wait;
        m_facePicker.CreatePicker(this);
    }
    if (!m_facePicker.m_hWnd) {
        return;
    }
    CRect button;
    m_faceButton.GetWindowRect(&button);
    // The picker stands above the button with their right edges in line. With the button's right
    // edge at 300, its top at 380 and a picker of 200 x 150, it goes to (100, 230) on the screen.
    CSize size = m_facePicker.GetWindowSize();
    ::SetWindowPos(m_facePicker.m_hWnd, nullptr, button.right - size.cx, button.top - size.cy, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    m_facePicker.ShowWindow(SW_SHOW);
}

// Turns a mouse press on a link into WM_CHAT_LINKCLICK. The notification carries only the
// character range, so the range is selected for a moment to read its text, and the user's
// selection is then put back.
BOOL CGameChatView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && static_cast<int>(header->idFrom) == m_displayId && header->code == EN_LINK) {
        auto* link = reinterpret_cast<ENLINK*>(lParam);
        if (link->msg == WM_LBUTTONDOWN) {
            CHARRANGE old;
            m_display.GetSel(old);
            m_display.SetSel(link->chrg);
            CString text = m_display.GetSelText();
            m_display.SetSel(old);
            // The message must be sent, not posted: text is a local string that is gone when this
            // block ends.
            SendMessage(WM_CHAT_LINKCLICK, reinterpret_cast<WPARAM>(static_cast<const char*>(text)), link->chrg.cpMin);
            *result = 1;
            return TRUE;
        }
        if (link->msg == WM_LBUTTONUP) {
            *result = 1;
            return CGameFormView::OnNotify(wParam, lParam, result);
        }
    }
    *result = 0;
    return CGameFormView::OnNotify(wParam, lParam, result);
}

namespace {

// The test against end also keeps the terminator away from strchr, which would find it in any
// string. A text of blanks only gives an empty string.
CString TrimWhiteSpace(const char* text)
{
    const char* start = text;
    const char* end = start + strlen(start);
    while (start < end && strchr(" \t\r\n", *start)) {
        ++start;
    }
    while (end > start && strchr(" \t\r\n", end[-1])) {
        --end;
    }
    return CString(start, static_cast<int>(end - start));
}

}  // namespace

// The exact text is looked up first, then the trimmed one. If a target was stored for "rules" and
// the click reports "rules ", the first lookup finds nothing and the second one finds it. With no
// stored target the trimmed text itself is the address.
CString CGameChatView::GetLinkTarget(const char* text) const
{
    if (!text) {
        return CString();
    }
    CString target = m_display.LookupLinkFormat(text);
    // The display may report a link's range with the blank after it.
    CString trimmed = TrimWhiteSpace(text);
    if (target.GetLength() == 0) {
        target = m_display.LookupLinkFormat(trimmed);
    }
    return target.GetLength() ? TrimWhiteSpace(target) : trimmed;
}

LRESULT CGameChatView::OnLinkClick(WPARAM wParam, LPARAM)
{
    ::ReleaseCapture();
    const char* text = TakeMessageText(WM_CHAT_LINKCLICK, wParam);
    if (!text) {
        return 0;
    }
    CString target = GetLinkTarget(text);
    CWaitCursor wait;
    CGameApp* app = GetGameApp();
    if (app) {
        app->OpenUrl(target);
    }
    return 0;
}
