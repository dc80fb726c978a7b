/*
 * Paints the table's cards and turns game events into sounds, buttons, timers and repaints. The
 * event methods mostly refresh the core's context through SyncContext, let CCardBoardCore change
 * the model, and then carry out through the host what the core's result asks for. Drawing reads
 * the same model, so the model has to change before a repaint, but after an erase. The deal is
 * driven by a timer: BeginDealTimer starts it, DealStep handles one tick, and FinishDeal stops it
 * and starts the call timer for players.
 */
#include "card_board.h"

#include "game_draw.h"
#include "game_state_core.h"
#include "machine_id.h"
#include "rule_table.h"
#include "seat_board.h"
#include "seat_map.h"
#include "table_host.h"
#include "table_paint.h"
#include "table_sounds.h"
#include "table_timers.h"

#include "mfc/winsys.h"

namespace {

// The kind of back for the deck, the bottom and face-down cards of hand 3; the other hands pass
// their position as the kind instead.
constexpr int kBackKind = 3;
// The answer of CallButtonForSuit that EnableCallButtonFor takes to mean that there is nothing to
// enable.
constexpr UINT kNoButton = 0;

CRect ToRect(const BoardRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

// IntersectRect reports FALSE for an empty intersection, so rectangles that merely touch do not
// meet, and an empty one meets nothing.
bool Meets(const RECT& a, const RECT& b)
{
    RECT out;
    return ::IntersectRect(&out, &a, &b) != FALSE;
}

// Card pictures drawn into one DC from the pictures' atlas; cards outside
// the DC's clip box are skipped.
class CCardPainter {
public:
    // Keeps only a pointer and a reference, so a painter must not outlive its DC; the methods here
    // make one per drawing call. The clip box is read once, and a clip region selected later goes
    // unnoticed.
    CCardPainter(CDC* dc, CCardPictures& pictures) : m_dc(dc), m_pictures(pictures)
    {
        // The order matters: dc is tested before it is used. A DC that is clipped away altogether
        // still counts as ready, but its clip box is empty and Draw then skips every card.
        m_ready =
            dc && dc->GetSafeHdc() && pictures.Atlas().IsReady() && ::GetClipBox(dc->GetSafeHdc(), &m_clip) != ERROR;
    }

    void Draw(const AtlasCell& cell, int x, int y)
    {
        RECT r = {x, y, x + cell.W, y + cell.H};
        if (m_ready && cell.Ready && Meets(r, m_clip)) {
            m_pictures.Atlas().Draw(m_dc, cell, x, y);
        }
    }

    void Face(int code, int x, int y) { Draw(m_pictures.PreparedFace(GetCardImageIndex(code)), x, y); }

private:
    CDC* m_dc;
    CCardPictures& m_pictures;
    RECT m_clip = {0, 0, 0, 0};
    // Stays false when the DC, the atlas or the clip box is not to be had; Draw then does nothing,
    // so the drawing methods need no checks of their own.
    bool m_ready = false;
};

// The bottom codes of the game state (six entries).
bool IsBottomCode(const CGameStateCore& state, int code)
{
    const int32_t* bottom = state.GetBottom();
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        // A negative code never matches, even where the bottom holds the same negative number.
        if (bottom[i] == code && code >= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Hands the host's chair, looker-on flag, table size and small-screen flag to the core, so that
// rectangles asked for afterwards go by the current table. Without a host the former context
// stays.
void CCardBoard::SyncContext()
{
    if (!m_host) {
        return;
    }
    CSize size = m_host->GetTableSize();
    SetContext(CardBoardContext{m_host->GetMyChair(), m_host->IsLookerOn() != FALSE,
                                TableGeometry{size.cx, size.cy, m_host->IsSmallScreen() != FALSE}});
}

BOOL CCardBoard::LoadCardBitmaps(CSkinEngineBinding* engine)
{
    return LoadCardBitmaps(engine, std::string(GetHallDir()));
}

BOOL CCardBoard::LoadCardBitmaps(CSkinEngineBinding* engine, const std::string& hallDir)
{
    return m_pictures.Load(engine, hallDir);
}

// ---- drawing ----

void CCardBoard::DrawHand(CDC* dc, int position)
{
    if (!IsValidSeat(position)) {
        return;
    }
    CCardPainter painter(dc, m_pictures);
    BoardRect area = GetHandRect(position);
    // Read once for the whole hand; without a host no card gets the bottom mark.
    bool bottomPhase = m_host && m_host->GetGameState().IsBottomPhase();
    // Places are drawn in rising order, so where two cards overlap the higher place lies on top.
    for (int k = 0; k < HAND_PLACES; ++k) {
        const CardSprite* s = GetHandPlace(position, k);
        if (!s || !s->Present) {
            continue;
        }
        // A sprite's X and Y count from the corner of its hand's rectangle: with area.left 200 and
        // X 40 the card is drawn at x 240.
        int x = area.left + s->X;
        int y = area.top + s->Y;
        if (position != 3) {
            // Sideways backs for 0 and 2, upright for 1; face-up places of
            // the other hands are not drawn.
            if (!s->FaceUp) {
                painter.Draw(m_pictures.PreparedSmallBack(position), x, y);
            }
        } else if (!s->FaceUp) {
            painter.Draw(m_pictures.PreparedLargeBack(kBackKind), x, y);
        } else {
            painter.Face(s->Code, x, y);
            if (bottomPhase && IsBottomCode(m_host->GetGameState(), s->Code)) {
                // The mark sits near the card's left edge: for a card at (100, 500) its corner is
                // at (103, 583).
                DrawBottomMark(dc, x + 3, y + 83);
            }
        }
    }
}

// Serves the current trick, the last trick and the point cards alike. The getter chooses whose
// places are read, while the area is that of the position's played cards in each case.
void CCardBoard::DrawPlayedBlock(CDC* dc, int position, PlaceGetter getter)
{
    if (!IsValidSeat(position)) {
        return;
    }
    CCardPainter painter(dc, m_pictures);
    BoardRect area = GetPlayedRect(position);
    // Position 2 grows leftwards: its lowest place lies on top.
    bool reverse = position == 2;
    for (int i = 0; i < HAND_PLACES; ++i) {
        int k = reverse ? HAND_PLACES - 1 - i : i;
        const CardSprite* s = (this->*getter)(position, k);
        if (s && s->Present) {
            painter.Face(s->Code, area.left + s->X, area.top + s->Y);
        }
    }
}

void CCardBoard::DrawPlayed(CDC* dc, int position)
{
    DrawPlayedBlock(dc, position, &CCardBoardCore::GetPlayedPlace);
}

void CCardBoard::DrawBottom(CDC* dc)
{
    CCardPainter painter(dc, m_pictures);
    BoardRect area = GetBottomRect();
    for (int i = 0; i < BOTTOM_PLACES; ++i) {
        const CardSprite* s = GetBottomPlace(i);
        if (!s || !s->Present) {
            continue;
        }
        int x = area.left + s->X;
        int y = area.top + s->Y;
        // Three of the four cases draw something: a small back, a large back and a large face. A
        // card that is face up but not large is left undrawn.
        if (!s->FaceUp && !s->Large) {
            painter.Draw(m_pictures.PreparedSmallBack(kBackKind), x, y);
        } else if (!s->FaceUp) {
            painter.Draw(m_pictures.PreparedLargeBack(kBackKind), x, y);
        } else if (s->Large) {
            painter.Face(s->Code, x, y);
        }
    }
}

void CCardBoard::DrawDeck(CDC* dc)
{
    CCardPainter painter(dc, m_pictures);
    BoardRect area = GetDeckRect();
    // The top of the first pile (place 0) is drawn last.
    for (int k = DECK_PLACES - 1; k >= 0; --k) {
        const CardSprite* s = GetDeckPlace(k);
        if (s && s->Present) {
            painter.Draw(m_pictures.PreparedSmallBack(kBackKind), area.left + s->X, area.top + s->Y);
        }
    }
}

void CCardBoard::DrawBottomMark(CDC* dc, int x, int y)
{
    if (dc) {
        // Black is passed as the transparent colour, so the card's face stays visible around the
        // mark.
        DrawTransparentBitmap(dc, x, y, BOTTOM_MARK_SIZE, BOTTOM_MARK_SIZE, m_pictures.BottomMark(), RGB(0, 0, 0));
    }
}

int CCardBoard::HitTestCardAt(int x, int y) const
{
    BoardRect area = GetHandRect(3);
    // HitTestCard expects a point relative to the rectangle of hand 3: with the hand's corner at
    // (200, 500), a click at (230, 520) becomes (30, 20).
    return HitTestCard(x - area.left, y - area.top);
}

// Unites the rectangles of the present cards of whichever block the getter reads. An invalid
// position, or a block without cards, gives the empty rectangle.
CRect CCardBoard::BlockBounds(int position, PlaceGetter getter) const
{
    CRect bounds(0, 0, 0, 0);
    if (!IsValidSeat(position)) {
        return bounds;
    }
    BoardRect area = GetPlayedRect(position);
    for (int k = 0; k < HAND_PLACES; ++k) {
        const CardSprite* s = (this->*getter)(position, k);
        if (!s || !s->Present) {
            continue;
        }
        // Cards are measured at the large size: two of them at X 0 and X 20 on the same Y give
        // bounds LARGE_CARD_W + 20 wide.
        CRect card(area.left + s->X, area.top + s->Y, area.left + s->X + LARGE_CARD_W, area.top + s->Y + LARGE_CARD_H);
        if (bounds.IsRectEmpty()) {
            bounds = card;
        } else {
            bounds.UnionRect(bounds, card);
        }
    }
    return bounds;
}

// Draws the played cards that reach into rect, leaving out one position. ErasePlayed relies on
// this to make that position's cards vanish; -1 matches no position, so PaintDeckRect leaves none
// out.
void CCardBoard::DrawPlayedMeeting(CDC* dc, const CRect& rect, int except)
{
    for (int p = 0; p < 4; ++p) {
        if (p != except && Meets(ToRect(GetPlayedBounds(p)), rect)) {
            DrawPlayed(dc, p);
        }
    }
}

// ---- repaints ----

void CCardBoard::RedrawHand(int position)
{
    if (!m_host || !IsValidSeat(position)) {
        return;
    }
    SyncContext();
    CRect rect = ToRect(GetHandRect(position));
    CSeatBoard* seats = m_host->GetSeatBoard();
    // The order of drawing decides what covers what: the side seats' hands come first, then, for
    // hand 3, the panels of seats 0 and 2, then the hand itself. Hand 3 comes last when another
    // hand was asked for, so it stays on top.
    RepaintTableRect(*m_host, rect, [&](CDC* dc) {
        int first = -1;
        int second = -1;
        GetSideSeats(position, first, second);
        for (int n : {first, second}) {
            if (IsValidSeat(n) && Meets(ToRect(GetHandRect(n)), rect)) {
                DrawHand(dc, n);
            }
        }
        if (position == 3 && seats) {
            for (int n : {0, 2}) {
                if (Meets(seats->GetPanelRect(n), rect)) {
                    seats->DrawSeatPanel(dc, n);
                }
            }
        }
        DrawHand(dc, position);
        if (position != 3 && Meets(ToRect(GetHandRect(3)), rect)) {
            DrawHand(dc, 3);
        }
    });
    // On a small screen the icons of seats 0 and 2 are painted anew as well. Their union also
    // takes in whatever lies between the two areas, and UpdateWindow has it painted before this
    // method returns.
    if (m_host->IsSmallScreen() && seats && m_host->GetTableWnd()) {
        CRect icons;
        icons.UnionRect(seats->GetIconArea(0), seats->GetIconArea(2));
        CWnd* wnd = m_host->GetTableWnd();
        wnd->InvalidateRect(&icons, FALSE);
        wnd->UpdateWindow();
    }
}

void CCardBoard::RedrawPlayed(int position)
{
    if (!m_host) {
        return;
    }
    SyncContext();
    // The rectangle is measured from the cards the model holds now, so the model must already have
    // the new cards; places that only the former cards covered are not included.
    CRect rect = ToRect(GetPlayedBounds(position));
    RepaintTableRect(*m_host, rect, [&](CDC* dc) { DrawPlayed(dc, position); });
}

// Repaints the rectangle of a position's cards without them: the other played cards, the deck and
// the bottom are drawn back. Call it before the model drops the cards, as GetPlayedBounds measures
// them there.
void CCardBoard::ErasePlayed(int position)
{
    if (!m_host) {
        return;
    }
    SyncContext();
    CRect rect = ToRect(GetPlayedBounds(position));
    PaintTableRectDirect(*m_host, rect, [&](CDC* dc) {
        DrawPlayedMeeting(dc, rect, position);
        DrawDeck(dc);
        DrawBottom(dc);
    });
}

void CCardBoard::RedrawBottom()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    RepaintTableRect(*m_host, ToRect(GetBottomRect()), [&](CDC* dc) { DrawBottom(dc); });
}

void CCardBoard::RedrawDeckStep(int c)
{
    bool emptied = false;
    CRect rect = ToRect(CCardBoardCore::RedrawDeckStep(c, emptied));
    PaintDeckRect(rect, emptied);
}

// Shared by RedrawDeckStep and DealStep. The deck is left out when the step emptied a pile, and
// played cards reaching into the rectangle are drawn after it, so they lie over the deck.
void CCardBoard::PaintDeckRect(const CRect& rect, bool emptied)
{
    if (!m_host) {
        return;
    }
    RepaintTableRect(*m_host, rect, [&](CDC* dc) {
        if (!emptied) {
            DrawDeck(dc);
        }
        DrawPlayedMeeting(dc, rect, -1);
    });
}

void CCardBoard::SetPlayedCopies(int position, int code, int n)
{
    CCardBoardCore::SetPlayedCopies(position, code, n);
    RedrawPlayed(position);
}

int CCardBoard::ClearOtherPlayed(int position)
{
    // Erased while the model still knows where the cards lie.
    for (int p = 0; p < 4; ++p) {
        // Positions without cards are passed over, and the kept position is neither erased nor
        // repainted here.
        if (p != position && CountPlayed(p) > 0) {
            ErasePlayed(p);
        }
    }
    return CCardBoardCore::ClearOtherPlayed(position);
}

// The pictures go first and the model last, because ErasePlayed takes its rectangles from the
// cards that ClearPlayed removes.
void CCardBoard::ErasePlayedAndClear()
{
    for (int p = 0; p < 4; ++p) {
        if (CountPlayed(p) > 0) {
            ErasePlayed(p);
        }
    }
    ClearPlayed();
}

void CCardBoard::Invalidate()
{
    CWnd* wnd = m_host ? m_host->GetTableWnd() : nullptr;
    if (wnd && wnd->GetSafeHwnd()) {
        // FALSE asks for no background erase. The paint comes with the next WM_PAINT, not at once.
        wnd->Invalidate(FALSE);
    }
}

// ---- the deal ----

void CCardBoard::StartDeal()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    CCardBoardCore::StartDeal(m_host->GetGameState());
    BeginDealTimer();
}

// Its callers StartDeal and OnGameStart have checked m_host, so it is used here unchecked. The
// call buttons appear disabled; they are enabled one by one as the deal goes on, in DealStep.
void CCardBoard::BeginDealTimer()
{
    m_host->SetTableTimer(IDT_DEAL, DEAL_STEP_MS);
    m_host->ShowCallButtons(TRUE);
    m_host->DisableCallButtons();
}

void CCardBoard::DealStep()
{
    // A timer message that arrives after the deal has ended is dropped here.
    if (!m_host || !IsDealing()) {
        return;
    }
    SyncContext();
    DealStepResult r = CCardBoardCore::DealStep(m_host->GetGameState());
    // The deck is repainted before DrawDealtCard runs, so a repaint of the deck cannot cover the
    // card just dealt.
    PaintDeckRect(ToRect(r.DeckRedraw), r.PileEmptied);
    // A negative suit means that this card opens no call. Lookers-on see the deal but get no
    // button enabled.
    if (r.CallSuit >= 0 && !m_host->IsLookerOn()) {
        m_host->EnableTableButton(CallButtonForSuit(r.CallSuit), TRUE);
    }
    if (r.Sound != 0) {
        m_host->PlayGameSound(static_cast<UINT>(r.Sound), SOUND_MODE_ASYNC);
    }
    DrawDealtCard(r.Position, r.HandPlace);
    // Comes last, after the final card has been drawn, since FinishDeal stops the timer and
    // repaints hand 3.
    if (r.Finished) {
        FinishDeal();
    }
}

// Hand 3 is repainted within the bounds of its cards. For another position a single small back is
// added, which keeps a step of the deal cheap.
void CCardBoard::DrawDealtCard(int position, int place)
{
    if (!IsValidSeat(position) || !m_host || !m_host->GetTableWnd()) {
        return;
    }
    if (position == 3) {
        RepaintTableRect(*m_host, ToRect(GetHandBounds(3)), [&](CDC* dc) { DrawHand(dc, 3); });
        return;
    }
    const CardSprite* s = GetHandPlace(position, place);
    if (!s || !s->Present) {
        return;
    }
    // Paints straight to the window, without a repaint of what lies beneath: the new back simply
    // goes over the picture already there.
    CClientDC dc(m_host->GetTableWnd());
    CCardPainter painter(&dc, m_pictures);
    // The position's small back, upright or sideways as its cell holds it.
    BoardRect r = GetDealtCardRect(position, place);
    painter.Draw(m_pictures.PreparedSmallBack(position), r.left, r.top);
}

void CCardBoard::FinishDeal()
{
    if (!m_host) {
        return;
    }
    CGameStateCore& state = m_host->GetGameState();
    // The method may also be called in the middle of a deal; the core then completes it first.
    // After a deal that ran to its end this is skipped.
    if (IsDealing()) {
        CCardBoardCore::FinishDeal(state);
    }
    // Killed in both cases, or the ticks would keep coming to DealStep for nothing.
    m_host->KillTableTimer(IDT_DEAL);
    RedrawHand(3);
    if (!m_host->IsLookerOn()) {
        // The result is kept so that KillCallTimer can tell whether a call timer was started.
        // Lookers-on cannot call and get none.
        m_callTimer = m_host->SetTableTimer(IDT_CALL_TRUMP, CallTrumpPeriodMs(state.GetCallSeconds()));
    }
}

// May be called repeatedly: the flag is cleared each time, so a second call leaves the host's
// timer alone.
void CCardBoard::KillCallTimer()
{
    if (m_host && m_callTimer) {
        m_host->KillTableTimer(IDT_CALL_TRUMP);
    }
    m_callTimer = FALSE;
}

// ---- the point cards' flight ----

void CCardBoard::FlyPointCards(int winnerPosition)
{
    if (!m_host) {
        return;
    }
    SyncContext();
    CRuleTable rules;
    int bankerPosition = PositionOfChair(m_host->GetGameState().GetBanker());
    int places[4 * HAND_PLACES];
    int count = PointCardsToFly(winnerPosition, bankerPosition, rules, places);
    bool flew = false;
    for (int i = 0; i < count && i < 4 * HAND_PLACES; ++i) {
        // An entry packs position and place into one number, position * HAND_PLACES + place. Thus
        // 2 * HAND_PLACES + 5 unpacks to position 2, place 5.
        int position = places[i] / HAND_PLACES;
        int place = places[i] % HAND_PLACES;
        const CardSprite* s = GetPlayedPlace(position, place);
        // FlyCard answers FALSE for a card that cannot fly, and the loop goes on with the next
        // one.
        if (s && s->Present && FlyCard(position, place, s->Code)) {
            flew = true;
        }
    }
    if (flew) {
        m_host->PlayGameSound(0, SOUND_MODE_ASYNC);
    }
    CWnd* wnd = m_host->GetTableWnd();
    // The whole table is repainted, even when no card flew, and UpdateWindow makes it happen
    // before the method returns.
    if (wnd && wnd->GetSafeHwnd()) {
        wnd->Invalidate(FALSE);
        wnd->UpdateWindow();
    }
}

// Moves one played card to a free slot of the host and blocks until it has arrived. FALSE means
// that nothing was drawn and no card was added.
BOOL CCardBoard::FlyCard(int position, int place, int card)
{
    POINT slot = {0, 0};
    // A card that already has a slot is refused first, which keeps the same card from being added
    // twice. FindFreeCardSlot then fills slot.
    if (!m_host || m_host->FindCardSlot(card) || !m_host->FindFreeCardSlot(card, &slot)) {
        return FALSE;
    }
    const CardSprite* s = GetPlayedPlace(position, place);
    if (!s) {
        return FALSE;
    }
    BoardRect area = GetPlayedRect(position);
    int x0 = area.left + s->X;
    int y0 = area.top + s->Y;
    // The slot's x counts from the table's right edge: at a table width of 1024, a slot.x of 30
    // makes the flight end at x 1054. Its y is used as it is.
    int x1 = m_host->GetTableSize().cx + slot.x;
    int y1 = slot.y;
    std::vector<BoardRect> path = ComputeFlightPath(x0, y0, x1, y1, FlightSteps(position));
    if (path.empty()) {
        return FALSE;
    }
    m_host->PlayGameSound(SOUND_FLY, SOUND_MODE_ASYNC);
    // The thread sleeps before each step and handles no messages meanwhile, so a path of ten steps
    // holds up the window for ten pauses plus the painting.
    for (int k = 0; k < static_cast<int>(path.size()); ++k) {
        ::Sleep(m_flightPause);
        DrawFlightStep(path, k, card);
    }
    return TRUE;
}

// Clears the card from path[step] and shows it at path[step + 1]. With a path of three, step 0
// draws it at 1, step 1 at 2, and step 2 only clears the last place, the host having taken the
// card. m_host must be set, as FlyCard has checked.
void CCardBoard::DrawFlightStep(const std::vector<BoardRect>& path, int step, int card)
{
    int last = static_cast<int>(path.size()) - 1;
    if (step < 0 || step > last) {
        return;
    }
    // The host gets the card before the last repaint, so its slot is filled by the time the flying
    // picture disappears.
    if (step == last) {
        m_host->AddPointCard(card);
    }
    CRect rect = ToRect(path[step]);
    bool hasNext = step < last;
    if (hasNext) {
        // One rectangle spans the old and the new place, so the card leaves one and appears at the
        // other in the same paint.
        rect.UnionRect(rect, ToRect(path[step + 1]));
    }
    CSeatBoard* seats = m_host->GetSeatBoard();
    // Whatever the rectangle meets is drawn first and the flying card last, so the card passes
    // above hands, panel and played cards.
    RepaintTableRect(*m_host, rect, [&](CDC* dc) {
        DrawBottom(dc);
        if (seats && Meets(seats->GetPanelRect(2), rect)) {
            seats->DrawSeatPanel(dc, 2);
        }
        for (int p = 0; p < 4; ++p) {
            if (Meets(ToRect(GetHandRect(p)), rect)) {
                DrawHand(dc, p);
            }
        }
        for (int p = 0; p < 4; ++p) {
            if (Meets(ToRect(GetPlayedRect(p)), rect)) {
                DrawPlayed(dc, p);
            }
        }
        if (hasNext) {
            CCardPainter painter(dc, m_pictures);
            painter.Face(card, path[step + 1].left, path[step + 1].top);
        }
    });
}

// ---- reviews and the bottom view ----

void CCardBoard::ShowBlock(PlaceGetter getter)
{
    for (int p = 0; p < 4; ++p) {
        // Measured from the block itself, since its cards may cover a different area than the
        // current trick.
        CRect rect = BlockBounds(p, getter);
        RepaintTableRect(*m_host, rect, [&](CDC* dc) { DrawPlayedBlock(dc, p, getter); });
    }
}

// Common to both reviews: getter names the block to show, and timer is the ID that fires after
// REVIEW_MS. The current trick is erased before the block is drawn, or cards of the trick could
// stay visible beside a smaller block.
void CCardBoard::Review(PlaceGetter getter, UINT timer)
{
    if (!m_host || m_host->IsLookerOn()) {
        return;
    }
    SyncContext();
    m_host->PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
    for (int p = 0; p < 4; ++p) {
        ErasePlayed(p);
    }
    // The model keeps the current trick; only the picture shows the block.
    ShowBlock(getter);
    m_host->SetTableTimer(timer, REVIEW_MS);
}

void CCardBoard::ReviewLastTrick()
{
    Review(&CCardBoardCore::GetLastTrickPlace, IDT_LAST_TRICK);
}

void CCardBoard::ReviewPointCards()
{
    Review(&CCardBoardCore::GetPointPlace, IDT_POINT_CARDS);
}

BOOL CCardBoard::ViewBottom()
{
    // Only the banker may look at the bottom, and only as a player.
    if (!m_host || m_host->IsLookerOn() || m_host->GetGameState().GetBanker() != m_host->GetMyChair()) {
        return FALSE;
    }
    SyncContext();
    m_host->PlayGameSound(SOUND_CLICK, SOUND_MODE_ASYNC);
    // The layout is switched for this one paint. The model returns to the other layout at once, so
    // the next RedrawBottom paints that one; switching back before the repaint would leave nothing
    // special to see.
    SetBottomLayout(true);
    RedrawBottom();
    SetBottomLayout(false);
    m_host->SetTableTimer(IDT_BOTTOM_VIEW, BOTTOM_VIEW_MS);
    return TRUE;
}

// ---- notifications ----

void CCardBoard::OnGameStart()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    // The core lays the table out and starts the deal's state machine.
    CCardBoardCore::OnGameStart(m_host->GetGameState());
    // Started after the core has begun the deal, because DealStep ignores ticks while IsDealing is
    // false.
    BeginDealTimer();
}

void CCardBoard::OnCallState()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    CallStateActions a = CCardBoardCore::OnCallState(m_host->GetGameState());
    if (a.Sound != 0) {
        m_host->PlayGameSound(static_cast<UINT>(a.Sound), SOUND_MODE_ASYNC);
    }
    // The core has already updated the model, so these repaints and the buttons after them reflect
    // the new call.
    RedrawPlayed(a.Position);
    RedrawHand(3);
    UpdateCallButtons();
}

void CCardBoard::OnTrumpDecided()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    TrumpDecidedActions a = CCardBoardCore::OnTrumpDecided(m_host->GetGameState());
    m_host->PlayGameSound(SOUND_TRUMP_DECIDED, SOUND_MODE_ASYNC);
    RedrawHand(3);
    // Calling is over, so the buttons are both hidden and disabled; the deal-and-call phase is
    // switched off in the host further down.
    m_host->ShowCallButtons(FALSE);
    m_host->DisableCallButtons();
    if (a.ShowBuryButton && !m_host->IsLookerOn()) {
        m_host->ShowBuryButton(TRUE);
    }
    // Started for lookers-on too, while the bury button above is for a player only.
    m_host->StartBankerClock();
    if (a.ShowBottomWait) {
        // The seat board may be absent; the host's own flag for the wait is set regardless.
        if (CSeatBoard* seats = m_host->GetSeatBoard()) {
            seats->ShowBottomWait();
        }
        m_host->SetBottomWait(TRUE);
    }
    m_host->SetDealAndCall(FALSE);
    Invalidate();
}

void CCardBoard::OnBottomCards()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    BottomCardsActions a = CCardBoardCore::OnBottomCards(m_host->GetGameState());
    if (a.ShowHostOn && !m_host->IsLookerOn()) {
        m_host->ShowTableButton(IDC_HOST_ON, TRUE);
    }
    // The hand is painted before the pause, since a sleeping thread handles no paint messages and
    // the cards would not be seen during it.
    if (a.PauseWatchedHand) {
        RedrawHand(3);
        ::Sleep(m_watchedPause);
    }
    if (a.ShowViewBottom && !m_host->IsLookerOn()) {
        m_host->ShowTableButton(IDC_VIEW_BOTTOM, TRUE);
    }
    if (a.ShowPlayButton && !m_host->IsLookerOn()) {
        m_host->ShowPlayButton(TRUE);
    }
    // These repaints and the sound are for players and lookers-on alike; only the buttons above
    // ask who is watching.
    RedrawHand(a.BankerPosition);
    RedrawBottom();
    m_host->PlayGameSound(SOUND_BOTTOM, SOUND_MODE_ASYNC);
}

// Takes the winner's chair, where FlyPointCards takes a position. It asks for no repaint of its
// own.
void CCardBoard::CollectPointCards(int winnerChair)
{
    if (!m_host) {
        return;
    }
    SyncContext();
    CRuleTable rules;
    CCardBoardCore::CollectPointCards(winnerChair, rules, m_host->GetGameState().GetLevel());
}

void CCardBoard::RestoreFromSnapshot()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    RestoreActions a = CCardBoardCore::RestoreFromSnapshot(m_host->GetGameState());
    bool player = !m_host->IsLookerOn();
    // Passing and the buttons below need both the core's flag and a player at the table, so a
    // looker-on who joins a running game sends nothing and sees no new buttons.
    if (a.SendPass && player) {
        m_host->SendPass();
    }
    if (a.ShowViewBottom && player) {
        m_host->ShowTableButton(IDC_VIEW_BOTTOM, TRUE);
    }
    if (a.ShowPlayButton && player) {
        m_host->ShowPlayButton(TRUE);
    }
    if (a.ShowReviewButtons && player) {
        m_host->ShowTableButton(IDC_VIEW_LAST_TRICK, TRUE);
        m_host->ShowTableButton(IDC_VIEW_POINT_CARDS, TRUE);
    }
    if (a.ShowHostOn && player) {
        m_host->ShowTableButton(IDC_HOST_ON, TRUE);
    }
    if (a.ShowBuryButton && player) {
        m_host->ShowBuryButton(TRUE);
    }
    // Does not depend on being a player: a looker-on gets the banker's clock as well.
    if (a.StartBankerClock) {
        m_host->StartBankerClock();
    }
}

// ---- sounds and buttons ----

void CCardBoard::PlayCardsSound(const int* cards)
{
    if (!m_host || !cards) {
        return;
    }
    CRuleTable rules;
    // Asks for the synchronous mode, unlike the other sounds played here.
    m_host->PlayGameSound(static_cast<UINT>(CCardBoardCore::PlayCardsSound(cards, rules)), SOUND_MODE_SYNC);
}

void CCardBoard::AutoBury()
{
    if (!m_host) {
        return;
    }
    // Hidden before the core is asked, so it stays hidden even when AutoBury finds nothing to do
    // and no command is sent.
    m_host->ShowBuryButton(FALSE);
    if (!CCardBoardCore::AutoBury()) {
        return;
    }
    // The hand is painted first and then held for the pause, which gives the player time to see it
    // before IDC_BURY is sent.
    RedrawHand(3);
    ::Sleep(m_buryPause);
    m_host->SendTableCommand(IDC_BURY);
}

// The caller supplies room for six codes. Nothing is painted here; FinishBury repaints the bottom
// and the hand.
BOOL CCardBoard::PrepareBury(int* six)
{
    if (!m_host || !six) {
        return FALSE;
    }
    SyncContext();
    return CCardBoardCore::PrepareBury(m_host->GetGameState(), six) ? TRUE : FALSE;
}

void CCardBoard::FinishBury()
{
    if (!m_host) {
        return;
    }
    SyncContext();
    // The core changes the model first, as both repaints below draw from it.
    CCardBoardCore::FinishBury();
    RedrawBottom();
    m_host->ShowBuryButton(FALSE);
    RedrawHand(3);
}

void CCardBoard::UpdateCallButtons()
{
    if (!m_host) {
        return;
    }
    int bits = CCardBoardCore::UpdateCallButtons(m_host->GetGameState());
    // Each suit has one bit, so bits = 5 (binary 0101) enables suits 0 and 2 and disables 1 and 3.
    // Buttons enabled earlier in the deal are thus switched off again when their bit is missing.
    for (int suit = 3; suit >= 0; --suit) {
        m_host->EnableTableButton(CallButtonForSuit(suit), (bits & (1 << suit)) ? TRUE : FALSE);
    }
}

// Only ever enables a button, and leaves the others as they are; UpdateCallButtons is the one that
// sets all four. FALSE means that no button was enabled.
BOOL CCardBoard::EnableCallButtonFor(int card)
{
    if (!m_host || m_host->IsLookerOn()) {
        return FALSE;
    }
    int suit = CCardBoardCore::EnableCallButtonFor(card, m_host->GetGameState());
    UINT button = CallButtonForSuit(suit);
    if (button == kNoButton) {
        return FALSE;
    }
    m_host->EnableTableButton(button, TRUE);
    return TRUE;
}
