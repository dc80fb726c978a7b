// CTableView2: the score board pane under the operation panel, on
// CGameFormView (template IDD_SCORE_BOARD). Two tabs at its top: "抓分榜"
// the point cards captured in this hand, four suit rows and the total in
// the corner; "战绩榜" the history list (IDC_SCORE_LIST): every player's
// total and each finished hand's score, newest first. The second tab goes
// back to the first 7 seconds after the mouse brought it. The model and the
// geometry are CScoreBoardCore's; what the pane needs of the table and the
// application comes through CScoreBoardSource. Windows only.
#pragma once

#include <string>

#include "game_form_view.h"
#include "mfc/controls.h"
#include "mfc/gdi.h"
#include "score_board_core.h"

struct TableSnapshotInfo;

constexpr COLORREF SCORE_TAB_CURRENT_COLOUR = RGB(55, 90, 65);
constexpr COLORREF SCORE_TAB_OTHER_COLOUR = RGB(64, 106, 75);
constexpr COLORREF SCORE_STRIP_COLOUR = RGB(75, 120, 90);
constexpr COLORREF SCORE_TOTAL_COLOUR = RGB(255, 255, 0);
constexpr int SCORE_ROW_HEIGHT = 18;

// What the score board takes from the table view and the application.
class CScoreBoardSource {
public:
    virtual ~CScoreBoardSource() = default;
    // The card's face picture at (x, y), 71 x 96, through the card mask;
    // FALSE when there is no picture.
    virtual BOOL DrawCardFace(CDC* dc, int card, int x, int y) = 0;
    // The table's background picture tiled over rect.
    virtual void TileBackground(CDC* dc, const RECT& rect) = 0;
    // The skin's table colour.
    virtual COLORREF GetTableColour() = 0;
    virtual std::string GetPlayerName(int chair) = 0;
    virtual int GetGameNumber() = 0;
    // The seat clock runs.
    virtual bool IsGameRunning() = 0;
    // Rejoined a running game or watching: the snapshot is restored.
    virtual bool RestoresSnapshot() = 0;
    // The table snapshot (null when none).
    virtual const TableSnapshotInfo* GetSnapshot() = 0;
};

class CTableView2 : public CGameFormView {
    DECLARE_DYNCREATE(CTableView2)
public:
    CTableView2();
    ~CTableView2() override;

    void SetSource(CScoreBoardSource* source) { m_source = source; }
    CScoreBoardCore& GetCore() { return m_core; }
    CListCtrl& GetList() { return m_list; }

    // ---- what the table view and the card board call ----
    // Every place free, repainted at once.
    void OnGameStart();
    int FindCardSlot(int card) const { return m_core.FindCardSlot(card); }
    int FindFreeCardSlot(int card, int& x, int& y) const { return m_core.FindFreeCardSlot(card, x, y); }
    // Placed and repainted at once; nothing when the row is full.
    void AddPointCard(int card);
    void RestorePointCards(int count, const int32_t* cards) { m_core.RestorePointCards(count, cards); }
    // The place's corner in the pane (FALSE outside 0..47).
    BOOL GetCardSlot(int index, int& x, int& y) const;
    // Rebuilds the history list for n (0: the current game).
    void UpdateGameColumn(int n);
    // The history of a finished hand (game 1..99) and its column.
    void AddHandResult(int game, const int32_t* scoreChange);
    int GetPointsTotal() const;

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnGameEntered(WPARAM, LPARAM);
    void OnTimer(UINT_PTR id);
    void OnMouseMove(UINT flags, CPoint point);

    // The pane's picture into dc (client size).
    void DrawPane(CDC* dc, const RECT& client);

private:
    void CreateTabs();
    void DrawPointCards(CDC* dc);
    void DrawPointsTotal(CDC* dc, const RECT& client);
    void DrawTabs(CDC* dc);
    void DrawTab(CDC* dc, int tab, CBrush* brush);
    void PlaceList(bool show);

    CListCtrl m_list;
    CScoreBoardCore m_core;
    CFont m_totalFont;
    CFont m_numberFont;
    CFont m_tabFont;
    CFont m_currentTabFont;
    HIMAGELIST m_rowImages = nullptr;
    CScoreBoardSource* m_source = nullptr;

    DECLARE_MESSAGE_MAP()
};
