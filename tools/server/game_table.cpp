// The table: the hand's course through the rules engine, the game's
// requests, automatic seats and time-outs.
#include "game_server.h"

#include "game_result.h"
#include "records.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// The engine's game-start record carries the bottom for every chair, and its
// snapshot for the banker's chair whatever the phase; the server sends them
// with the bottom cards unknown (-1) where the receiver may not know them.
template <class Record> void HideBottom(kobu_proto::CBody& body)
{
    // The record is copied out and back with memcpy, so the byte buffer is never read through a
    // struct pointer. The body must hold at least sizeof(Record) bytes, which both callers ensure
    // by allocating it with that size.
    Record info;
    memcpy(&info, body.Data(), sizeof info);
    for (int32_t& card : info.Bottom) {
        card = -1;
    }
    memcpy(body.Data(), &info, sizeof info);
}
}  // namespace

using namespace kobu_proto;

namespace {

// Half of the maximum, so a delay can still be added without overflowing, while NowMs() >= NEVER
// stays false in OnTick.
constexpr int64_t NEVER = INT64_MAX / 2;

// A 64-entry card list with the given cards in front.
void MakeList(const int* cards, int n, int* list)
{
    // With n = 2, entries 0 and 1 hold the cards and the rest become NO_CARD. Cards past
    // PLAY_LIST_LEN would be dropped.
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        list[i] = i < n ? cards[i] : NO_CARD;
    }
}

// Counts by validity, not by position, so gaps in the list do no harm and an all-padding list
// gives 0.
int CountCards(const int* list, int n)
{
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (IsValidCardCode(list[i])) {
            ++k;
        }
    }
    return k;
}

// Every code valid and none twice.
bool ValidDistinct(const int* cards, int n)
{
    // Indexed by card code. The validity test stands first in the condition, so only an accepted
    // code is ever used as an index.
    bool seen[CARD_CODE_MAX + 1] = {};
    for (int i = 0; i < n; ++i) {
        if (!IsValidCardCode(cards[i]) || seen[cards[i]]) {
            return false;
        }
        seen[cards[i]] = true;
    }
    return true;
}

// The valid codes of a -1-padded list, in order.
std::vector<int> ValidCards(const int* list, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        if (IsValidCardCode(list[i])) {
            out.push_back(list[i]);
        }
    }
    return out;
}

// A play as the others are told it (CardsPlayedInfo).
kobu_proto::CBody PlayNotice(int chair, int next, int complete, int cardsLeft, int type, int playsInTrick,
                             const std::vector<int>& cards)
{
    using namespace kobu_proto;
    const int n = static_cast<int>(cards.size());
    // The body grows with the play, four bytes a card: three cards make the header plus 12 bytes.
    CBody b(CARDS_PLAYED_HEADER + 4 * n);
    b.Set(off::CpChair, chair);
    b.Set(off::CpNextChair, next);
    b.Set(off::CpTrickComplete, complete);
    b.Set(off::CpCardsLeft, cardsLeft);
    b.Set(off::CpPlayType, type);
    b.Set(off::CpPlaysInTrick, playsInTrick);
    b.Set(off::CpCount, n);
    b.SetInts(off::CpCards, cards.data(), n);
    return b;
}

// The same cards in any order (cards distinct).
bool SameCards(const int* cards, int n, const std::vector<int>& other)
{
    // Equal sizes and distinct cards make a one-way search enough. With duplicates it would fail:
    // {5,5} against {5,6} would match, so callers run ValidDistinct on the cards first.
    if (n != static_cast<int>(other.size())) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (std::find(other.begin(), other.end(), cards[i]) == other.end()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The rules are constants from kobu_config. Only the move, call and bottom seconds and nAutoHost
// come from the settings.
CServerTable::CServerTable(const CServerSettings& s)
    : CRuleTable(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, kobu_config::ChairCount,
                 kobu_config::RuleFlags, kobu_config::Option6, kobu_config::MaxChairCounter, kobu_config::CardCount,
                 kobu_config::DeckCount, kobu_config::MaxHandCards, kobu_config::BottomCards, kobu_config::FaceSlots,
                 kobu_config::FaceStride, kobu_config::Param14, kobu_config::TractorLengths, s.nMoveSeconds,
                 s.nAutoHost, kobu_config::StartValue88, kobu_config::BidEndValue, kobu_config::BidMin,
                 kobu_config::BidDefault, s.nCallSeconds, s.nBottomSeconds, kobu_config::PointsPerLevel,
                 kobu_config::DefenderWinPoints, kobu_config::LowestLevel, kobu_config::HighestLevel),
      FixedDeck(s.FixedDeck)
{
    // A separate flag marks a seed as given, so every value of nSeed, zero included, can be used
    // as one.
    if (s.bSeedSet) {
        SetRandomSeed(s.nSeed);
    }
}

int CServerTable::Shuffle()
{
    if (FixedDeck.empty()) {
        return CRuleTable::Shuffle();
    }
    // What the previous deal left has to go first, because this path skips the engine's own
    // Shuffle.
    DealList.clear();
    memset(HandCounts, 0, sizeof HandCounts);
    BuildDeckFrom(FixedDeck);
    return 1;
}

// ---- records ----

CBody CGameServer::Snapshot(int chair, bool noHand)
{
    CBody snap(static_cast<int>(sizeof(TableSnapshotInfo)));
    m_table->FillTableData(snap.Data(), snap.Size(), chair, noHand ? 1 : 0);
    // Lookers-on never see the bottom; the banker's chair not before the
    // calls are over (until then it holds the undealt cards).
    if (noHand || InPhase(TABLE_CALLING)) {
        HideBottom<TableSnapshotInfo>(snap);
    }
    return snap;
}

// With --log: the current trick of a snapshot the server hands out, as
// "trick conn=N current=C P:c,c Q:c" (chair: its cards, in the trick's order).
void CGameServer::LogSnapshotTrick(const Connection& c, const CBody& snap) const
{
    // The size test protects the memcpy below from reading past a body too short to hold the whole
    // record.
    if (!m_settings.bLog || snap.Size() < static_cast<int>(sizeof(TableSnapshotInfo))) {
        return;
    }
    TableSnapshotInfo s;
    memcpy(&s, snap.Data(), sizeof s);
    std::string line = "trick conn=" + std::to_string(c.nId) + " current=" + std::to_string(s.nCurrentChair);
    // The count comes from the record, so it is capped at the four plays a trick can have before
    // it indexes the arrays.
    for (int i = 0; i < s.nPlaysInTrick && i < 4; ++i) {
        line += " " + std::to_string(s.PlayChair[i]) + ":";
        const char* sep = "";
        for (int card : s.PlayCards[i]) {
            if (IsValidCardCode(card)) {
                line += sep + std::to_string(card);
                // The separator is empty until a card has been written, which gives "2:10,11"
                // without a leading comma.
                sep = ",";
            }
        }
    }
    printf("%s\n", line.c_str());
    fflush(stdout);
}

bool CGameServer::InPhase(DWORD bit) const
{
    // Without a running hand no phase counts, whatever flags the engine still carries. Handlers
    // and automatic moves rely on this to do nothing between hands.
    return m_running && (m_table->dwTableFlags & bit) != 0;
}

bool CGameServer::IsAutomatic(int chair) const
{
    // Covers both a chair nobody took and one whose player dropped. A chair outside 0 to 3 is not
    // automatic.
    return chair >= 0 && chair < 4 && m_seats[chair].nConn == 0;
}

// ---- start and end of a hand ----

void CGameServer::TryStartHand()
{
    if (m_running) {
        return;
    }
    // Empty chairs do not hold up the start, but one connected chair that is not ready does. Two
    // ready players with two empty chairs start a hand; a table with nobody connected never does.
    int connected = 0;
    for (const Seat& seat : m_seats) {
        if (!seat.nConn) {
            continue;
        }
        ++connected;
        if (!seat.bReady) {
            return;
        }
    }
    if (connected) {
        StartHand();
    }
}

void CGameServer::StartHand()
{
    for (int chair = 0; chair < 4; ++chair) {
        CRulePlayer* old = m_table->ChairPlayerOf(chair);
        int user = m_seats[chair].nUserId ? m_seats[chair].nUserId : -1 - chair;
        // The engine's player object outlives a hand. If the chair now belongs to somebody else,
        // the old one must go first, or the test below would find the chair taken and leave the
        // wrong user in it.
        if (old && old->nUserId != user) {
            m_table->RemoveUser(old->nUserId, chair);
        }
        if (!m_table->ChairPlayerOf(chair)) {
            CRulePlayer* p = new CRulePlayer;
            p->nUserId = user;
            m_table->SeatPlayer(chair, p);
        }
    }
    int failed = -1;
    int r = m_table->StartGame(&failed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, INT_MIN, INT_MAX, INT_MAX, INT_MAX);
    // A refusal returns before any server state changes: m_running stays false and the seats keep
    // their ready marks.
    if (r != START_OK) {
        if (m_settings.bLog) {
            printf("table refused to start: %d (chair %d)\n", r, failed);
        }
        return;
    }
    // Must be set before the passes below, since Pass checks InPhase, which is false while no hand
    // is running.
    m_running = true;
    m_resultDone = false;
    m_phaseStart = NowMs();
    StartTurnClock();
    for (Seat& seat : m_seats) {
        seat.bReady = false;
        seat.bPassed = false;
        seat.bQuitAsked = false;
        seat.nQuitAgree = 0;
    }
    for (auto& entry : m_conns) {
        Connection& c = *entry.second;
        if (!c.bEntered || c.bLeft) {
            continue;
        }
        // Permission to see a hand lasts for one hand; a looker-on has to ask again in the next.
        c.bLookAllowed = false;
        // Built anew for each connection, because the engine fills the record for the receiver's
        // chair and for whether it is a looker-on.
        CBody start(static_cast<int>(sizeof(GameStartInfo)));
        m_table->FillGameStart(start.Data(), start.Size(), c.nChair, c.bLooker ? 1 : 0);
        HideBottom<GameStartInfo>(start);
        Notify(c, NTF_GAME_START, start);
    }
    // Automatic seats pass at once.
    for (int chair = 0; chair < 4; ++chair) {
        // Done after the loop above, so each client has its start notice before anything that
        // follows from these passes.
        if (IsAutomatic(chair)) {
            Pass(chair);
        }
    }
    AfterCall();
}

void CGameServer::ClearHand()
{
    m_running = false;
    for (Seat& seat : m_seats) {
        seat.bReady = false;
        seat.bPassed = false;
        seat.bQuitAsked = false;
        seat.nQuitAgree = 0;
        seat.Correction.clear();
        if (seat.bOffline) {
            seat = Seat();  // a player who never came back
        }
    }
}

// A hand that cannot go on (a player left): the table goes back to idle.
// Levels, banker and history stay; the cards of the hand are dropped.
void CGameServer::AbortHand()
{
    m_table->Reset(0);
    ClearHand();
}

void CGameServer::FinishHand()
{
    if (m_resultDone) {
        return;  // one result per hand
    }
    m_resultDone = true;
    GameResultInfo result;
    // Zeroed first so that a field the engine leaves alone goes out as 0 and not as stack
    // contents.
    memset(&result, 0, sizeof result);
    m_table->FillResult(&result, 0, 0);
    CBody body(reinterpret_cast<const uint8_t*>(&result), static_cast<int>(sizeof result));
    NotifyAll(NTF_GAME_RESULT, body);
    if (m_settings.bLog) {
        const GameResultInfo& r = result;
        printf(
            "result game=%d banker=%d defenders=%d bottom=%d bottom-times=%d kept=%d next-banker=%d levels=%d,%d,%d,%d "
            "score=%d,%d,%d,%d\n",
            r.nGameNumber, r.nBanker, r.nDefenderPoints, r.nBottomPoints, r.nBottomMultiplier, r.nBankerKept,
            r.nNextBanker, r.LevelsAfter[0], r.LevelsAfter[1], r.LevelsAfter[2], r.LevelsAfter[3], r.ScoreChange[0],
            r.ScoreChange[1], r.ScoreChange[2], r.ScoreChange[3]);
        fflush(stdout);
    }
    // The result is filled, sent and logged while the hand still stands; only then does the engine
    // end the game with that same record. ClearHand comes last, as it may empty the seats of
    // dropped players.
    m_table->EndGame(&result, 0);
    ClearHand();
}

// ---- calls ----

int CGameServer::Pass(int chair)
{
    if (!InPhase(TABLE_CALLING) || chair < 0 || chair >= 4) {
        return 0;
    }
    // A pass is a call with zero copies, so it takes the same way through the engine as a real
    // call.
    return CallFor(chair, 0, 0);
}

int CGameServer::CallFor(int chair, int card, int copies)
{
    CBody req(CALL_TRUMP_SIZE);
    req.Set(off::Chair, chair);
    if (copies > 0) {
        req.Set(off::CallCard, card);
        req.Set(off::CallSuit, GetCardSuit(card));
        req.Set(off::CallRank, GetCardRank(card));
        req.Set(off::CallCopies, copies);
    }
    // The engine has the last word. If it refuses, no seat flag, clock or notice changes.
    if (!m_table->CallTrump(req.Data())) {
        return 0;
    }
    // A pass is only noted on the seat: no notice goes out and the call window is not extended.
    if (copies == 0) {
        m_seats[chair].bPassed = true;
        return 1;
    }
    CBody state(CALL_STATE_SIZE);
    state.Set(off::CsCaller, chair);
    state.Set(off::CsCallCard, card);
    state.Set(off::CsShown, copies);
    state.Set(off::CsRestartClock, 1);
    NotifyAll(NTF_CALL_STATE, state, m_seats[chair].nConn);  // the caller shows its call from the reply
    // NextDeadline adds nDealMs to m_phaseStart, but the cards are already dealt here, so it is
    // taken off beforehand. With nDealMs 3000 and 10 call seconds, the deadline is 10 seconds plus
    // grace from now, not 13.
    m_phaseStart = NowMs() - m_settings.nDealMs;             // the call window starts again
    return 1;
}

// Once every chair has passed, the engine fixes the trump and the banker
// takes the bottom.
void CGameServer::AfterCall()
{
    // May be called after any pass or call: until DecideTrump returns 1 nothing happens, and once
    // the calling phase is over the engine is not asked again.
    if (!InPhase(TABLE_CALLING) || m_table->DecideTrump() != 1) {
        return;
    }
    StartTurnClock();
    const int banker = m_table->nBanker;
    const int caller = m_table->nLastCaller;
    // Stands in when nobody called: the card of the trump suit at the current level. Suit 2 at
    // level 5 gives 2 * CARDS_PER_SUIT_BLOCK + 4.
    int callCard = m_table->nTrumpSuit * CARDS_PER_SUIT_BLOCK + m_table->nLevel - 1;
    if (caller >= 0 && caller < 4) {
        callCard = m_table->Calls[caller].nCard;
    }
    for (auto& entry : m_conns) {
        Connection& c = *entry.second;
        if (!c.bEntered || c.bLeft) {
            continue;
        }
        CBody td(TRUMP_DECIDED_SIZE);
        td.Set(off::TdBanker, banker);
        // A negative caller means nobody called, and the banker is named in its place.
        td.Set(off::TdCaller, caller >= 0 ? caller : banker);
        td.Set(off::TdCallCard, callCard);
        td.Set(off::TdTrumpSuit, m_table->nTrumpSuit);
        td.Set(off::TdShown, m_table->nDecidingCallCount);
        // Only the banker's own player learns the bottom cards. A looker-on has the watched chair
        // in nChair, so the chair number alone would let him see them too.
        const bool own = !c.bLooker && c.nChair == banker;
        for (int i = 0; i < 6; ++i) {
            td.Set(off::TdBottom + 4 * i, own ? m_table->Bottom[i] : NO_CARD);
        }
        Notify(c, NTF_TRUMP_DECIDED, td);
    }
    // The banker's hand has just grown by the bottom, so permitted lookers-on need it again.
    SendLookCards(banker);
}

int CGameServer::OnCallTrump(Connection& c, const CBody& b, Reply&)
{
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b) || !InPhase(TABLE_CALLING)) {
        return RC_FAILED;
    }
    const int copies = b.Get(off::CallCopies);
    int r = 0;
    if (copies == 0) {
        r = Pass(c.nChair);
    } else {
        const int card = b.Get(off::CallCard);
        // Checked before the card is used in any lookup. The count can be at most the number of
        // decks, since no card exists more often than that.
        if (copies < 0 || copies > m_table->nDeckCount || !IsValidCardCode(card)) {
            return RC_FAILED;
        }
        // The chair must show cards it holds: that many copies of the card.
        int same[3];
        // Each copy of a card has its own code, so the claim is checked by counting how many of
        // those codes the chair holds. Claiming 2 copies with one in hand is refused.
        int n = GetCardCopies(card, same);
        int held = 0;
        for (int i = 0; i < n; ++i) {
            if (m_table->IsHeldBy(c.nChair, same[i])) {
                ++held;
            }
        }
        // Besides holding the cards, the caller must show either a joker or a card of the current
        // level's rank.
        if (held < copies || (GetCardSuit(card) != SUIT_JOKER && GetCardRank(card) != m_table->nLevel)) {
            return RC_FAILED;
        }
        r = CallFor(c.nChair, card, copies);
    }
    if (!r) {
        return RC_FAILED;
    }
    // This call may have been the last one needed, so the trump can be settled before the reply is
    // returned.
    AfterCall();
    return RC_OK;
}

// ---- the bottom ----

int CGameServer::BuryFor(int chair, const int* cards)
{
    // Shared by the player's request and AutoBury, so phase, banker and card checks live here and
    // hold for both.
    if (!InPhase(TABLE_BURYING) || chair != m_table->nBanker) {
        return 0;
    }
    // Distinctness matters as much as holding: one held card named six times would pass HoldsAll
    // alone.
    if (!ValidDistinct(cards, 6) || !m_table->HoldsAll(chair, cards, 6)) {
        return 0;
    }
    CBody req(BURY_BOTTOM_SIZE);
    req.Set(off::Chair, chair);
    for (int i = 0; i < BOTTOM_LIST_LEN; ++i) {
        req.Set(off::BuryCards + 4 * i, i < 6 ? cards[i] : NO_CARD);
    }
    if (!m_table->BuryAndStartPlay(req.Data())) {
        return 0;
    }
    // The phase changes from burying to playing, and the first lead gets its full time.
    StartTurnClock();
    for (auto& entry : m_conns) {
        Connection& c = *entry.second;
        if (!c.bEntered || c.bLeft) {
            continue;
        }
        CBody bc(BOTTOM_CARDS_SIZE);
        // As with the trump notice, everybody learns that the bottom is buried, but only the
        // banker's player sees which cards.
        const bool own = !c.bLooker && c.nChair == chair;
        for (int i = 0; i < 6; ++i) {
            bc.Set(off::BcBottom + 4 * i, own ? cards[i] : NO_CARD);
        }
        Notify(c, NTF_BOTTOM_CARDS, bc);
    }
    SendLookCards(chair);
    return 1;
}

// The six lowest cards of the hand in the engine's order.
void CGameServer::AutoBury(int chair)
{
    int hand[PLAY_LIST_LEN];
    m_table->GetHandCards(chair, hand, PLAY_LIST_LEN);
    int bury[6];
    for (int k = 0; k < 6; ++k) {
        bury[k] = m_table->GetLowestCard(hand, PLAY_LIST_LEN, 0, m_table->nTrumpSuit, m_table->nLevel);
        for (int& card : hand) {
            // The chosen card is blanked so that the next round finds the next lowest. Otherwise
            // the same card would come up six times and BuryFor would refuse the list.
            if (card == bury[k]) {
                card = NO_CARD;
            }
        }
    }
    BuryFor(chair, bury);
}

int CGameServer::OnBuryBottom(Connection& c, const CBody& b, Reply&)
{
    // Only the sender is checked here; phase, banker and cards are left to BuryFor.
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    int cards[6];
    for (int i = 0; i < 6; ++i) {
        cards[i] = b.Get(off::BuryCards + 4 * i);
    }
    return BuryFor(c.nChair, cards) ? RC_OK : RC_FAILED;
}

// ---- plays ----

void CGameServer::ApplyPlay(int chair, const int* list, int exceptConn, int* next, int* trickComplete)
{
    CServerTable& t = *m_table;
    // Any accepted play settles an open correction, including one made automatically for the
    // chair. Left in place, it would block the chair's next play.
    m_seats[chair].Correction.clear();
    const int type = t.GetPlayType(list, PLAY_LIST_LEN, t.nTrumpSuit, t.nLevel);
    // Read before RecordPlay, while it still counts the earlier plays: 0 is the lead and 3 the
    // play that completes the trick.
    const int index = t.nPlaysInTrick;
    // The red-five counters by chair: hearts taken, diamonds taken, hearts
    // lost, diamonds lost.
    auto counters = [&t](int out[16]) {
        memcpy(out, t.HeartFivesTaken, sizeof(int) * 4);
        memcpy(out + 4, t.DiamondFivesTaken, sizeof(int) * 4);
        memcpy(out + 8, t.HeartFivesLost, sizeof(int) * 4);
        memcpy(out + 12, t.DiamondFivesLost, sizeof(int) * 4);
    };
    // Taken before the engine moves on, so the comparison after the trick shows whether any
    // red-five counter changed.
    int before[16];
    counters(before);
    // The order matters: the cards leave the hand and the play is recorded before the turn
    // advances. Only then does GetCurrentChair name the next chair, and GetHandCount below gives
    // the cards left after the play.
    t.RemovePlayedCards(chair, list);
    t.RecordPlay(chair, list, type);
    t.AddTrickPoints(0, list, 0);
    t.NextTurnState();
    t.NextPlayer();
    StartTurnClock();
    *next = t.GetCurrentChair();
    *trickComplete = index >= 3 ? 1 : 0;

    NotifyAll(NTF_CARDS_PLAYED,
              PlayNotice(chair, *next, *trickComplete, t.GetHandCount(chair), type, index + 1,
                         ValidCards(list, PLAY_LIST_LEN)),
              exceptConn);
    SendLookCards(chair);
    if (!*trickComplete) {
        return;
    }

    int after[16];
    counters(after);
    CBody won(TRICK_WON_SIZE);
    // The winner of a complete trick leads the next one, so the chair now in turn is the winner.
    won.Set(off::TwWinner, *next);
    won.SetInts(off::TwPoints, t.PointsWon, 4);
    NotifyAll(NTF_TRICK_WON, won);
    // The counters go out only if this trick changed them, as one block of 16 numbers in the order
    // the lambda lays down.
    if (memcmp(before, after, sizeof before) != 0) {
        CBody counters(SEAT_COUNTERS_SIZE);
        counters.SetInts(off::ScHeartTaken, after, 16);
        counters.Set(off::ScRedFiveSeen, 1);
        NotifyAll(NTF_SEAT_COUNTERS, counters);
    }
    // Checked only after a complete trick and after its notices, so clients see the last trick
    // before the result. FinishHand clears the hand, so nothing that needs it may follow.
    if (t.CheckGameOver(0, 0, 0) == 1) {
        FinishHand();
    }
}

void CGameServer::AutoPlay(int chair, int exceptConn)
{
    // Does nothing unless the chair is really in turn, so callers need not check.
    if (!InPhase(TABLE_PLAYING) || chair != m_table->GetCurrentChair()) {
        return;
    }
    CBody req(PLAY_FULL_SIZE);
    req.Set(off::Chair, chair);
    m_table->MakeAutoPlay(req.Data());
    int list[PLAY_LIST_LEN];
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        list[i] = req.Get(off::PlayCards + 4 * i);
    }
    int out[PLAY_LIST_LEN];
    const int count = CountCards(list, PLAY_LIST_LEN);
    // The engine's own suggestion goes through the same check as a player's cards. If it is empty
    // or refused nothing moves, and OnTick notices that and restarts the clock.
    if (count == 0 || m_table->CheckPlay(chair, list, count, 0, out) != 1) {
        if (m_settings.bLog) {
            printf("automatic play for chair %d refused\n", chair);
        }
        return;
    }
    int next = -1, complete = 0;
    ApplyPlay(chair, list, exceptConn, &next, &complete);
}

int CGameServer::OnPlayCards(Connection& c, const CBody& b, Reply& r)
{
    // The request names two chairs: the sender's, which must match the connection, and the chair
    // to play for, which differs when somebody reports a time-out.
    if (!IsSeatedPlayer(c) || b.Get(off::PlaySenderChair) != c.nChair || b.Get(off::PlaySenderUserId) != c.nUserId) {
        return RC_FAILED;
    }
    const int chair = b.Get(off::Chair);
    const int count = b.Get(off::PlayCount);
    if (!InPhase(TABLE_PLAYING) || chair != m_table->GetCurrentChair()) {
        return RC_FAILED;
    }
    if (count == 0) {
        // The chair in turn let its time run out; the sender asks the server
        // to play for it. Taken only once the time is really over.
        if (chair == c.nChair) {
            return RC_FAILED;
        }
        // Grace is not added here, unlike in NextDeadline. With 20 move seconds a report is taken
        // from 20000 ms on, while the server's own tick waits nGraceMs longer.
        if (NowMs() - m_turnStart < static_cast<int64_t>(m_settings.nMoveSeconds) * 1000) {
            return RC_FAILED;
        }
        // No connection is left out, so the sender also learns of the play by notice; its reply
        // carries no play result.
        AutoPlay(chair, 0);
        return RC_OK;
    }
    // The count is bounded before it is multiplied and before the fixed array is filled, and the
    // body must really contain that many cards.
    if (chair != c.nChair || count < 0 || count > MAX_PLAY_CARDS || !b.Has(off::PlayCards, 4 * count)) {
        return RC_FAILED;
    }
    int cards[MAX_PLAY_CARDS];
    for (int i = 0; i < count; ++i) {
        cards[i] = b.Get(off::PlayCards + 4 * i);
    }
    if (!ValidDistinct(cards, count) || !m_table->HoldsAll(chair, cards, count)) {
        return RC_FAILED;
    }
    // After a throw that did not stand, only the play it was corrected to.
    const std::vector<int>& correction = m_seats[chair].Correction;
    // The comparison ignores order. Until the corrected cards are played, any other choice is
    // refused, even one the rules would allow.
    if (!correction.empty() && !SameCards(cards, count, correction)) {
        return RC_FAILED;
    }
    int list[PLAY_LIST_LEN], out[PLAY_LIST_LEN];
    MakeList(cards, count, list);
    const int verdict = m_table->CheckPlay(chair, list, count, 0, out);
    // -1 without cards to play instead (a lead of mixed suits) is a plain
    // refusal; only a throw with cards to play instead is corrected.
    if (verdict == -1 && CountCards(out, PLAY_LIST_LEN) > 0) {
        // A throw that does not stand: the others see it, the thrower is told
        // what to play instead.
        NotifyAll(NTF_SHOW_CARDS,
                  PlayNotice(chair, chair, 0, m_table->GetHandCount(chair), PLAY_THROW, m_table->nPlaysInTrick + 1,
                             std::vector<int>(cards, cards + count)),
                  c.nId);
        std::vector<int>& must = m_seats[chair].Correction;
        // Kept on the seat so that the chair's next request can be held to it; the reply below
        // carries the same cards.
        must = ValidCards(out, PLAY_LIST_LEN);
        const int n = static_cast<int>(must.size());
        r.Body = CBody(CORRECTED_HEADER + 4 * n);
        r.Body.Set(off::CorrCount, n);
        r.Body.SetInts(off::CorrCards, must.data(), n);
        return RC_PLAY_CORRECTED;
    }
    if (verdict != 1) {
        return RC_FAILED;
    }
    int next = -1, complete = 0;
    // Two numbers, the next chair at byte 0 and the trick-complete flag at byte 4. The player gets
    // them here, so ApplyPlay leaves this connection out of the play notice.
    r.Body = CBody(8);
    ApplyPlay(chair, list, c.nId, &next, &complete);
    r.Body.Set(0, next);
    r.Body.Set(4, complete);
    return RC_OK;
}

// ---- looking at cards ----

void CGameServer::SendLookCards(int chair)
{
    if (!m_running) {
        return;
    }
    int hand[PLAY_LIST_LEN];
    m_table->GetHandCards(chair, hand, PLAY_LIST_LEN);
    const std::vector<int> cards = ValidCards(hand, PLAY_LIST_LEN);
    const int count = static_cast<int>(cards.size());
    CBody look(LOOK_CARDS_HEADER + 4 * count);
    look.Set(off::LcChair, chair);
    look.Set(off::LcCount, count);
    look.SetInts(off::LcCards, cards.data(), count);
    // One body serves all receivers: lookers-on at this chair whose player has allowed it. Called
    // after each change of a hand, it does nothing when nobody qualifies.
    for (auto& entry : m_conns) {
        Connection& w = *entry.second;
        if (w.bEntered && !w.bLeft && w.bLooker && w.bLookAllowed && w.nChair == chair) {
            Notify(w, NTF_LOOK_CARDS, look);
        }
    }
}

int CGameServer::OnAskLook(Connection& c, const CBody& b, Reply&)
{
    if (!c.bLooker || !IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    // An automatic chair has nobody who could give permission, so the request fails at once.
    // Otherwise it is only passed on, and OnLookAnswer grants the look.
    Connection* player = SeatConnection(c.nChair);
    if (!player) {
        return RC_FAILED;
    }
    Notify(*player, REQ_ASK_LOOK, b.Record(TABLE_REQUEST_SIZE));
    return RC_OK;
}

int CGameServer::OnLookAnswer(Connection& c, const CBody& b, Reply&)
{
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b)) {
        return RC_FAILED;
    }
    const int watcher = b.Get(off::AnswerUser);
    const bool allow = b.Get(off::AnswerFlag) != 0;
    for (auto& entry : m_conns) {
        Connection& w = *entry.second;
        // The looker-on must be watching the answering player's own chair, so nobody can open
        // another chair's hand.
        if (!w.bEntered || w.bLeft || !w.bLooker || w.nUserId != watcher || w.nChair != c.nChair) {
            continue;
        }
        // A no also withdraws a permission given earlier. The looker-on is told either way, and
        // after a yes the cards follow at once.
        w.bLookAllowed = allow;
        Notify(w, NTF_LOOK_RESULT, b.Record(LOOK_ANSWER_SIZE));
        if (allow) {
            SendLookCards(c.nChair);
        }
        return RC_OK;
    }
    return RC_NOT_FOUND;
}

// ---- quitting ----

int CGameServer::OnAskQuit(Connection& c, const CBody& b, Reply&)
{
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b) || !m_running) {
        return RC_FAILED;
    }
    Seat& seat = m_seats[c.nChair];
    seat.bQuitAsked = true;
    // Asking again discards agreements collected for an earlier request.
    seat.nQuitAgree = 0;
    NotifyAll(REQ_ASK_QUIT, b.Record(QUIT_REQUEST_SIZE, off::QuitReason, off::QuitReasonSize), c.nId);
    return RC_OK;
}

int CGameServer::OnQuitAnswer(Connection& c, const CBody& b, Reply&)
{
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b) || !m_running) {
        return RC_FAILED;
    }
    const int requester = b.Get(off::AnswerUser);
    int chair = -1;
    for (int i = 0; i < 4; ++i) {
        // The request must still be open, and the requester cannot agree to his own.
        if (m_seats[i].nUserId == requester && m_seats[i].bQuitAsked && i != c.nChair) {
            chair = i;
        }
    }
    if (chair < 0) {
        return RC_NOT_FOUND;
    }
    NotifyAll(REQ_QUIT_ANSWER, b.Record(QUIT_ANSWER_SIZE), c.nId);
    Seat& seat = m_seats[chair];
    // One refusal closes the request and drops the agreements so far; the requester has to ask
    // again.
    if (b.Get(off::AnswerFlag) == 0) {
        seat.bQuitAsked = false;
        seat.nQuitAgree = 0;
        return RC_OK;
    }
    // One bit per chair, so a repeated yes counts once. If chair 0 asks, chairs 1 and 2 are
    // connected and chair 3 is empty, the hand ends when the mask reaches 2 | 4 = 6.
    seat.nQuitAgree |= 1 << c.nChair;
    for (int i = 0; i < 4; ++i) {
        if (i != chair && m_seats[i].nConn && !(seat.nQuitAgree & (1 << i))) {
            return RC_OK;
        }
    }
    // Everybody agreed: the requester leaves without a penalty and the hand ends.
    CBody left(PLAYER_LEFT_SIZE);
    // The user id, and the connection below, are read before the seat is reset, which wipes both.
    left.Set(off::LeftUserId, seat.nUserId);
    left.Set(off::LeftChair, chair);
    Connection* quitter = SeatConnection(chair);
    AbortHand();
    m_seats[chair] = Seat();
    NotifyAll(NTF_PLAYER_LEFT, left);
    if (quitter) {
        quitter->bLeft = true;  // its later requests are dropped, it gets no more hands
    }
    return RC_OK;
}

// ---- turns, offline chairs and time-outs ----

void CGameServer::SendOfflineState(Connection* only)
{
    CBody state(OFFLINE_STATE_SIZE);
    for (int i = 0; i < 4; ++i) {
        // Marks only players who dropped during the hand; a chair nobody took is reported as 0.
        state.Set(off::OsOffline + 4 * i, m_seats[i].bOffline ? 1 : 0);
    }
    if (only) {
        Notify(*only, NTF_OFFLINE_STATE, state);
    } else {
        NotifyAll(NTF_OFFLINE_STATE, state);
    }
}

int CGameServer::OnResume(Connection& c, const CBody& b, Reply&)
{
    if (!IsSeatedPlayer(c) || !IsOwnIdentity(c, b) || !m_running) {
        return RC_FAILED;
    }
    SendOfflineState(&c);
    const int current = m_table->GetCurrentChair();
    // During the calls no single chair is in turn, so there is no turn to announce.
    if (!InPhase(TABLE_CALLING) && current == c.nChair) {
        // The client restarts its clock on the turn notice; the server's turn
        // starts again with it, so both count the same seconds.
        StartTurnClock();
        CBody turn(TURN_SIZE);
        turn.Set(0, current);
        Notify(c, NTF_TURN, turn);
    }
    return RC_OK;
}

int CGameServer::OnOfflineTimeout(Connection& c, const CBody& b, Reply&)
{
    // The server keeps playing a dropped chair; the two minutes end nothing.
    return IsSeatedPlayer(c) && b.Get(off::UserId) == c.nUserId && b.Get(off::Chair) == c.nChair ? RC_OK : RC_FAILED;
}

void CGameServer::StartTurnClock()
{
    m_turnStart = NowMs();
}

int64_t CGameServer::NextDeadline() const
{
    if (!m_running) {
        return NEVER;
    }
    const DWORD flags = m_table->dwTableFlags;
    const int64_t grace = m_settings.nGraceMs;
    if (flags & TABLE_CALLING) {
        // With 5000 ms for dealing, 10 call seconds and 500 ms grace, the calls end 15500 ms after
        // m_phaseStart. One deadline serves all four chairs.
        return m_phaseStart + m_settings.nDealMs + static_cast<int64_t>(m_settings.nCallSeconds) * 1000 + grace;
    }
    const int current = m_table->GetCurrentChair();
    if (current < 0 || current >= 4) {
        return NEVER;
    }
    if (IsAutomatic(current)) {
        // A dropped player's chair may wait for him longer (tests).
        const bool waits = m_seats[current].bOffline && m_settings.nOfflineDelayMs >= 0;
        // An automatic chair waits only its short delay, without grace. A negative nOfflineDelayMs
        // means that dropped players get no delay of their own.
        return m_turnStart + (waits ? m_settings.nOfflineDelayMs : m_settings.nAutoDelayMs);
    }
    const int seconds = (flags & TABLE_BURYING) ? m_settings.nBottomSeconds : m_settings.nMoveSeconds;
    return m_turnStart + static_cast<int64_t>(seconds) * 1000 + grace;
}

void CGameServer::OnTick()
{
    // Bounded: each step moves the hand on or stops.
    for (int steps = 0; steps < 8 && m_running && NowMs() >= NextDeadline(); ++steps) {
        // The position before the step is kept to see afterwards whether the step changed
        // anything.
        const DWORD flags = m_table->dwTableFlags;
        const int current = m_table->GetCurrentChair();
        const int plays = m_table->nPlaysInTrick;
        if (flags & TABLE_CALLING) {
            // When the window closes, every chair that has not passed is passed for, connected
            // players included.
            for (int chair = 0; chair < 4; ++chair) {
                if (!m_seats[chair].bPassed) {
                    Pass(chair);
                }
            }
            AfterCall();
        } else if (flags & TABLE_BURYING) {
            AutoBury(m_table->nBanker);
        } else if (flags & TABLE_PLAYING) {
            AutoPlay(m_table->GetCurrentChair(), 0);
        } else {
            break;
        }
        if (m_running && flags == m_table->dwTableFlags && current == m_table->GetCurrentChair() &&
            plays == m_table->nPlaysInTrick) {
            StartTurnClock();  // nothing moved: try again a turn later
            if (flags & TABLE_CALLING) {
                // The calls are timed from m_phaseStart, so restarting the turn clock alone would
                // leave the deadline in the past and repeat the attempt on each tick.
                m_phaseStart = NowMs();
            }
            break;
        }
    }
}
