// A whole hand played by the real client (kobu_hand.sh): CKobuApp with its
// frame, table view and connection, started by the stand-in hall against
// the stand-in server with three automatic chairs. A thread timer drives
// the table only through the messages a user's actions send: WM_COMMAND of
// the table's buttons and mouse messages at the cards' rectangles.
//   YAT_HAND_MODE=hosted   ready, hosting on; the client plays by itself
//   YAT_HAND_MODE=buttons  ready, a call, the bury of six clicked cards when
//                          banker, every play clicked (an illegal selection
//                          tried first when following: it must not be sent)
//   YAT_HAND_MODE=resync   hosted against a server that never answers a
//                          play: the table is fetched again and restored
//   YAT_HAND_MODE=expire   ready, then nothing: the client's own clock runs
//                          out on its turns (its own play, hosting on)
//   YAT_HAND_MODE=table    as buttons, its first lead a throw of a whole
//                          suit (the server corrects it); a second hand whose
//                          refused play and re-fetch restart the client; the
//                          new copy comes back through the hall, rejoins and
//                          plays the hand out
// The first two and expire close the result dialog, press ready for the next
// hand and close; table closes after the second hand.
// Every step goes to YAT_FRAME_OUT; the script checks it against the
// server's log.
#include "frame_run_support.h"
#include "game_records.h"
#include "kobu_app.h"
#include "main_frame.h"
#include "score_board.h"
#include "rule_table.h"
#include "seat_map.h"
#include "table_view.h"
#include "yat_wincapture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kPollMs = 100;
constexpr int kResultButton = 1074;

// The cards shown in a seat's played area, sorted.
std::vector<int> PlayedCodes(CCardBoard& cards, int seat)
{
    std::vector<int> codes;
    for (int k = 0; k < HAND_PLACES; ++k) {
        const CardSprite* place = cards.GetPlayedPlace(seat, k);
        if (place && place->Present) {
            codes.push_back(place->Code);
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// The current trick on the board by chair, " C:c,c" for each chair with
// cards shown, cards in order: the form the script makes of the server's
// "trick" log line.
std::string TrickByChair(CCardBoard& cards, int myChair)
{
    std::string line;
    for (int chair = 0; chair < 4; ++chair) {
        const std::vector<int> codes = PlayedCodes(cards, ChairToSeat(chair, myChair));
        if (codes.empty()) {
            continue;
        }
        line += " " + std::to_string(chair) + ":";
        for (size_t i = 0; i < codes.size(); ++i) {
            line += (i ? "," : "") + std::to_string(codes[i]);
        }
    }
    return line;
}

class CHandKobuApp : public CKobuApp {
public:
    BOOL InitInstance() override;
    void PlayGameSound(UINT soundId, DWORD flags) override
    {
        Note("sound %u", soundId);
        CKobuApp::PlayGameSound(soundId, flags);
    }
    void Poll();

private:
    CTableView* Table();
    void Command(UINT id);
    // A mouse message at the visible part of my card in slot.
    bool ClickCard(UINT message, int slot);
    bool SelectSlots(const int* codes);
    void PlayTurn();
    // My first lead in the table run: every card of my longest plain suit.
    bool TryThrow();
    // My hand, the played cards by seat, the seats' points and the score
    // board's first hand, as one line.
    std::string TableState();
    // The score board against the card board's captured cards and the hand.
    void NoteScoreBoard(CMainFrame* frame);
    void Step(int next)
    {
        m_step = next;
        m_stepStart = ::GetTickCount();
    }
    DWORD Elapsed() const { return ::GetTickCount() - m_stepStart; }

    bool m_buttons = false;
    bool m_resync = false;
    bool m_expire = false;
    bool m_table = false;  // table mode: clicks like buttons, a throw, the restart
    bool m_throwTried = false;
    int m_hands = 0;          // results seen
    int m_lastOwnCount = -1;  // expire: my hand's size when last noted
    std::string m_lastState;
    int m_step = 0;
    DWORD m_stepStart = 0;
    int m_plays = 0;
    int m_illegalTried = 0;
    int m_lastActedCount = -1;
    bool m_playShot = false;
};

CRuleTable& g_rules = GetGameRules();
CHandKobuApp theApp;

void CALLBACK PollProc(HWND, UINT, UINT_PTR, DWORD)
{
    theApp.Poll();
}

BOOL CHandKobuApp::InitInstance()
{
    const char* mode = std::getenv("YAT_HAND_MODE");
    m_buttons = mode && std::strcmp(mode, "buttons") == 0;
    m_resync = mode && std::strcmp(mode, "resync") == 0;
    m_expire = mode && std::strcmp(mode, "expire") == 0;
    m_table = mode && std::strcmp(mode, "table") == 0;
    m_buttons = m_buttons || m_table;
    Note("command line %s", ::GetCommandLineA());
    BOOL started = CKobuApp::InitInstance();
    Note("started %d mode %s", started, mode ? mode : "hosted");
    if (started && m_pMainWnd) {
        if (CTableView* table = Table()) {
            table->GetCardBoard().SetFlightPause(1);
        }
        ::SetTimer(nullptr, 0, kPollMs, PollProc);
    }
    return started;
}

CTableView* CHandKobuApp::Table()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return frame ? frame->GetGameTableView() : nullptr;
}

void CHandKobuApp::Command(UINT id)
{
    if (CTableView* table = Table()) {
        table->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
}

bool CHandKobuApp::ClickCard(UINT message, int slot)
{
    CTableView* table = Table();
    CCardBoard& cards = table->GetCardBoard();
    BoardRect r = cards.GetCardRect(OWN_SEAT, slot);
    for (int dx = 3; dx < r.Width(); dx += 4) {
        const int x = r.left + dx;
        const int y = r.top + r.Height() / 2;
        if (cards.HitTestCardAt(x, y) == slot) {
            table->SendMessage(message, message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, MAKELPARAM(x, y));
            if (message == WM_LBUTTONDOWN) {
                table->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            }
            return true;
        }
    }
    return false;
}

bool CHandKobuApp::SelectSlots(const int* codes)
{
    CCardBoard& cards = Table()->GetCardBoard();
    for (int i = 0; i < HAND_LIST_LEN && codes[i] >= 0; ++i) {
        const int slot = cards.FindCardSlot(OWN_SEAT, codes[i]);
        if (slot < 0 || cards.IsSelected(OWN_SEAT, slot)) {
            continue;
        }
        if (!ClickCard(WM_LBUTTONDOWN, slot)) {
            return false;
        }
    }
    return true;
}

// My turn in the buttons run: the selection made by clicks, then the play
// by the right button on a selected card.
void CHandKobuApp::PlayTurn()
{
    CTableView* table = Table();
    CCardBoard& cards = table->GetCardBoard();
    CSeatBoard* seats = table->GetSeatBoard();
    const int count = cards.CountHandCards(OWN_SEAT);
    if (count == 0 || count == m_lastActedCount || seats->GetClockSeat() != OWN_SEAT || !table->IsPlayActive()) {
        return;
    }
    const bool leading = seats->GetTrickComplete() != 0;
    if (m_table && leading && !m_throwTried) {
        m_throwTried = TryThrow();
        if (m_throwTried) {
            return;
        }
    }
    if (m_table) {
        m_lastState = TableState();
    }
    // Off the cards: the selection cleared.
    table->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    const int leadCount = CountCardList(cards.GetLeadCards());
    if (!m_table && !leading && m_illegalTried < 3 && count > leadCount + 1) {
        // One card more than the lead: refused here, never sent.
        for (int slot = cards.FirstCardSlot(OWN_SEAT), n = 0; n <= leadCount && slot <= cards.LastCardSlot(OWN_SEAT);
             ++slot) {
            if (cards.GetHandPlace(OWN_SEAT, slot)->Present && ClickCard(WM_LBUTTONDOWN, slot)) {
                ++n;
            }
        }
        const BOOL legal = table->CanPlaySelection();
        const BOOL enabled = table->IsTableButtonEnabled(IDC_PLAY);
        Command(IDC_PLAY);
        Note("illegal selection %d cards legal %d play enabled %d hand after %d", cards.CountSelected(OWN_SEAT), legal,
             enabled, cards.CountHandCards(OWN_SEAT));
        ++m_illegalTried;
        table->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    }
    int wanted[HAND_LIST_LEN];
    ClearCardList(wanted);
    if (leading) {
        wanted[0] = cards.GetHandPlace(OWN_SEAT, cards.LastCardSlot(OWN_SEAT))->Code;
    } else {
        CRuleTable rules;
        cards.SelectFollowHint(wanted, rules, GetGameState());
    }
    if (!SelectSlots(wanted)) {
        Note("could not click the cards");
        return;
    }
    const int selected = cards.CountSelected(OWN_SEAT);
    const BOOL legal = table->CanPlaySelection();
    int slot = cards.FirstCardSlot(OWN_SEAT);
    while (slot <= cards.LastCardSlot(OWN_SEAT) && !cards.IsSelected(OWN_SEAT, slot)) {
        ++slot;
    }
    m_lastActedCount = count;
    ClickCard(WM_RBUTTONDOWN, slot);
    const int after = cards.CountHandCards(OWN_SEAT);
    Note("played %d cards %s legal %d hand %d -> %d", selected, leading ? "lead" : "follow", legal, count, after);
    if (after == count - selected) {
        ++m_plays;
    }
    if (m_table && IsRestartOnExit()) {
        // The play was refused and the table could not be fetched again.
        Note("restarting, last state: %s", m_lastState.c_str());
        Step(7);
    } else if (m_table && after == count) {
        // Refused, and the table came again: my turn still, to be played again.
        Note("play refused, table fetched again: hand %d clock seat %d trick%s", after, seats->GetClockSeat(),
             TrickByChair(cards, GetMyChair()).c_str());
        m_lastActedCount = -1;
    }
}

bool CHandKobuApp::TryThrow()
{
    CTableView* table = Table();
    CCardBoard& cards = table->GetCardBoard();
    CGameState& state = GetGameState();
    CRuleTable rules;
    const int t = state.GetTrumpSuit();
    const int l = state.GetLevel();
    int bySuit[5][HAND_LIST_LEN];
    int counts[5] = {};
    for (int slot = cards.FirstCardSlot(OWN_SEAT); slot <= cards.LastCardSlot(OWN_SEAT); ++slot) {
        const CardSprite* place = cards.GetHandPlace(OWN_SEAT, slot);
        if (!place || !place->Present) {
            continue;
        }
        const int suit = rules.GetPlaySuit(place->Code, t, l);
        if (suit >= 0 && suit < 4 && suit != t) {
            bySuit[suit][counts[suit]++] = place->Code;
        }
    }
    int best = -1;
    for (int suit = 0; suit < 4; ++suit) {
        if (counts[suit] >= 3 && (best < 0 || counts[suit] > counts[best])) {
            best = suit;
        }
    }
    if (best < 0) {
        return false;
    }
    int wanted[HAND_LIST_LEN];
    ClearCardList(wanted);
    for (int i = 0; i < counts[best]; ++i) {
        wanted[i] = bySuit[best][i];
    }
    table->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    if (!SelectSlots(wanted) || rules.GetLeadType(wanted, HAND_LIST_LEN, t, l) != PLAY_THROW ||
        !table->CanPlaySelection()) {
        table->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
        return false;
    }
    const int before = cards.CountHandCards(OWN_SEAT);
    Note("throw tried %d cards suit %d", counts[best], best);
    Command(IDC_PLAY);
    const int n = cards.CountPlayed(OWN_SEAT);
    std::string played;
    for (int c : PlayedCodes(cards, OWN_SEAT)) {
        played += " " + std::to_string(c);
    }
    Note("throw played %d of %d, hand %d -> %d, played area%s", n, counts[best], before, cards.CountHandCards(OWN_SEAT),
         played.c_str());
    YatSaveWindowShot(m_pMainWnd->m_hWnd, "kobu_table_corrected.png");
    m_lastActedCount = cards.CountHandCards(OWN_SEAT);
    return true;
}

std::string CHandKobuApp::TableState()
{
    CTableView* table = Table();
    CCardBoard& cards = table->GetCardBoard();
    std::string line = "hand";
    std::vector<int> codes;
    for (int slot = cards.FirstCardSlot(OWN_SEAT); slot <= cards.LastCardSlot(OWN_SEAT); ++slot) {
        const CardSprite* place = cards.GetHandPlace(OWN_SEAT, slot);
        if (place && place->Present) {
            codes.push_back(place->Code);
        }
    }
    std::sort(codes.begin(), codes.end());
    for (int c : codes) {
        line += " " + std::to_string(c);
    }
    for (int seat = 0; seat < 4; ++seat) {
        codes = PlayedCodes(cards, seat);
        line += " | played " + std::to_string(seat) + ":";
        for (int c : codes) {
            line += " " + std::to_string(c);
        }
    }
    line += " | points";
    for (int seat = 0; seat < 4; ++seat) {
        const SeatPanel* panel = table->GetSeatBoard()->GetPanel(seat);
        line += " " + std::to_string(panel ? panel->Points : -1);
    }
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView2* board = frame ? frame->GetScoreBoard() : nullptr;
    if (board && board->GetSafeHwnd()) {
        CScoreBoardCore& core = board->GetCore();
        line += " | hand 1";
        for (int c = 0; c < 4; ++c) {
            line += " " + std::to_string(core.GetHandScore(c, 1));
        }
        line += " totals";
        for (int c = 0; c < 4; ++c) {
            line += " " + std::to_string(core.GetTotal(c));
        }
        line += " column \"" + std::string(static_cast<const char*>(board->GetList().GetItemText(0, 2))) + "\"";
    }
    return line;
}

void CHandKobuApp::NoteScoreBoard(CMainFrame* frame)
{
    CTableView2* board = frame->GetScoreBoard();
    if (!board || !board->GetSafeHwnd()) {
        Note("score board missing");
        return;
    }
    CCardBoard& cards = Table()->GetCardBoard();
    const int banker = cards.PositionOfChair(GetGameState().GetBanker());
    int defenders = 0;
    for (int p = 0; p < 4; ++p) {
        if (banker >= 0 && p != banker && p != (banker + 2) % 4) {
            defenders += cards.CountPointCards(p);
        }
    }
    // The server's table may have played hands before this client came:
    // this hand is the newest column, and the only one in the totals.
    CScoreBoardCore& core = board->GetCore();
    CListCtrl& list = board->GetList();
    const int hand = GetGameState().GetGameNumber();
    char title[16];
    std::snprintf(title, sizeof(title), "第%d局", hand);
    bool columnOk = hand >= 1 && list.GetItemCount() == 5 && list.GetItemText(0, 2) == CString(title);
    int changed = 0;
    for (int c = 0; c < 4 && columnOk; ++c) {
        char expected[16];
        std::snprintf(expected, sizeof(expected), "%d", core.GetHandScore(c, hand));
        columnOk = list.GetItemText(c + 1, 2) == CString(expected) && core.GetTotal(c) == core.GetHandScore(c, hand);
        changed += core.GetHandScore(c, hand) != 0 ? 1 : 0;
    }
    Note("score board cards %d defenders %d points %d hand %d column %d scores set %d", core.CountPointCards(),
         defenders, board->GetPointsTotal(), hand, columnOk ? 1 : 0, changed);
}

void CHandKobuApp::Poll()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView* table = Table();
    if (!table) {
        return;
    }
    CCardBoard& cards = table->GetCardBoard();
    CGameState& state = GetGameState();
    switch (m_step) {
    case 0:
        if (table->IsEntered() && IsRejoined()) {
            Note("rejoined %d restored: %s", IsRejoined(), TableState().c_str());
            Note("rejoined trick%s", TrickByChair(cards, GetMyChair()).c_str());
            Note("rejoined clock seat %d running %d play phase %d start shown %d",
                 table->GetSeatBoard()->GetClockSeat(), table->GetSeatBoard()->IsClockRunning(),
                 !state.IsIdle() && !state.IsCallingPhase() && !state.IsBottomPhase(),
                 table->GetTableButton(IDC_START) && table->GetTableButton(IDC_START)->IsWindowVisible() ? 1 : 0);
            YatSaveWindowShot(frame->m_hWnd, "kobu_table_rejoin.png");
            m_hands = 1;
            m_throwTried = true;  // the first copy threw already
            Step(4);
            break;
        }
        if (table->IsEntered()) {
            CButton* start = table->GetTableButton(IDC_START);
            Note("entered start shown %d", start && start->IsWindowVisible() ? 1 : 0);
            Command(IDC_START);
            Note("start pressed, start shown %d", start && start->IsWindowVisible() ? 1 : 0);
            Step(1);
        }
        break;
    case 1:
        if (table->IsDealAndCall()) {
            Note("game start");
            if (!m_buttons && !m_expire) {
                Command(IDC_HOST_ON);
                Note("hosted %d", table->IsHosted());
            }
            Step(2);
        }
        break;
    case 2:
        if (cards.GetCardsDealt() >= 100 && !m_playShot) {
            YatSaveWindowShot(frame->m_hWnd, m_buttons ? "kobu_hand_buttons_deal.png" : "kobu_hand_deal.png");
            m_playShot = true;
        }
        if (!cards.IsDealing() && state.GetDealFinished()) {
            m_playShot = false;
            if (m_buttons && m_hands == 0) {
                for (int suit = 0; suit < 4; ++suit) {
                    const UINT id = CallButtonForSuit(suit);
                    if (table->IsTableButtonEnabled(id)) {
                        Command(id);
                        Note("called suit %d caller %d me %d", suit, state.GetLastCaller(), GetMyChair());
                        break;
                    }
                }
            }
            Step(3);
        }
        break;
    case 3:
        if (m_buttons && cards.CountHandCards(OWN_SEAT) == HAND_LIST_LEN && !cards.IsDealing()) {
            // The bury: the six last cards of my sorted hand, clicked.
            int clicked = 0;
            for (int slot = cards.LastCardSlot(OWN_SEAT); slot >= 0 && clicked < 6; --slot) {
                if (cards.GetHandPlace(OWN_SEAT, slot)->Present && ClickCard(WM_LBUTTONDOWN, slot)) {
                    ++clicked;
                }
            }
            Note("bury selected %d enabled %d", cards.CountSelected(OWN_SEAT), table->IsTableButtonEnabled(IDC_BURY));
            Command(IDC_BURY);
            Note("bury sent hand %d", cards.CountHandCards(OWN_SEAT));
        }
        if (m_expire && cards.CountHandCards(OWN_SEAT) == HAND_LIST_LEN && m_lastOwnCount < 0) {
            m_lastOwnCount = HAND_LIST_LEN;  // I bury: the expiry's bury is my first move
        }
        if (!state.IsIdle() && !state.IsCallingPhase() && !state.IsBottomPhase()) {
            Note("play phase banker %d me %d", state.GetBanker(), GetMyChair());
            Step(4);
        }
        break;
    case 4:
        if (m_resync) {
            // The unanswered play timed out; the table came again.
            if (cards.CountHandCards(OWN_SEAT) == 38 && !cards.IsDealing()) {
                CButton* hostOff = table->GetTableButton(IDC_HOST_OFF);
                Note("restored hand %d play phase %d clock seat %d hosted %d host off shown %d",
                     cards.CountHandCards(OWN_SEAT),
                     !state.IsIdle() && !state.IsCallingPhase() && !state.IsBottomPhase(),
                     table->GetSeatBoard()->GetClockSeat(), table->IsHosted(),
                     hostOff && hostOff->IsWindowVisible() ? 1 : 0);
                Note("restored trick%s", TrickByChair(cards, GetMyChair()).c_str());
                YatSaveWindowShot(frame->m_hWnd, "kobu_hand_resync.png");
                Step(6);
            }
            break;
        }
        if (m_buttons) {
            PlayTurn();
            if (m_step == 7) {
                break;
            }
        }
        if (m_expire && cards.CountHandCards(OWN_SEAT) != m_lastOwnCount) {
            if (m_lastOwnCount >= 0) {
                Note("own move hand %d -> %d hosted %d", m_lastOwnCount, cards.CountHandCards(OWN_SEAT),
                     table->IsHosted());
            }
            m_lastOwnCount = cards.CountHandCards(OWN_SEAT);
        }
        if (!m_playShot && cards.CountHandCards(OWN_SEAT) <= 30) {
            YatSaveWindowShot(frame->m_hWnd, m_buttons ? "kobu_hand_buttons_play.png" : "kobu_hand_play.png");
            m_playShot = true;
        }
        if (HWND box = YatFindThreadWindow("#32770")) {
            if (::IsWindowVisible(box) && ::GetDlgItem(box, kResultButton)) {
                Note("result shown hand %d showing %d", cards.CountHandCards(OWN_SEAT), table->IsResultShowing());
                NoteScoreBoard(frame);
                YatSaveWindowShot(frame->m_hWnd,
                                  m_buttons ? "kobu_hand_buttons_result_table.png" : "kobu_hand_result_table.png");
                YatSaveWindowShot(box, m_buttons ? "kobu_hand_buttons_result.png" : "kobu_hand_result.png");
                ::SendMessageA(::GetDlgItem(box, kResultButton), BM_CLICK, 0, 0);
                Step(5);
            }
        }
        break;
    case 5:
        if (!YatFindThreadWindow("#32770") || Elapsed() > 3000) {
            CButton* start = table->GetTableButton(IDC_START);
            Note("result closed plays %d start shown %d idle %d", m_plays, start && start->IsWindowVisible() ? 1 : 0,
                 state.IsIdle());
            ++m_hands;
            if (m_table && m_hands >= 2) {
                Step(6);
                break;
            }
            Command(IDC_START);
            Note("ready again, start shown %d", start && start->IsWindowVisible() ? 1 : 0);
            if (m_table) {
                m_lastActedCount = -1;
                m_playShot = false;
                Step(1);
                break;
            }
            Step(6);
        }
        break;
    case 6:
        if (Elapsed() > 1000) {
            Note("closing");
            frame->PostMessage(WM_CLOSE);
            Step(7);
        }
        break;
    case 7:
        if (HWND box = YatFindThreadWindow("#32770")) {
            if (::IsWindowVisible(box)) {
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                Step(8);
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace
