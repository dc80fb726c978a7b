/*
 * Holds the board's geometry, the four panel records and the seat clock, with no window or drawing
 * code. The free functions turn a seat and the table size into rectangles and picture corners. The
 * class takes chairs from its callers, maps them to seats through ChairToSeat and the own chair,
 * and stores the values per seat, so the own chair must be set before data is loaded. Game start
 * and snapshot loading update this state and return flags for what the view must do. For drawing,
 * LayoutPanelText has to run before PlanRedFiveIcons, which reads the slots it stores.
 */
#include "seat_board_core.h"

#include <cstdio>

#include "game_state_core.h"

namespace {

constexpr int kIconAreaThickness = PANEL_THICKNESS + 6;
// The banker icon starts 5 pixels past the panel end and is 25 long, so the red-five icons begin
// after 30 and do not overlap it.
constexpr int kBankerIconRoom = 30;

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

BoardPoint CentredOn(const BoardRect& r, int w, int h)
{
    // The halves are integer divisions, so an odd size rounds down: a width of 37 moves the corner
    // left by 18.
    return {(r.left + r.right) / 2 - w / 2, (r.top + r.bottom) / 2 - h / 2};
}

}  // namespace

int PanelLength(bool small)
{
    return small ? 200 : 229;
}

// Seats 0 and 2 are the upright panels at the left and right edges, 1 and 3 the flat ones at the
// top and bottom. On a 1024 x 768 table with L = 229, sideTop is 384 - 114 - 36 = 234, so seat 0
// gets {0, 234, 27, 463}; middleLeft is 512 - 114 = 398, so seat 3 gets {398, 741, 627, 768}.
BoardRect GetPanelRect(int seat, const TableGeometry& g)
{
    const int L = PanelLength(g.Small);
    const int T = PANEL_THICKNESS;
    const int sideTop = g.Height / 2 - L / 2 - 36;
    const int middleLeft = g.Width / 2 - L / 2;
    switch (seat) {
    case 0:
        return {0, sideTop, T, sideTop + L};
    case 1:
        return {middleLeft, 0, middleLeft + L, T};
    case 2:
        return {g.Width - T, sideTop, g.Width, sideTop + L};
    case 3:
        return {middleLeft, g.Height - T, middleLeft + L, g.Height};
    default:
        return {0, 0, 0, 0};
    }
}

BoardRect GetIconArea(int seat, const TableGeometry& g, bool bankerSeat)
{
    const BoardRect p = GetPanelRect(seat, g);
    const int gap = bankerSeat ? kBankerIconRoom : 0;
    switch (seat) {
    case 0:
        return {0, p.bottom + gap, kIconAreaThickness, p.bottom + gap + ICON_RUN};
    case 2:
        return {g.Width - kIconAreaThickness, p.bottom + gap, g.Width, p.bottom + gap + ICON_RUN};
    case 1:
        return {p.right + gap, 0, p.right + gap + ICON_RUN, kIconAreaThickness};
    case 3:
        // On a small screen the run goes to the left of the panel and stops 30 short of it, which
        // leaves room for the seat's clock of width 30. The banker gap is not needed there, since
        // the banker icon stays on the right.
        if (g.Small) {
            return {p.left - 180, g.Height - PANEL_THICKNESS, p.left - 30, g.Height};
        }
        return {p.right + gap, g.Height - PANEL_THICKNESS, p.right + gap + ICON_RUN, g.Height};
    default:
        return {0, 0, 0, 0};
    }
}

BoardRect GetClockRect(int seat, const TableGeometry& g, bool bottomPhase)
{
    const BoardRect p = GetPanelRect(seat, g);
    switch (seat) {
    case 0:
        return {p.left, p.top - CLOCK_H, p.left + CLOCK_W, p.top};
    case 2:
        return {p.right - CLOCK_W, p.top - CLOCK_H, p.right, p.top};
    case 3:
        // In the bottom phase the clock stands well above the panel instead of beside it; both
        // places have the same 30 x 24 size.
        if (bottomPhase) {
            return {p.left, p.top - 157, p.left + CLOCK_W, p.top - 133};
        }
        return {p.left - CLOCK_W, p.top + 1, p.left, p.top + 25};
    case 1:
        return {p.left - CLOCK_W, p.top + 1, p.left, p.top + 25};
    default:
        return {0, 0, 0, 0};
    }
}

BoardPoint GetBankerIconPos(int seat, const TableGeometry& g)
{
    const BoardRect p = GetPanelRect(seat, g);
    switch (seat) {
    case 0:
        return {0, p.bottom + 5};
    case 1:
        return {p.right + 5, 0};
    case 2:
        return {p.right - BANKER_ICON_SIZE, p.bottom + 5};
    case 3:
        return {p.right + 5, p.bottom - BANKER_ICON_SIZE};
    default:
        return {0, 0};
    }
}

BoardPoint GetHostedMarkPos(const BoardRect& played)
{
    BoardPoint p = CentredOn(played, HOSTED_MARK_W, HOSTED_MARK_H);
    p.y -= 70;
    return p;
}

// Starts from the centre of the played area and shifts the mark toward the seat's own side of the
// table.
BoardPoint GetReadyMarkPos(int seat, const BoardRect& played)
{
    BoardPoint p = CentredOn(played, READY_MARK_W, READY_MARK_H);
    switch (seat) {
    case 0:
        p.x -= 350;
        break;
    case 1:
        p.y -= 70;
        break;
    case 2:
        p.x += 350;
        break;
    case 3:
        p.y += 130;
        break;
    default:
        break;
    }
    return p;
}

// For the side seats the offsets leave 13 pixels between mark and panel: at the left it starts at
// 40 against a panel edge of 27, at the right it ends at p.left - 50 + 37.
BoardPoint GetOfflineMarkPos(int seat, const TableGeometry& g)
{
    const BoardRect p = GetPanelRect(seat, g);
    switch (seat) {
    case 0:
        return {p.left + 40, p.top - 20};
    case 1:
        return {p.left - 20, p.top + 35};
    case 2:
        return {p.left - 50, p.top - 20};
    case 3:
        return {p.left - 70, p.top};
    default:
        return {0, 0};
    }
}

BoardPoint GetBottomWaitPos(const BoardRect& ownPlayed)
{
    BoardPoint p = CentredOn(ownPlayed, BOTTOM_WAIT_W, BOTTOM_WAIT_H);
    p.y -= 50;
    return p;
}

BoardPoint GetCallPhasePicturePos(const BoardRect& client, bool small, int screenHeight)
{
    // The small layout moves the picture 125 right, from 341 to 216 pixels off the right edge. The
    // vertical distance depends on the screen height alone, so the two adjustments are
    // independent.
    return {client.right - 341 + (small ? 125 : 0), client.bottom - (screenHeight <= 600 ? 210 : 232)};
}

void CountdownGlyphs(int seconds, int glyphs[2])
{
    char text[8];
    // The clamp guarantees exactly two digits, which the glyph lookup relies on: 120 gives 9 and
    // 9, and a count that has run below zero gives 0 and 0.
    std::snprintf(text, sizeof(text), "%02d", Clamp(seconds, 0, 99));
    glyphs[0] = text[0] - '0';
    glyphs[1] = text[1] - '0';
}

// Indexed in the order of RedFiveKind, so the table must change together with that enum. Two lost
// heart fives are kind 2, count 2: 317 + 2 - 1 = 318. A count above 3 uses the picture for 3.
int RedFiveIconResource(int kind, int count)
{
    // heart taken 314.., heart lost 317.., diamond taken 320.., diamond lost 323..
    static const int kFirst[RED_FIVE_KINDS] = {314, 320, 317, 323};
    if (kind < 0 || kind >= RED_FIVE_KINDS || count <= 0) {
        return 0;
    }
    return kFirst[kind] + Clamp(count, 1, RED_FIVE_MAX) - 1;
}

CSeatBoardCore::CSeatBoardCore()
{
    for (SeatPanel& panel : m_panels) {
        panel = SeatPanel{};
        // Zero is a real chair number, so an unoccupied panel is marked with -1.
        panel.Chair = -1;
    }
}

// Returns null for a chair that maps to no seat; the setters rely on this to ignore such a chair.
SeatPanel* CSeatBoardCore::PanelOfChair(int chair)
{
    const int seat = ChairToSeat(chair, m_ownChair);
    return seat < 0 ? nullptr : &m_panels[seat];
}

void CSeatBoardCore::LoadSeatPlayers(const SeatPlayer* players, int count)
{
    // Resets only the player's identity. Ready, banker, points, counters and the offline flag
    // stay, so players can be reloaded during a game.
    for (SeatPanel& panel : m_panels) {
        panel.UserId = 0;
        panel.Chair = -1;
        panel.RecordValue = 0;
        panel.Name.clear();
        panel.DisplayText.clear();
    }
    for (int i = 0; i < count; ++i) {
        SeatPanel* panel = PanelOfChair(players[i].Chair);
        // An entry with an unknown chair is skipped; if two entries name the same chair, the later
        // one wins.
        if (panel == nullptr) {
            continue;
        }
        panel->UserId = players[i].UserId;
        panel->Chair = players[i].Chair;
        panel->RecordValue = players[i].RecordValue;
        panel->Name = players[i].Name;
        panel->DisplayText = players[i].Name;
    }
}

// Clears the values of one game and leaves the player's identity and offline flag as they are.
void CSeatBoardCore::ClearPanels()
{
    for (SeatPanel& panel : m_panels) {
        panel.Ready = 0;
        panel.Banker = 0;
        panel.Points = 0;
        for (int& counter : panel.RedFives) {
            counter = 0;
        }
    }
}

void CSeatBoardCore::SetAllReady(int value)
{
    for (SeatPanel& panel : m_panels) {
        panel.Ready = value;
    }
}

void CSeatBoardCore::SetPoints(int chair, int value)
{
    if (SeatPanel* panel = PanelOfChair(chair)) {
        panel->Points = value;
    }
}

void CSeatBoardCore::SetBankerFlag(int chair, int value)
{
    if (SeatPanel* panel = PanelOfChair(chair)) {
        panel->Banker = value;
    }
}

void CSeatBoardCore::SetRedFives(int chair, int kind, int value)
{
    if (SeatPanel* panel = PanelOfChair(chair)) {
        // The value is kept within 0..3, but kind is used as an index unchecked, so it must be one
        // of the four RedFiveKind values that the public setters pass.
        panel->RedFives[kind] = Clamp(value, 0, RED_FIVE_MAX);
    }
}

void CSeatBoardCore::SetOffline(int chair, int value)
{
    if (SeatPanel* panel = PanelOfChair(chair)) {
        panel->Offline = value;
    }
}

int CSeatBoardCore::GetOffline(int chair) const
{
    const int seat = ChairToSeat(chair, m_ownChair);
    return seat < 0 ? 0 : m_panels[seat].Offline;
}

int CSeatBoardCore::MarkReady(int chair)
{
    const int seat = ChairToSeat(chair, m_ownChair);
    if (seat >= 0) {
        m_panels[seat].Ready = 1;
    }
    return seat;
}

// Leaves at most one banker: the other seats are cleared in the same pass, and a chair outside the
// table clears all four. SetBankerFlag, by contrast, touches a single panel.
void CSeatBoardCore::MarkBanker(int bankerChair)
{
    const int bankerSeat = ChairToSeat(bankerChair, m_ownChair);
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        m_panels[seat].Banker = seat == bankerSeat ? 1 : 0;
    }
}

const SeatPanel* CSeatBoardCore::GetPanel(int seat) const
{
    return IsValidSeat(seat) ? &m_panels[seat] : nullptr;
}

std::string CSeatBoardCore::GetSeatName(int seat) const
{
    return IsValidSeat(seat) ? m_panels[seat].Name : std::string();
}

bool CSeatBoardCore::UsesBankerBackground(int seat) const
{
    if (!IsValidSeat(seat)) {
        return false;
    }
    // Partners sit opposite each other, two seats apart; for seat 3 the partner is (3 + 2) % 4 =
    // 1.
    return m_panels[seat].Banker != 0 || m_panels[(seat + 2) % 4].Banker != 0;
}

void CSeatBoardCore::StartClock(int seat, int moveSeconds)
{
    // A bad seat leaves the current clock untouched rather than stopping it.
    if (!IsValidSeat(seat)) {
        return;
    }
    m_clockSeat = seat;
    m_clockShown = 1;
    m_secondsLeft = moveSeconds;
}

void CSeatBoardCore::ClearClock()
{
    m_secondsLeft = 0;
    m_clockSeat = -1;
    m_clockShown = 0;
    m_warningSounds = 0;
    m_trickComplete = 0;
    m_clockRunning = 0;
}

SeatStartActions CSeatBoardCore::ResetForGameStart(const CGameStateCore& state)
{
    ClearPanels();
    SetAllReady(1);
    // Has to come before the banker is handled below, because it resets the clock seat to -1.
    ClearClock();
    SeatStartActions actions = {false};
    const int bankerSeat = ChairToSeat(state.GetBanker(), m_ownChair);
    // The banker is marked at once only from the second game on, with no level change recorded and
    // a banker at the table. The clock seat is then set, but the clock is neither shown nor given
    // seconds here.
    if (state.GetGameNumber() >= 2 && state.GetLastLevelChange() == 0 && bankerSeat >= 0) {
        m_panels[bankerSeat].Banker = 1;
        m_clockSeat = bankerSeat;
        actions.StartViewClock = true;
    }
    return actions;
}

SeatLoadActions CSeatBoardCore::LoadFromGameState(const CGameStateCore& state)
{
    const TableSnapshotInfo& s = state.GetSnapshot();
    for (int chair = 0; chair < CHAIR_COUNT; ++chair) {
        SetPoints(chair, s.PointsWon[chair]);
        SetHeartFivesTaken(chair, s.HeartFivesTaken[chair]);
        SetDiamondFivesTaken(chair, s.DiamondFivesTaken[chair]);
        SetHeartFivesLost(chair, s.HeartFivesLost[chair]);
        SetDiamondFivesLost(chair, s.DiamondFivesLost[chair]);
        // Old banker flags are dropped for all chairs first, so a rebuild cannot leave two bankers
        // once the current one is marked below.
        SetBankerFlag(chair, 0);
    }
    SetAllReady(1);
    SeatLoadActions actions = {false, false, false};
    if (state.IsIdle()) {
        return actions;
    }
    if (state.IsBottomPhase()) {
        // The wait picture is for the others at the table; the banker's own view does not ask for
        // it.
        actions.ShowBottomWait = state.GetBanker() != m_ownChair;
    } else if (state.IsCallingPhase()) {
        actions.BankerMarked = state.GetGameNumber() != 1 && state.GetLastLevelChange() == 0;
    } else {
        const int seat = ChairToSeat(state.GetCurrentChair(), m_ownChair);
        StartClock(seat, state.GetMoveSeconds());
        // StartClock ignores an invalid seat, so the running and warning flags are set from the
        // same test and stay off when no seat has the turn.
        m_clockRunning = seat >= 0 ? 1 : 0;
        m_warningSounds = seat >= 0 ? 1 : 0;
        m_trickComplete = state.IsTrickEmpty() ? 1 : 0;
        actions.StartViewClock = true;
        actions.BankerMarked = true;
    }
    if (actions.BankerMarked) {
        SetBankerFlag(state.GetBanker(), 1);
    }
    return actions;
}

// Texts of seats 0 and 2 run along the upright panels, so there a text's height sets x and its
// width sets y. Seat 0 reads downward and seat 2 upward, which is why their origins lie at
// opposite ends of the text. The name is centred on the panel, then moved half the points' width
// away from the points.
void CSeatBoardCore::LayoutPanelText(int seat, const TableGeometry& g, const PanelTextSizes& z)
{
    if (!IsValidSeat(seat)) {
        return;
    }
    SeatPanel& panel = m_panels[seat];
    const BoardRect R = GetPanelRect(seat, g);
    const BoardRect A = IconAreaOf(seat, g);
    const int L = PanelLength(g.Small);
    const int W = g.Width;
    const int H = g.Height;
    int slots = 0;
    for (int counter : panel.RedFives) {
        slots += counter;
    }
    // IconPos holds four entries, hence the cap. The slots are the sum of the counters, not the
    // number of icons: two heart fives taken and one diamond five lost give 3 slots, of which two
    // are used, one picture for each kind.
    panel.IconSlots = slots > 4 ? 4 : slots;
    for (int i = 0; i < panel.IconSlots; ++i) {
        switch (seat) {
        case 0:
            panel.IconPos[i] = {2, A.top + 30 * i};
            break;
        case 1:
            panel.IconPos[i] = {A.left + 30 * i + 2, -1};
            break;
        case 2:
            panel.IconPos[i] = {A.right - 31, A.top + 30 * i};
            break;
        default:
            // On a small screen the icons step leftward from the panel, starting at R.left - 59,
            // then R.left - 89; otherwise they step rightward through the icon area.
            panel.IconPos[i] =
                g.Small ? BoardPoint{R.left - 30 * (i + 2) + 1, A.top - 3} : BoardPoint{A.left + 30 * i + 2, A.top - 3};
            break;
        }
    }
    switch (seat) {
    case 0:
        panel.NamePos = {(27 + z.NameH) / 2, R.bottom - L / 2 - z.NameW / 2 - z.PointsW / 2};
        panel.PointsPos = {(27 + z.PointsH) / 2, R.bottom - z.LabelW - z.PointsW - 4};
        panel.LabelPos = {(27 + z.LabelH) / 2, R.bottom - z.LabelW - 2};
        break;
    case 1:
        // The name goes right by half the points' width because the points stand at the left end.
        // With a text height of 15, y is (27 - 15) / 2 = 6, centred in the panel's thickness.
        panel.NamePos = {(W - z.NameW) / 2 + z.PointsW / 2, (27 - z.NameH) / 2};
        panel.PointsPos = {R.left + 4, (27 - z.PointsH) / 2};
        panel.LabelPos = {R.left + z.PointsW + 6, (27 - z.LabelH) / 2};
        break;
    case 2:
        panel.NamePos = {W - (27 + z.NameH) / 2, R.bottom - L / 2 + z.NameW / 2 - z.PointsW / 2};
        panel.PointsPos = {W - (27 + z.PointsH) / 2, R.bottom - 2};
        panel.LabelPos = {W - (27 + z.LabelH) / 2, R.bottom - z.PointsW - 4};
        break;
    default:
        panel.NamePos = {(W - z.NameW) / 2 + z.PointsW / 2, H - (27 + z.NameH) / 2};
        panel.PointsPos = {R.left + 4, H - (27 + z.PointsH) / 2};
        panel.LabelPos = {R.left + z.PointsW + 6, H - (27 + z.LabelH) / 2};
        break;
    }
}

BoardRect CSeatBoardCore::IconAreaOf(int seat, const TableGeometry& g) const
{
    // The seat is tested before the panel is read; for a bad seat GetIconArea returns an empty
    // rectangle.
    return GetIconArea(seat, g, IsValidSeat(seat) && m_panels[seat].Banker != 0);
}

std::vector<PanelIcon> CSeatBoardCore::PlanRedFiveIcons(int seat) const
{
    std::vector<PanelIcon> icons;
    if (!IsValidSeat(seat)) {
        return icons;
    }
    const SeatPanel& panel = m_panels[seat];
    for (int kind = 0; kind < RED_FIVE_KINDS; ++kind) {
        const int resource = RedFiveIconResource(kind, panel.RedFives[kind]);
        const int slot = static_cast<int>(icons.size());
        // Kinds with a zero counter take no slot, so the icons close up without gaps. The slot
        // limit comes from the last layout: counters raised since then show no extra icon until
        // the panel is laid out again.
        if (resource != 0 && slot < panel.IconSlots) {
            icons.push_back({resource, panel.IconPos[slot].x, panel.IconPos[slot].y});
        }
    }
    return icons;
}
