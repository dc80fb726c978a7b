// CSeatBoard: the seat panels and seat marks on the table view (Windows).
// The core keeps the panels, the clock and the geometry; this shell adds the
// pictures and fonts, draws every element into a given DC and repaints one
// element's rectangle of the host's window at once ("show").
#pragma once

#include "seat_board_core.h"
#include "seat_pictures.h"

#include "mfc/gdi.h"
#include "mfc/types.h"

class CTableHost;
class CSkinEngineBinding;

class CSeatBoard : public CSeatBoardCore {
public:
    CSeatBoard() = default;
    explicit CSeatBoard(CTableHost* host) : m_host(host) {}
    CSeatBoard(const CSeatBoard&) = delete;
    CSeatBoard& operator=(const CSeatBoard&) = delete;

    void SetHost(CTableHost* host) { m_host = host; }
    CTableHost* GetHost() const { return m_host; }
    CSeatPictures& Pictures() { return m_pictures; }
    // The skin's panel backgrounds (owned by the engine, never freed here).
    void LoadMarkBitmaps(CSkinEngineBinding* engine) { m_pictures.LoadSkinPanels(engine); }
    // The table's size and small-screen flag as the host gives them.
    TableGeometry Geometry() const;

    // ---- state through the host ----
    // Each seat's player from the host's player records (own chair first
    // taken from the host).
    void LoadSeatPlayers();
    // Marks the chair ready and repaints its panel and ready mark; nothing
    // for a chair outside the table.
    void MarkReady(int chair);
    // The clock shown at a seat with the game's move seconds.
    void StartClock(int seat);
    // The core's reset, then the view's clock when it asks for it.
    void ResetForGameStart();
    // The core's rebuild, then the bottom-wait picture and the view's clock
    // as it asks.
    void LoadFromGameState();

    // ---- drawing into a DC ----
    void DrawSeatPanel(CDC* dc, int seat);
    void PaintCountdown(CDC* dc);
    void PaintHostedMark(CDC* dc, int seat);
    void PaintReadyMark(CDC* dc, int seat);
    void PaintOfflineMark(CDC* dc, int seat);
    void PaintBottomWait(CDC* dc);
    void PaintCallPhasePicture(CDC* dc);

    // ---- rectangles (empty for a seat outside 0..3) ----
    CRect GetPanelRect(int seat) const;
    CRect GetIconArea(int seat) const;
    CRect GetClockRect(int seat) const;
    CRect GetHostedMarkRect(int seat) const;
    CRect GetReadyMarkRect(int seat) const;
    CRect GetOfflineMarkRect(int seat) const;
    CRect GetBottomWaitRect() const;
    CRect GetCallPhaseRect() const;

    // ---- repaints of the host's window ----
    void RedrawPanel(int seat);
    // The clock at the clock seat (nothing without one).
    void DrawCountdown();
    // The background only over a seat's clock rectangle.
    void EraseCountdown(int seat);
    void ShowHostedMark(int seat);
    void ShowReadyMark(int seat);
    void ShowOfflineMark(int seat);
    void ShowBottomWait();

private:
    // The core's own chair from the host (a looker-on's watched chair).
    void SyncOwnChair();
    bool IsBottomPhase() const;
    void PaintMark(CDC* dc, int mark, const CRect& rect);
    CRect PlayedArea(int seat) const;
    void ShowRect(const CRect& rect, void (CSeatBoard::*paint)(CDC*, int), int seat);

    CTableHost* m_host = nullptr;
    CSeatPictures m_pictures;
};
