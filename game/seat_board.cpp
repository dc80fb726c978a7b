/*
 * Connects the seat board to the table window: it pulls players, the own chair and the game state
 * from the host, passes them to the core and draws what the core keeps. Calls that deal in chairs
 * sync the own chair first, because the core turns chairs into seats relative to it. The Show and
 * Redraw methods work out one element's rectangle, hand it to RepaintTableRect and draw through
 * the matching Paint method in the DC they get. Rectangles are computed from the host's current
 * table size and are not stored, so a resize needs no update here.
 */
#include "seat_board.h"

#include "card_layout.h"
#include "game_state_core.h"
#include "hall_records.h"
#include "table_host.h"
#include "table_paint.h"

#include "game_draw.h"

#include "mfc/winsys.h"

#include <cstring>

namespace {

constexpr COLORREF kNameColour = RGB(255, 255, 255);
constexpr COLORREF kReadyColour = RGB(255, 255, 0);
constexpr COLORREF kPointsColour = RGB(255, 255, 0);
const char kPointsLabel[] = "分";

CRect ToRect(const BoardRect& r)
{
    return CRect(r.left, r.top, r.right, r.bottom);
}

BoardRect ToBoard(const RECT& r)
{
    return BoardRect{r.left, r.top, r.right, r.bottom};
}

CRect PictureRect(const BoardPoint& p, int w, int h)
{
    return CRect(p.x, p.y, p.x + w, p.y + h);
}

}  // namespace

TableGeometry CSeatBoard::Geometry() const
{
    if (!m_host) {
        return TableGeometry{0, 0, false};
    }
    CSize size = m_host->GetTableSize();
    return TableGeometry{size.cx, size.cy, m_host->IsSmallScreen() != FALSE};
}

bool CSeatBoard::IsBottomPhase() const
{
    // Without a host this is false, which gives the seat 3 clock its ordinary place beside the
    // panel.
    return m_host && m_host->GetGameState().IsBottomPhase();
}

// Does not check the seat itself: the mark rectangles test it first, and the bottom-wait rectangle
// passes OWN_SEAT.
CRect CSeatBoard::PlayedArea(int seat) const
{
    return ToRect(GetPlayedArea(seat, Geometry()));
}

// ---- state through the host ----

void CSeatBoard::LoadSeatPlayers()
{
    if (!m_host) {
        return;
    }
    SyncOwnChair();
    SeatPlayer players[CHAIR_COUNT];
    int count = 0;
    // A chair without a record still gets an entry, with user id 0 and an empty name, so its panel
    // keeps a real chair number instead of the core's -1.
    for (int chair = 0; chair < CHAIR_COUNT; ++chair) {
        const GameUserInfo* info = m_host->GetPlayerRecord(chair);
        SeatPlayer& p = players[count++];
        p.Chair = chair;
        p.UserId = info ? info->UserId : 0;
        p.RecordValue = 0;
        if (info) {
            // The record's int at +68 (inside the nick name field).
            std::memcpy(&p.RecordValue, reinterpret_cast<const char*>(info) + 68, sizeof(p.RecordValue));
            // The length is bounded by the field size, so a name that fills the whole array
            // without a terminating zero is not read past its end.
            p.Name.assign(info->Name, strnlen(info->Name, sizeof(info->Name)));
        }
    }
    CSeatBoardCore::LoadSeatPlayers(players, count);
}

void CSeatBoard::SyncOwnChair()
{
    if (m_host) {
        SetOwnChair(m_host->GetMyChair());
    }
}

void CSeatBoard::MarkReady(int chair)
{
    // The core resolves the chair against its stored own chair, so a stale value would mark and
    // repaint the wrong seat.
    SyncOwnChair();
    int seat = CSeatBoardCore::MarkReady(chair);
    if (!IsValidSeat(seat)) {
        return;
    }
    // The panel is redrawn as well as the mark because the ready flag changes the colour of the
    // name.
    RedrawPanel(seat);
    ShowReadyMark(seat);
}

void CSeatBoard::StartClock(int seat)
{
    // With no host the clock is still set up at the seat, with 0 seconds.
    int seconds = m_host ? m_host->GetGameState().GetMoveSeconds() : 0;
    CSeatBoardCore::StartClock(seat, seconds);
}

void CSeatBoard::ResetForGameStart()
{
    if (!m_host) {
        return;
    }
    SyncOwnChair();
    // The core only reports what the view has to do; the table clock itself belongs to the host
    // and is started from here.
    SeatStartActions actions = CSeatBoardCore::ResetForGameStart(m_host->GetGameState());
    if (actions.StartViewClock) {
        m_host->StartTableClock();
    }
}

void CSeatBoard::LoadFromGameState()
{
    if (!m_host) {
        return;
    }
    SyncOwnChair();
    SeatLoadActions actions = CSeatBoardCore::LoadFromGameState(m_host->GetGameState());
    if (actions.ShowBottomWait) {
        m_host->SetBottomWait(TRUE);
    }
    if (actions.StartViewClock) {
        m_host->StartTableClock();
    }
}

// ---- rectangles ----

CRect CSeatBoard::GetPanelRect(int seat) const
{
    // The leading :: is needed: inside the class the member of the same name hides the core's free
    // function.
    return IsValidSeat(seat) ? ToRect(::GetPanelRect(seat, Geometry())) : CRect(0, 0, 0, 0);
}

CRect CSeatBoard::GetIconArea(int seat) const
{
    const SeatPanel* panel = GetPanel(seat);
    // GetPanel returns null for a seat outside the table, so this one test covers both the range
    // and the banker flag read.
    return panel ? ToRect(::GetIconArea(seat, Geometry(), panel->Banker != 0)) : CRect(0, 0, 0, 0);
}

CRect CSeatBoard::GetClockRect(int seat) const
{
    // The seat 3 clock moves when the bottom phase begins or ends, so the result is valid only for
    // the phase at the time of the call.
    return IsValidSeat(seat) ? ToRect(::GetClockRect(seat, Geometry(), IsBottomPhase())) : CRect(0, 0, 0, 0);
}

CRect CSeatBoard::GetHostedMarkRect(int seat) const
{
    if (!IsValidSeat(seat)) {
        return CRect(0, 0, 0, 0);
    }
    return PictureRect(GetHostedMarkPos(ToBoard(PlayedArea(seat))), HOSTED_MARK_W, HOSTED_MARK_H);
}

CRect CSeatBoard::GetReadyMarkRect(int seat) const
{
    if (!IsValidSeat(seat)) {
        return CRect(0, 0, 0, 0);
    }
    return PictureRect(GetReadyMarkPos(seat, ToBoard(PlayedArea(seat))), READY_MARK_W, READY_MARK_H);
}

CRect CSeatBoard::GetOfflineMarkRect(int seat) const
{
    if (!IsValidSeat(seat)) {
        return CRect(0, 0, 0, 0);
    }
    return PictureRect(GetOfflineMarkPos(seat, Geometry()), OFFLINE_MARK_W, OFFLINE_MARK_H);
}

CRect CSeatBoard::GetBottomWaitRect() const
{
    return PictureRect(GetBottomWaitPos(ToBoard(PlayedArea(OWN_SEAT))), BOTTOM_WAIT_W, BOTTOM_WAIT_H);
}

CRect CSeatBoard::GetCallPhaseRect() const
{
    TableGeometry g = Geometry();
    BoardRect client{0, 0, g.Width, g.Height};
    // Takes the height of the whole screen, not of the table, because the picture's distance from
    // the bottom depends on the display size.
    BoardPoint p = GetCallPhasePicturePos(client, g.Small, ::GetSystemMetrics(SM_CYSCREEN));
    return PictureRect(p, CALL_PHASE_W, CALL_PHASE_H);
}

// ---- drawing ----

void CSeatBoard::DrawSeatPanel(CDC* dc, int seat)
{
    const SeatPanel* panel = GetPanel(seat);
    if (!dc || !panel || !m_host) {
        return;
    }
    TableGeometry g = Geometry();
    CRect rect = GetPanelRect(seat);
    bool horizontal = seat == 1 || seat == 3;
    AtlasCell background = m_pictures.PanelCell(UsesBankerBackground(seat), horizontal, rect.Width(), rect.Height());
    m_pictures.Panels().Draw(dc, background, rect.left, rect.top);
    // Transparent mode keeps the text from filling its cells with a solid colour over the panel
    // picture.
    int oldMode = dc->SetBkMode(TRANSPARENT);

    CFont* nameFont = m_pictures.NameFont(seat);
    CFont* pointsFont = m_pictures.PointsFont(seat);
    char points[16];
    snprintf(points, sizeof(points), "%d", panel->Points);
    CSize nameSize = GetTextSize(dc, nameFont, panel->Name.c_str());
    CSize pointsSize = GetTextSize(dc, pointsFont, points);
    CSize labelSize = GetTextSize(dc, nameFont, kPointsLabel);
    PanelTextSizes sizes{nameSize.cx, nameSize.cy, pointsSize.cx, pointsSize.cy, labelSize.cx, labelSize.cy};
    // Must come before the positions are read and before the icons are planned; otherwise they
    // would come from the previous draw.
    LayoutPanelText(seat, g, sizes);
    panel = GetPanel(seat);

    // The font and colour returned by these first calls are the DC's own and are put back below;
    // the later selections return our own objects, so their results are ignored.
    CFont* oldFont = dc->SelectObject(nameFont);
    COLORREF oldColour = dc->SetTextColor(panel->Ready ? kReadyColour : kNameColour);
    dc->TextOut(panel->NamePos.x, panel->NamePos.y, panel->Name.c_str(), static_cast<int>(panel->Name.size()));
    // Zero points show neither number nor label, though the name was still placed with the width
    // of "0" counted in.
    if (panel->Points != 0) {
        dc->SetTextColor(kPointsColour);
        dc->SelectObject(pointsFont);
        dc->TextOut(panel->PointsPos.x, panel->PointsPos.y, points, static_cast<int>(strlen(points)));
        dc->SelectObject(nameFont);
        dc->TextOut(panel->LabelPos.x, panel->LabelPos.y, kPointsLabel, static_cast<int>(strlen(kPointsLabel)));
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);

    for (const PanelIcon& icon : PlanRedFiveIcons(seat)) {
        m_pictures.Marks().Draw(dc, m_pictures.RedFiveCell(icon.Resource), icon.X, icon.Y);
    }
    if (panel->Banker) {
        BoardPoint p = GetBankerIconPos(seat, g);
        m_pictures.Marks().Draw(dc, m_pictures.MarkCell(MARK_BANKER), p.x, p.y);
    }
}

void CSeatBoard::PaintCountdown(CDC* dc)
{
    if (!dc || !IsClockShown() || !IsValidSeat(GetClockSeat())) {
        return;
    }
    CRect rect = GetClockRect(GetClockSeat());
    int glyphs[2] = {0, 0};
    // For 7 seconds the glyphs are 0 and 7; each one picks a column CLOCK_DIGIT_W wide in the
    // digit strip, and the second is drawn 14 pixels right of the first.
    CountdownGlyphs(GetSecondsLeft(), glyphs);
    AtlasCell digits = m_pictures.MarkCell(MARK_DIGITS);
    for (int i = 0; i < 2; ++i) {
        m_pictures.Marks().DrawPart(dc, digits, glyphs[i] * CLOCK_DIGIT_W, 0, CLOCK_DIGIT_W, CLOCK_DIGIT_H,
                                    rect.left + i * CLOCK_DIGIT_STEP, rect.top);
    }
}

void CSeatBoard::PaintMark(CDC* dc, int mark, const CRect& rect)
{
    // The rectangle is empty for a seat outside the table, which is why the mark painters can pass
    // their seat on unchecked.
    if (dc && !rect.IsRectEmpty()) {
        m_pictures.Marks().Draw(dc, m_pictures.MarkCell(static_cast<SeatMark>(mark)), rect.left, rect.top);
    }
}

void CSeatBoard::PaintHostedMark(CDC* dc, int seat)
{
    PaintMark(dc, MARK_HOSTED, GetHostedMarkRect(seat));
}

void CSeatBoard::PaintReadyMark(CDC* dc, int seat)
{
    PaintMark(dc, MARK_READY, GetReadyMarkRect(seat));
}

void CSeatBoard::PaintOfflineMark(CDC* dc, int seat)
{
    PaintMark(dc, MARK_OFFLINE, GetOfflineMarkRect(seat));
}

void CSeatBoard::PaintBottomWait(CDC* dc)
{
    PaintMark(dc, MARK_BOTTOM_WAIT, GetBottomWaitRect());
}

void CSeatBoard::PaintCallPhasePicture(CDC* dc)
{
    PaintMark(dc, MARK_CALL_PHASE, GetCallPhaseRect());
}

// ---- repaints ----

void CSeatBoard::ShowRect(const CRect& rect, void (CSeatBoard::*paint)(CDC*, int), int seat)
{
    if (!m_host) {
        return;
    }
    // The lambda holds references to locals and parameters, so RepaintTableRect has to run it
    // before returning. A null paint adds nothing on top, which is how EraseCountdown removes the
    // digits.
    RepaintTableRect(*m_host, rect, [&](CDC* dc) {
        if (paint) {
            (this->*paint)(dc, seat);
        }
    });
}

void CSeatBoard::RedrawPanel(int seat)
{
    if (IsValidSeat(seat)) {
        ShowRect(GetPanelRect(seat), &CSeatBoard::DrawSeatPanel, seat);
    }
}

void CSeatBoard::DrawCountdown()
{
    int seat = GetClockSeat();
    if (!m_host || !IsValidSeat(seat)) {
        return;
    }
    // PaintCountdown tests the shown flag itself, so a hidden clock has its rectangle repainted
    // without digits.
    RepaintTableRect(*m_host, GetClockRect(seat), [&](CDC* dc) { PaintCountdown(dc); });
}

// Uses the clock rectangle of the current phase, so for seat 3 erase before the phase changes, or
// the old digits lie outside the repainted area.
void CSeatBoard::EraseCountdown(int seat)
{
    if (IsValidSeat(seat)) {
        ShowRect(GetClockRect(seat), nullptr, seat);
    }
}

void CSeatBoard::ShowHostedMark(int seat)
{
    if (IsValidSeat(seat)) {
        ShowRect(GetHostedMarkRect(seat), &CSeatBoard::PaintHostedMark, seat);
    }
}

void CSeatBoard::ShowReadyMark(int seat)
{
    if (IsValidSeat(seat)) {
        ShowRect(GetReadyMarkRect(seat), &CSeatBoard::PaintReadyMark, seat);
    }
}

void CSeatBoard::ShowOfflineMark(int seat)
{
    if (IsValidSeat(seat)) {
        ShowRect(GetOfflineMarkRect(seat), &CSeatBoard::PaintOfflineMark, seat);
    }
}

void CSeatBoard::ShowBottomWait()
{
    if (m_host) {
        RepaintTableRect(*m_host, GetBottomWaitRect(), [&](CDC* dc) { PaintBottomWait(dc); });
    }
}
