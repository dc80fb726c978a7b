// The player-list pane.
#include "game_player_view.h"

#include "game_app.h"
#include "game_draw.h"
#include "game_frame_wnd.h"
#include "game_requests.h"
#include "owner_draw_menu.h"
#include "posted_pointers.h"
#include "yat_messages.h"

#include "game_result.h"
#include "kobu_res.h"

#include <cstring>

#if __has_include("game_chat_view.h")
#include "game_chat_view.h"
// Set only when the chat pane's header is found; without it SetChatInput and ShowOwnCall compile
// to nothing and the rest of the pane still works.
#define YAT_HAVE_CHAT_VIEW 1
#endif
#if __has_include("game_lookreq_dlg.h")
#include "game_lookreq_dlg.h"
#define YAT_HAVE_LOOK_REQUEST 1
#endif
#ifndef IDD_LOOK_REQUEST
// Used when the resource header gives no id for the look request's template.
#define IDD_LOOK_REQUEST 148
#endif

IMPLEMENT_DYNAMIC(CGamePlayerView, CGameFormView)

BEGIN_MESSAGE_MAP(CGamePlayerView, CGameFormView)
ON_WM_CREATE()                                               // int OnCreate(CREATESTRUCTA* cs)
ON_WM_SIZE()                                                 // void OnSize(UINT type, int cx, int cy)
ON_WM_CONTEXTMENU()                                          // void OnContextMenu(CWnd* wnd, CPoint point)
ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)                   // LRESULT OnGameEntered(WPARAM, LPARAM)
ON_NOTIFY(NM_CLICK, IDC_PLAYER_LIST, OnListClick)            // void OnListClick(NMHDR* nm, LRESULT* result)
ON_NOTIFY(NM_DBLCLK, IDC_PLAYER_LIST, OnListDblClk)          // void OnListDblClk(NMHDR* nm, LRESULT* result)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_PLAYER_LIST, OnListCustomDraw)  // void OnListCustomDraw(NMHDR* nm, LRESULT* result)
ON_COMMAND(ID_PLAYER_NAME, OnNameCommand)                    // void OnNameCommand()
ON_COMMAND(ID_PLAYER_DETAILS, OnDetailsCommand)              // void OnDetailsCommand()
ON_COMMAND(ID_PLAYER_CALL, OnCallCommand)                    // void OnCallCommand()
END_MESSAGE_MAP()

CGamePlayerView::CGamePlayerView(UINT templateId) : CGameFormView(templateId) {}

CGamePlayerView::~CGamePlayerView() = default;

// Returning -1 makes the creation of the whole pane fail, so a pane that exists also has its list.
// The list starts with an empty rectangle and gets its size from OnSize.
int CGamePlayerView::OnCreate(CREATESTRUCTA* cs)
{
    if (CGameFormView::OnCreate(cs) == -1) {
        return -1;
    }
    // The portrait lists are the application's: the list must not destroy
    // them with itself.
    const DWORD style = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    if (!m_list.Create(style, CRect(0, 0, 0, 0), this, IDC_PLAYER_LIST)) {
        return -1;
    }
    m_list.AddExtendedStyle(LVS_EX_FULLROWSELECT);
    // The bold font is a copy of the default GUI font with only the weight changed. It is a member
    // because custom drawing selects it for as long as the list lives.
    LOGFONTA lf = {};
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_boldFont.CreateFontIndirect(&lf);
    return 0;
}

void CGamePlayerView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    // A size message can arrive before OnCreate has made the list.
    if (m_list.GetSafeHwnd()) {
        m_list.MoveWindow(0, 0, cx, cy);
    }
}

void CGamePlayerView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    // A zero scroll size keeps the form from scrolling: the list fills the pane and scrolls by
    // itself.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (CGameApp* app = GetGameApp()) {
        CString file = app->GetUserDataPath();
        // Each colour falls back to its constant when the user's file has no such entry. Without
        // an application object the members keep the values they had.
        m_friendColour = ::GetPrivateProfileIntA("PLAYER", "FriendColor", PLAYER_FRIEND_COLOUR, file);
        m_knownColour = ::GetPrivateProfileIntA("PLAYER", "KnowColor", PLAYER_KNOWN_COLOUR, file);
        m_unwelcomeColour = ::GetPrivateProfileIntA("PLAYER", "UnwelcomeColor", PLAYER_UNWELCOME_COLOUR, file);
    }
}

// The room's options decide the order. Because it can differ from room to room, cells are
// addressed by caption throughout and never by a fixed column number.
BOOL CGamePlayerView::UseAltColumnOrder()
{
    CGameApp* app = GetGameApp();
    return app && UseSilverFirstColumns(app->GetRoomOptions()) ? TRUE : FALSE;
}

void CGamePlayerView::SetupColumns()
{
    m_colourRows = FALSE;
    // The specification must be set before the rebuild, which creates the columns from it.
    m_list.SetColumnSpec(PlayerColumnLayout(UseAltColumnOrder() != FALSE));
    m_list.RebuildColumns();
}

// Refills the list from the user tables. Columns and rows are rebuilt from nothing, so a second
// entry message does not double the rows. Players come first in chair order, lookers-on after
// them. Empty places add no row, so a row number is not a chair number: with chairs 0 and 2 taken,
// chair 2 is row 1.
LRESULT CGamePlayerView::OnGameEntered(WPARAM, LPARAM)
{
    SetupColumns();
    m_list.DeleteAllItems();
    CGameApp* app = GetGameApp();
    if (!app) {
        return 0;
    }
    // The list only borrows the application's image list, which the shared-list style set in
    // OnCreate makes possible.
    CImageList& images = app->IsSmallScreen() ? app->GetSmallPortraits() : app->GetLargePortraits();
    ::SendMessageA(m_list.GetSafeHwnd(), LVM_SETIMAGELIST, LVSIL_SMALL,
                   reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    const CGameUserTables& tables = app->GetUserTables();
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        AddUserRow(tables.GetPlayer(i));
    }
    for (int i = 0; i < MAX_LOOKERS_ON; ++i) {
        AddUserRow(tables.GetLookerOn(i));
    }
    return 0;
}

// A caption that is not among the current columns gives an empty string, and SetCell skips it in
// the same way, so callers need not know which columns a room shows.
CString CGamePlayerView::CellText(int row, const char* caption) const
{
    int column = m_list.FindColumn(caption);
    return column < 0 ? CString() : m_list.GetItemText(row, column);
}

void CGamePlayerView::SetCell(int row, const char* caption, const char* text)
{
    int column = m_list.FindColumn(caption);
    if (column >= 0) {
        m_list.SetItemText(row, column, text);
    }
}

void CGamePlayerView::AddUserRow(const GameUserInfo* user)
{
    CGameApp* app = GetGameApp();
    PlayerListRow row;
    // MakePlayerRow also decides whether the record deserves a row; a false result leaves the list
    // unchanged.
    if (!user || !app || !MakePlayerRow(*user, app->GetUserTables(), row)) {
        return;
    }
    const int count = m_list.GetItemCount();
    // The row is appended, and its position is also its image index: the third row gets index 2
    // and image 2.
    const int index = m_list.InsertItem(count, row.name, count);
    if (index < 0) {
        return;
    }
    for (const PlayerCell& cell : PlayerRowCells(row)) {
        SetCell(index, cell.caption, cell.text);
    }
    // The user id is stored with the row, and the other methods find a user's row by it. Going
    // through uint32_t keeps a negative id from being widened with sign bits; casting the data
    // back to int gives the same id again.
    m_list.SetItemData(index, static_cast<DWORD_PTR>(static_cast<uint32_t>(row.userId)));
}

// Takes the record itself, not a copy: on return the place in the user tables is empty. An id of 0
// has no row to look for, but the record is cleared all the same.
void CGamePlayerView::RemoveUser(GameUserInfo* user)
{
    if (!user) {
        return;
    }
    int row = user->UserId != 0 ? m_list.FindItemByData(user->UserId) : -1;
    if (row >= 0) {
        m_list.DeleteItem(row);
        m_watchers.Revoke(user->UserId);
    }
    // Must come last, since the row search and the watcher's removal both need the id that this
    // wipes out.
    std::memset(user, 0, sizeof(*user));
}

// Applies a finished game's result to the records of the seated players and then redraws their
// value cells. Returns the count reported by ApplyResultToPlayers, or 0 without a result or an
// application.
int CGamePlayerView::ApplyGameResult(const GameResultInfo* result)
{
    CGameApp* app = GetGameApp();
    if (!result || !app) {
        return 0;
    }
    GameUserInfo* places[MAX_PLAYERS] = {};
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        int id = app->GetPlayerUserId(i);
        // Chairs keep their index in the array: an empty chair leaves a null entry, so the
        // result's entry for chair i still meets the right player.
        places[i] = id != 0 ? app->FindUser(id) : nullptr;
    }
    // Has to run before the loop below, which reads the new values out of the same records.
    const int count = ApplyResultToPlayers(*result, places, MAX_PLAYERS);
    const int chairs = ResultChairsApplied(*result, MAX_PLAYERS);
    for (int i = 0; i < chairs; ++i) {
        // The row of chair i's user: rows of empty places are missing, so
        // row i need not be chair i.
        int row = places[i] ? m_list.FindItemByData(places[i]->UserId) : -1;
        if (row < 0) {
            continue;
        }
        for (const PlayerCell& cell : PlayerValueCells(*places[i])) {
            SetCell(row, cell.caption, cell.text);
        }
    }
    return count;
}

void CGamePlayerView::UpdateUserRows(const uint8_t* body, int length)
{
    CGameApp* app = GetGameApp();
    if (!app || !body || length <= 0) {
        return;
    }
    // The body supplies only the ids; the values come from the records, so the caller must have
    // applied the same body to the user tables first, as the notification sink does. A user
    // without a record or a row is skipped and the others are still updated.
    for (int id : PlayersInfoUserIds(body, static_cast<size_t>(length))) {
        const GameUserInfo* user = id != 0 ? app->FindUser(id) : nullptr;
        int row = user ? m_list.FindItemByData(id) : -1;
        if (row < 0) {
            continue;
        }
        for (const PlayerCell& cell : PlayerValueCells(*user)) {
            SetCell(row, cell.caption, cell.text);
        }
    }
}

void CGamePlayerView::OnListClick(NMHDR* nm, LRESULT* result)
{
    const NMITEMACTIVATE* item = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    // iItem is negative when the click hit no row, while the focus may still sit on an old one.
    // Both are tested so that a click on the empty area does nothing.
    if (item->iItem >= 0 && focused >= 0) {
        OnUserClick(focused);
    }
    *result = 0;
}

void CGamePlayerView::OnListDblClk(NMHDR* nm, LRESULT* result)
{
    const NMITEMACTIVATE* item = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (item->iItem >= 0 && focused >= 0) {
        m_clickedRow = focused;
        OnUserDblClick(focused);
    }
    *result = 0;
}

void CGamePlayerView::OnListCustomDraw(NMHDR* nm, LRESULT* result)
{
    // The list asks in stages, and each answer requests the next: whole list, then row, then cell.
    // Without the first two answers the cell stage would never be reached.
    NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        CGameApp* app = GetGameApp();
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        // Only the own player's row is drawn bold. The font is selected into the list's device
        // context, and CDRF_NEWFONT tells the control to use it.
        if (app && static_cast<int>(m_list.GetItemData(row)) == app->GetMyUserId() && m_boldFont.GetSafeHandle()) {
            ::SelectObject(draw->nmcd.hdc, m_boldFont.GetSafeHandle());
        }
        *result = CDRF_NEWFONT;
        return;
    }
    default:
        *result = CDRF_DODEFAULT;
    }
}

// Starts a chat line addressed to the user. The name is taken from the list's cell, whereas the
// menu command asks the application for the display name.
void CGamePlayerView::OnUserClick(int row)
{
    CString text;
    text.Format(kChatInputNameFormat, static_cast<const char*>(CellText(row, kColumnUserName)));
    SetChatInput(text);
}

void CGamePlayerView::OnUserDblClick(int row)
{
    CGameApp* app = GetGameApp();
    CWnd* main = AfxGetMainWnd();
    // The user's details are shown by the hall, so without a hall window a double click has no
    // effect.
    if (!app || !app->GetHallWindow()) {
        return;
    }
    ::PostMessageA(app->GetHallWindow(), WM_HALL_USERINFO,
                   reinterpret_cast<WPARAM>(main ? main->GetSafeHwnd() : nullptr),
                   static_cast<LPARAM>(static_cast<int>(m_list.GetItemData(row))));
}

// Gathers the facts about the click, lets DecideContextMenu choose, and carries the choice out.
// The decision itself touches no window, so a new rule for when the menu opens belongs there and
// not here.
void CGamePlayerView::OnContextMenu(CWnd*, CPoint point)
{
    ContextMenuInput in;
    // Windows sends -1, -1 when the menu is asked for by keyboard; there is then no mouse position
    // to open it at.
    in.keyboard = point.x == -1 && point.y == -1;
    in.selectedRow = m_list.GetNextItem(-1, LVNI_SELECTED);
    CRect listRect;
    m_list.GetWindowRect(&listRect);
    in.insideList = listRect.PtInRect(point) != FALSE;
    in.reportView = (m_list.GetStyle() & LVS_TYPEMASK) == LVS_REPORT;
    CPoint client = point;
    m_list.ScreenToClient(&client);
    in.clientY = client.y;
    RECT header = {};
    if (m_list.Header().GetSafeHwnd()) {
        m_list.Header().GetItemRect(0, &header);
    }
    // The header sits at the top of the list, so its height is also the client y where it ends.
    // Without a header the rectangle stays zero and the height is 0.
    in.headerBottom = header.bottom - header.top;
    LVHITTESTINFO hit = {};
    hit.pt = client;
    in.hitRow = static_cast<int>(::SendMessageA(m_list.GetSafeHwnd(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The hit test can name a row although the point is not on the item, so the flags have the
    // last word.
    if ((hit.flags & LVHT_ONITEM) == 0) {
        in.hitRow = -1;
    }
    in.hitSelected = in.hitRow >= 0 && (m_list.GetItemState(in.hitRow, LVIS_SELECTED) & LVIS_SELECTED) != 0;

    ContextMenuDecision d = DecideContextMenu(in);
    switch (d.action) {
    case ContextMenuAction::Deselect:
        m_list.DeselectAll();
        return;
    case ContextMenuAction::ShowAtRow: {
        POINT at = {};
        ::SendMessageA(m_list.GetSafeHwnd(), LVM_GETITEMPOSITION, d.row, reinterpret_cast<LPARAM>(&at));
        RECT icon = {};
        // LVM_GETITEMRECT reads from left which part of the item is wanted, so it must be filled
        // in before the message is sent.
        icon.left = LVIR_ICON;
        ::SendMessageA(m_list.GetSafeHwnd(), LVM_GETITEMRECT, d.row, reinterpret_cast<LPARAM>(&icon));
        // The menu opens half an icon right of and below the item's position: at (4, 40) with a 16
        // x 16 icon that is (12, 48). This is in client coordinates, and the menu needs screen
        // ones.
        CPoint menuAt(at.x + (icon.right - icon.left) / 2, at.y + (icon.bottom - icon.top) / 2);
        m_list.ClientToScreen(&menuAt);
        m_clickedRow = d.row;
        TrackUserMenu(d.row, menuAt);
        return;
    }
    case ContextMenuAction::ShowAtPoint:
        m_clickedRow = d.row;
        TrackUserMenu(d.row, point);
        return;
    case ContextMenuAction::None:
        return;
    }
}

void CGamePlayerView::TrackUserMenu(int row, CPoint point)
{
    CGameApp* app = GetGameApp();
    COwnerDrawMenu menu;
    if (!app || !menu.LoadMenu(IDR_PLAYER_MENU)) {
        return;
    }
    COwnerDrawMenu* popup = menu.GetSubMenu(0);
    if (!popup) {
        return;
    }
    // The menu's commands arrive as messages that carry neither row nor user, so both are kept in
    // members for the handlers.
    m_clickedRow = row;
    m_clickedUser = static_cast<int>(m_list.GetItemData(row));

    CImageList icons;
    icons.Create(16, 16, ILC_COLORDDB | ILC_MASK, 1, 1);
    // The icon is taken from the large portraits by row number. ExtractIcon makes an icon that
    // belongs to the caller; the image list copies it, so it is destroyed right after.
    if (HICON icon = app->GetLargePortraits().GetSafeHandle() ? app->GetLargePortraits().ExtractIcon(row) : nullptr) {
        icons.Add(icon);
        ::DestroyIcon(icon);
    }
    const bool silverFirst = UseAltColumnOrder() != FALSE;
    const bool canCall = CanCallUser(m_clickedUser, app->GetMyUserId(), app->IsLookerOnMode() != FALSE,
                                     app->IsLookerOn(m_clickedUser) != FALSE);
    PlayerMenuPlan plan =
        MakePlayerMenuPlan(app->GetUserDisplayName(m_clickedUser), CellText(row, kColumnLevel),
                           CellText(row, kColumnScore), CellText(row, kColumnSilver), silverFirst, canCall);
    popup->SetItemText(ID_PLAYER_NAME, plan.nameText, MF_BYCOMMAND);
    // Index 0 is the portrait added above; -1 stands for no image when none could be extracted.
    popup->ModifyItemA(plan.nameText, ID_PLAYER_NAME, icons.GetSafeHandle(), icons.GetImageCount() > 0 ? 0 : -1);
    // Menu items cannot be moved, so the silver entry is removed and inserted again in front of
    // the level entry. This has to precede the text calls below, which would otherwise fill the
    // entry that is thrown away.
    if (plan.silverFirst) {
        popup->RemoveItem(ID_PLAYER_SILVER, MF_BYCOMMAND);
        popup->InsertItemA(ID_PLAYER_LEVEL, MF_BYCOMMAND, ID_PLAYER_SILVER, "");
    }
    popup->SetItemText(ID_PLAYER_LEVEL, plan.levelText, MF_BYCOMMAND);
    popup->SetItemText(ID_PLAYER_SCORE, plan.scoreText, MF_BYCOMMAND);
    popup->SetItemText(ID_PLAYER_SILVER, plan.silverText, MF_BYCOMMAND);
    if (!plan.callEnabled) {
        popup->EnableMenuItem(ID_PLAYER_CALL, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    }
    popup->SetBoldItem(ID_PLAYER_DETAILS);
    // The last chance to change the menu: it is already filled, and not yet on screen.
    OnPrepareUserMenu(popup, row);
    TrackMenu(popup, point);
    menu.DestroyMenu();
    // The name entry draws from this image list, so it is released only after the menu is closed
    // and destroyed.
    icons.DeleteImageList();
}

void CGamePlayerView::TrackMenu(COwnerDrawMenu* popup, CPoint point)
{
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CGamePlayerView::OnNameCommand()
{
    CGameApp* app = GetGameApp();
    // The user can leave while the menu is open, as messages are still handled then. Looking the
    // id up again drops a command for someone no longer listed.
    if (!app || m_list.FindItemByData(m_clickedUser) < 0) {
        return;
    }
    CString text;
    text.Format(kChatInputNameFormat, static_cast<const char*>(app->GetUserDisplayName(m_clickedUser)));
    SetChatInput(text);
}

void CGamePlayerView::OnDetailsCommand()
{
    CGameApp* app = GetGameApp();
    CWnd* main = AfxGetMainWnd();
    // Checks the remembered user for the same reason, and needs the hall window because the hall
    // shows the details.
    if (!app || m_list.FindItemByData(m_clickedUser) < 0 || !app->GetHallWindow()) {
        return;
    }
    ::PostMessageA(app->GetHallWindow(), WM_HALL_USERINFO,
                   reinterpret_cast<WPARAM>(main ? main->GetSafeHwnd() : nullptr), static_cast<LPARAM>(m_clickedUser));
}

void CGamePlayerView::OnCallCommand()
{
    CGameApp* app = GetGameApp();
    if (!app) {
        return;
    }
    const int user = static_cast<int>(m_list.GetItemData(m_clickedRow));
    const int chair = app->GetUserChair(user);
    if (CGameConnection* connection = app->GetConnection()) {
        connection->SendCallPlayer(user);
    }
    // The own call is shown from a record built here, through the same OnUserCall that displays
    // calls pushed by the server.
    ShowOwnCall(BuildCallPlayerRecord(app->GetHandOver(), user, chair));
}

void CGamePlayerView::SetChatInput(const char* text)
{
#ifdef YAT_HAVE_CHAT_VIEW
    CGameFrameWnd* frame = GetGameFrame();
    if (CGameChatView* chat = frame ? frame->GetChatView() : nullptr) {
        // The text's address travels as WPARAM. SendMessage returns only after the chat pane has
        // handled it, so the text has to live just through this call; the scope object must span
        // it as well.
        CSentPointerScope scope(WM_CHAT_SETINPUT, text);
        chat->SendMessage(WM_CHAT_SETINPUT, reinterpret_cast<WPARAM>(text), 0);
    }
#else
    (void)text;
#endif
}

void CGamePlayerView::ShowOwnCall(const CallPlayerRecord& record)
{
#ifdef YAT_HAVE_CHAT_VIEW
    CGameFrameWnd* frame = GetGameFrame();
    if (CGameChatView* chat = frame ? frame->GetChatView() : nullptr) {
        // The record is passed as raw bytes with its size, the form in which the pane receives a
        // call from the server.
        chat->OnUserCall(reinterpret_cast<const uint8_t*>(&record), static_cast<int>(sizeof(record)));
    }
#else
    (void)record;
#endif
}

BOOL CGamePlayerView::ShowLookRequest(int watcher)
{
#ifdef YAT_HAVE_LOOK_REQUEST
    if (!AfxGetMainWnd()) {
        return FALSE;
    }
    // This pane is the answer window, so the player's answer is posted back here as WM_LOOK_ANSWER
    // with the watcher's id.
    auto* dialog = new CGameLookReqDlg(this);
    dialog->SetWatcher(watcher);
    // Ownership passes on with this call: the notice deletes itself, so the pointer must not be
    // used afterwards, whatever the result.
    return OpenAnswerNotice(dialog, IDD_LOOK_REQUEST, LOOK_REQUEST_WIDTH, LOOK_REQUEST_HEIGHT);
#else
    (void)watcher;
    return FALSE;
#endif
}
