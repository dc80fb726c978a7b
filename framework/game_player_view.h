// CGamePlayerView: the player-list pane, one column list (CColumnListCtrl,
// control id 1) with a row per user at the table, seated players first, then
// lookers-on: name, nickname, level, score, silver and the watched player.
// It follows the hall's and the server's user news, writes a finished hand
// into the rows, puts a clicked name into the chat input, asks the hall for
// a user's details, calls a player, offers the context menu IDR_PLAYER_MENU
// on COwnerDrawMenu (the game adds its item in OnPrepareUserMenu), keeps the
// lookers-on allowed to see the own cards and opens the look-request
// pop-up. The decisions are player_list_core's. Windows only.
#pragma once

#include "game_form_view.h"
#include "player_list_core.h"

#include "column_list_ctrl.h"
#include "mfc/gdi.h"

#include <cstdint>

class COwnerDrawMenu;
struct GameResultInfo;
struct CallPlayerRecord;

// The list's control id.
constexpr UINT IDC_PLAYER_LIST = 1;
// The user's file's colours of friends, known and unwelcome users.
constexpr int PLAYER_FRIEND_COLOUR = 8421440;
constexpr int PLAYER_KNOWN_COLOUR = 10715996;
constexpr int PLAYER_UNWELCOME_COLOUR = 3158064;
// The look-request pop-up's size (pixels at 96 dots per inch).
constexpr int LOOK_REQUEST_WIDTH = 160;
constexpr int LOOK_REQUEST_HEIGHT = 80;

class CGamePlayerView : public CGameFormView {
    DECLARE_DYNAMIC(CGamePlayerView)
public:
    explicit CGamePlayerView(UINT templateId);
    ~CGamePlayerView() override;

    // In this order after those of CGameFormView.
    virtual void AddUser(GameUserInfo* user) { AddUserRow(user); }
    // Deletes the user's row (and the user from the allowed watchers) when
    // there is one; zeroes the whole record in any case.
    virtual void RemoveUser(GameUserInfo* user);
    // The hand into the player records and their rows; the result's chair
    // count.
    virtual int ApplyGameResult(const GameResultInfo* result);
    // A row at the end for a record with a name and a user id.
    virtual void AddUserRow(const GameUserInfo* user);
    // NTF_PLAYERS_INFO's body: the rows of the listed users get their
    // records' level, score and silver.
    virtual void UpdateUserRows(const uint8_t* body, int length);
    virtual void SetupColumns();
    virtual void OnUserClick(int row);
    virtual void OnUserDblClick(int row);
    virtual void OnPrepareUserMenu(COwnerDrawMenu* menu, int row) {}
    virtual BOOL UseAltColumnOrder();

    BOOL IsLookAllowed(int userId) const { return m_watchers.IsAllowed(userId) ? TRUE : FALSE; }
    CAllowedWatchers& GetAllowedWatchers() { return m_watchers; }
    // The sliding look request of a watcher; FALSE when it cannot be shown.
    BOOL ShowLookRequest(int watcher);

    void OnInitialUpdate() override;
    CColumnListCtrl& GetList() { return m_list; }
    int GetClickedRow() const { return m_clickedRow; }
    int GetClickedUser() const { return m_clickedUser; }
    // Builds the menu for row and tracks it at the screen point.
    void TrackUserMenu(int row, CPoint point);

    int OnCreate(CREATESTRUCTA* cs);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnGameEntered(WPARAM, LPARAM);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnListClick(NMHDR* nm, LRESULT* result);
    void OnListDblClk(NMHDR* nm, LRESULT* result);
    void OnListCustomDraw(NMHDR* nm, LRESULT* result);
    void OnNameCommand();
    void OnDetailsCommand();
    void OnCallCommand();

protected:
    // The ways out of the pane; tests watch them.
    // The text goes to the chat pane's input (WM_CHAT_SETINPUT).
    virtual void SetChatInput(const char* text);
    // The own call shown in the chat pane.
    virtual void ShowOwnCall(const CallPlayerRecord& record);
    // Tracks the prepared menu (right button, owner this pane).
    virtual void TrackMenu(COwnerDrawMenu* popup, CPoint point);

    // The row's text in the column with the caption.
    CString CellText(int row, const char* caption) const;
    void SetCell(int row, const char* caption, const char* text);

    CFont m_boldFont;
    int m_clickedRow = 0;
    int m_clickedUser = 0;
    CColumnListCtrl m_list;
    CAllowedWatchers m_watchers;
    // Read from the user's file; the colouring they are for stays off.
    COLORREF m_friendColour = PLAYER_FRIEND_COLOUR;
    COLORREF m_knownColour = PLAYER_KNOWN_COLOUR;
    COLORREF m_unwelcomeColour = PLAYER_UNWELCOME_COLOUR;
    BOOL m_colourRows = FALSE;

    DECLARE_MESSAGE_MAP()
};
