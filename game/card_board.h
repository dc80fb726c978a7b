// CCardBoard: the cards on the table view (Windows). The core keeps the
// model, the layout, the checks and the deal's state machine; this shell
// adds the card pictures, draws every area into a given DC, repaints one
// area of the host's window at once through an off-screen picture, runs
// the deal on the host's IDT_DEAL timer, flies the point cards to the score
// board, shows the reviews and the bottom, and turns what the core's
// notification steps ask into sounds and view calls.
#pragma once

#include "card_board_core.h"
#include "card_pictures.h"

#include "mfc/gdi.h"
#include "mfc/types.h"

#include <string>
#include <vector>

class CTableHost;
class CSkinEngineBinding;

class CCardBoard : public CCardBoardCore {
public:
    CCardBoard() = default;
    explicit CCardBoard(CTableHost* host) : m_host(host) {}
    CCardBoard(const CCardBoard&) = delete;
    CCardBoard& operator=(const CCardBoard&) = delete;

    void SetHost(CTableHost* host) { m_host = host; }
    CTableHost* GetHost() const { return m_host; }
    // The core's context from the host: own chair, looker-on, table size.
    void SyncContext();
    CCardPictures& Pictures() { return m_pictures; }

    // The card pictures: the DLL of the hall's folder (the machine INI's
    // hall when hallDir is not given) and the skin's backs. FALSE when the
    // DLL is missing: faces stay empty and are not drawn.
    BOOL LoadCardBitmaps(CSkinEngineBinding* engine);
    BOOL LoadCardBitmaps(CSkinEngineBinding* engine, const std::string& hallDir);

    // ---- drawing into a DC (cards outside the DC's clip box are skipped) ----
    void DrawHand(CDC* dc, int position);
    void DrawPlayed(CDC* dc, int position);
    void DrawBottom(CDC* dc);
    void DrawDeck(CDC* dc);
    void DrawBottomMark(CDC* dc, int x, int y);

    // The place of my hand under a point of the view, -1 none.
    int HitTestCardAt(int x, int y) const;

    // ---- repaints of the host's window ----
    void RedrawHand(int position);
    void RedrawPlayed(int position);
    // Background and the other areas over a position's played cards.
    void ErasePlayed(int position);
    void RedrawBottom();
    // The deck's rectangle once c cards are dealt.
    void RedrawDeckStep(int c);

    // ---- model changes shown at once ----
    // n copies of one card in a position's played area, repainted.
    void SetPlayedCopies(int position, int code, int n);
    // Every other position's played cards erased on screen, then emptied;
    // a bit per emptied position.
    int ClearOtherPlayed(int position);
    // Every position's played cards erased on screen, then emptied.
    void ErasePlayedAndClear();

    // ---- the deal (IDT_DEAL every 90 ms) ----
    void StartDeal();
    // One tick of the host's IDT_DEAL timer.
    void DealStep();
    void FinishDeal();
    BOOL IsCallTimerArmed() const { return m_callTimer; }
    void KillCallTimer();
    // After the host's IDT_CALL_TRUMP fired.
    void CallTimerFired() { m_callTimer = FALSE; }

    // ---- the point cards' flight to the score board ----
    void FlyPointCards(int winnerPosition);
    // FALSE when the card did not fly (the score board shows it or has no
    // place for it).
    BOOL FlyCard(int position, int place, int card);

    // ---- reviews and the bottom view ----
    void ReviewLastTrick();
    void ReviewPointCards();
    // FALSE (nothing shown) unless I am the banker and do not watch.
    BOOL ViewBottom();

    // ---- notifications (the game state already updated) ----
    void OnGameStart();
    void OnCallState();
    void OnTrumpDecided();
    void OnBottomCards();
    void CollectPointCards(int winnerChair);
    void RestoreFromSnapshot();

    // ---- sounds and buttons ----
    // 2015 with a red five among the cards, else 2001; played to the end.
    void PlayCardsSound(const int* cards);
    // My six lightest cards selected, shown, a pause, then IDC_BURY.
    void AutoBury();
    // The bury of my six selected cards as the banker: FALSE (nothing
    // changed) unless I play, am the banker and selected exactly six; six
    // gets their codes for the request.
    BOOL PrepareBury(int* six);
    // The server took the bury: the bottom hidden and its area repainted,
    // the bury button hidden, my hand its unselected cards, repainted.
    void FinishBury();
    void UpdateCallButtons();
    // During the deal: enables the card's call button when it may outbid
    // (never for a looker-on); TRUE when a button was enabled.
    BOOL EnableCallButtonFor(int card);

    // The flight's pause per step (ms); tests may shorten it.
    void SetFlightPause(DWORD ms) { m_flightPause = ms; }
    // The pauses of the automatic bury and a watched banker's hand (ms).
    void SetActionPause(DWORD buryMs, DWORD watchedMs)
    {
        m_buryPause = buryMs;
        m_watchedPause = watchedMs;
    }

private:
    // A block of 4 x 45 places: played, last trick or captured point cards
    // (the reviews draw the other blocks into the played areas).
    using PlaceGetter = const CardSprite* (CCardBoardCore::*)(int, int) const;
    void DrawPlayedBlock(CDC* dc, int position, PlaceGetter getter);
    CRect BlockBounds(int position, PlaceGetter getter) const;
    void ShowBlock(PlaceGetter getter);
    void DrawPlayedMeeting(CDC* dc, const CRect& rect, int except);
    void BeginDealTimer();
    void PaintDeckRect(const CRect& rect, bool emptied);
    void DrawDealtCard(int position, int place);
    void DrawFlightStep(const std::vector<BoardRect>& path, int step, int card);
    void Review(PlaceGetter getter, UINT timer);
    void Invalidate();

    CTableHost* m_host = nullptr;
    CCardPictures m_pictures;
    BOOL m_callTimer = FALSE;
    DWORD m_flightPause = 10;
    DWORD m_buryPause = 500;
    DWORD m_watchedPause = 2000;
};
