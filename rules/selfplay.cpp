// The headless table of four automatic seats and its checks.
#include "selfplay.h"

#include "records.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

enum { PLAY_REQUEST_SIZE = 104 + 4 * PLAY_LIST_LEN, CALL_REQUEST_SIZE = 48, BURY_REQUEST_SIZE = 160 };

void PutInt(unsigned char* record, int offset, int value)
{
    std::memcpy(record + offset, &value, sizeof(value));
}

int GetInt(const unsigned char* record, int offset)
{
    int value;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

// The level after one step up the ladder ("3" and "5" are skipped).
int LadderUp(int level)
{
    // Level numbers run one below the printed rank: 1 is "2" and 13 is "A". So 1 goes to 3 ("2" to
    // "4") and 3 goes to 5 ("4" to "6"). 13 gives 14, which the caller reads as passing the top.
    return level == 1 ? 3 : level == 3 ? 5 : level + 1;
}
int LadderDown(int level)
{
    return level == 3 ? 1 : level == 5 ? 3 : level - 1;
}

// Where a chair's level ends after delta steps; counts passing "A".
int ExpectedLevel(int level, int delta, int* wraps)
{
    if (delta <= 0) {
        for (int i = 0; i < -delta && level > 1; ++i) {
            level = LadderDown(level);
        }
        return level;
    }
    // The halt at 9 and 12 is tested after a step, so a chair already standing there may leave it.
    // From 8 with delta 3 the result is 9; from 9 with delta 2 it is 11; from 12 with delta 2 it
    // passes 13, adds one to wraps and ends at 1.
    for (int i = 0; i < delta; ++i) {
        level = LadderUp(level);
        if (level > 13) {
            ++*wraps;
            return 1;  // the rise stops at the wrap
        }
        if (level == 9 || level == 12) {
            break;  // "10" and "K" must be played
        }
    }
    return level;
}

class CSeatPlayer : public CRulePlayer {};

}  // namespace

CSelfPlay::CSelfPlay(uint32_t seed)
    : m_rng(seed), m_checkEveryPlay(TRUE), m_variedLeads(FALSE), m_throws(0), m_refusedThrows(0), m_hands(0),
      m_plays(0), m_failures(0), m_calledHands(0), m_counterCalls(0), m_defenderWins(0), m_roundEnds(0)
{
    m_firstFailure[0] = 0;
    m_table.SetRandomSeed(seed ^ 0x5eed1234u);
    for (int c = 0; c < 4; ++c) {
        CSeatPlayer* player = new CSeatPlayer;
        player->nUserId = 1000 + c;
        player->nScore = 100;
        player->nSilver = 1000;
        m_table.SeatPlayer(c, player);
    }
}

// Keeps the text of the first failure and merely counts later ones. It returns FALSE so that a
// check can report and leave in one statement. m_hands goes up in FinishHand, so the first hand is
// reported as hand 0.
BOOL CSelfPlay::Fail(const char* what, int value)
{
    if (m_failures++ == 0) {
        std::snprintf(m_firstFailure, sizeof(m_firstFailure), "hand %d play %d: %s (%d)", m_hands, m_plays, what,
                      value);
    }
    return FALSE;
}

BOOL CSelfPlay::Start(const int* deck)
{
    CRuleTable& t = m_table;
    int failed = -1;
    int started = t.StartGame(&failed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, INT_MIN, INT_MAX, INT_MAX, INT_MAX);
    if (started != 1) {
        return Fail("start refused", started);
    }
    // A given deck replaces the one StartGame has just dealt. The deal list and hand counts are
    // emptied first so that nothing of the earlier deal is left in them. deck must point at
    // nCardCount codes.
    if (deck) {
        std::vector<int> order(deck, deck + t.nCardCount);
        t.DealList.clear();
        std::memset(t.HandCounts, 0, sizeof(t.HandCounts));
        t.BuildDeckFrom(order);
        t.Deal();
    }
    for (int c = 0; c < 4; ++c) {
        if (t.GetHandCount(c) != 39) {
            return Fail("dealt hand size", t.GetHandCount(c));
        }
    }
    return CheckCards();
}

BOOL CSelfPlay::RunCalls()
{
    CRuleTable& t = m_table;
    int level = t.nLevel;
    int order[4];
    int first = static_cast<int>(m_rng() % 4);
    for (int i = 0; i < 4; ++i) {
        // Goes round in the direction of play, by falling chair number: first = 1 gives 1, 0, 3,
        // 2.
        order[i] = (first + 4 - i) % 4;
    }
    int calls = 0;
    int expectedCaller = -1;
    int expectedSuit = -1;
    int standingCount = 0;
    // Two rounds: a chair may call, then may counter another chair's call.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) {
            int c = order[i];
            if (m_rng() % 3 == 0) {
                continue;
            }
            int bestSuit = -1, bestCount = 0;
            for (int s = 0; s < 4; ++s) {
                int face = s * FACE_STRIDE + level;
                if (t.HandCounts[c][face] > bestCount) {
                    bestCount = t.HandCounts[c][face];
                    bestSuit = s;
                }
            }
            if (bestSuit < 0) {
                continue;
            }
            unsigned char req[CALL_REQUEST_SIZE] = {};
            // Each suit takes 39 codes, 13 ranks in three decks: suit 2 at level 5 gives 2 * 39 +
            // 5 - 1 = 82. The code names one copy; the number of copies shown goes in at offset
            // 28.
            int card = bestSuit * 39 + level - 1;
            PutInt(req, 12, c);
            PutInt(req, 16, card);
            PutInt(req, 20, bestSuit);
            PutInt(req, 24, level);
            PutInt(req, 28, bestCount);
            int accepted = t.CallTrump(req);
            // This game: the first call stands; later only another chair
            // showing more copies overrides it.
            int expected = expectedCaller < 0 ? 1 : (c != expectedCaller && bestCount > standingCount) ? 1 : 0;
            // A refused call is fine when it was predicted. If chair 1 shows one copy, chair 0 is
            // refused with one and accepted with two, and chair 1 cannot raise its own call.
            if (accepted != expected) {
                return Fail("call verdict", accepted);
            }
            if (accepted) {
                if (expectedCaller >= 0) {
                    ++m_counterCalls;
                }
                expectedCaller = c;
                expectedSuit = bestSuit;
                standingCount = bestCount;
                ++calls;
            }
        }
    }
    int banker = t.nBanker;
    for (int i = 0; i < 4; ++i) {
        unsigned char pass[CALL_REQUEST_SIZE] = {};
        PutInt(pass, 12, order[i]);
        t.CallTrump(pass);
        // a second pass counts once
        t.CallTrump(pass);
        int decided = t.DecideTrump();
        if (decided != (i == 3 ? 1 : 0)) {
            return Fail("decision before all passed", decided);
        }
    }
    if (expectedCaller >= 0) {
        ++m_calledHands;
        if (t.nTrumpSuit != expectedSuit) {
            return Fail("trump suit of the call", t.nTrumpSuit);
        }
        // The caller becomes banker in game number 1 or when the last end flags carry 2, the bit
        // FinishHand expects after a wrap. In other hands the call settles the trump suit but the
        // banker stays.
        int expectedBanker = (t.nGameNumber == 1 || (t.nLastEndFlags & 2)) ? expectedCaller : banker;
        if (t.nBanker != expectedBanker) {
            return Fail("banker of the call", t.nBanker);
        }
    } else if (t.nBanker != banker || t.nTrumpSuit < 0 || t.nTrumpSuit > 3) {
        return Fail("trump without a call", t.nTrumpSuit);
    }
    if (t.Teams[t.nBanker] != 0 || t.Teams[(t.nBanker + 2) % 4] != 0 || t.Teams[(t.nBanker + 1) % 4] != 1 ||
        t.Teams[(t.nBanker + 3) % 4] != 1) {
        return Fail("teams after the decision", t.nBanker);
    }
    if (t.GetHandCount(t.nBanker) != 45) {
        return Fail("banker's hand with the bottom", t.GetHandCount(t.nBanker));
    }
    return CheckCards();
}

BOOL CSelfPlay::Bury()
{
    CRuleTable& t = m_table;
    int hand[HAND_LIST_LEN];
    int n = t.GetHandCards(t.nBanker, hand, HAND_LIST_LEN);
    int trump = t.nTrumpSuit, level = t.nLevel;
    // The lowest cards in this order come first, and the first six are buried. Equal cards fall
    // back to their codes because std::sort does not keep the order of ties, and the choice should
    // not depend on it.
    std::sort(hand, hand + n, [&](int a, int b) {
        int cmp = t.CompareCardsBySuit(a, b, trump, level);
        return cmp != 0 ? cmp < 0 : a < b;
    });
    unsigned char req[BURY_REQUEST_SIZE] = {};
    for (int i = 0; i < 32; ++i) {
        // The list has 32 places from offset 16. The 26 unused ones are marked NO_CARD, since 0 is
        // itself the code of a card.
        PutInt(req, 16 + 4 * i, i < 6 ? hand[i] : NO_CARD);
    }
    if (t.BuryAndStartPlay(req) != 1) {
        return Fail("bury refused", 0);
    }
    if (!CheckRecords()) {
        return FALSE;
    }
    if (t.GetHandCount(t.nBanker) != 39 || t.GetCurrentChair() != t.nBanker || !(t.dwTableFlags & TABLE_PLAYING)) {
        return Fail("after the bury", t.GetHandCount(t.nBanker));
    }
    return CheckCards();
}

// A lead of several cards for the varied seats: a tractor, a tuple or all
// cards of one suit (a throw that may be refused); 0 when none was chosen.
int CSelfPlay::ChooseLead(int chair, int* cards)
{
    CRuleTable& t = m_table;
    int hand[PLAY_LIST_LEN];
    int n = t.GetHandCards(chair, hand, PLAY_LIST_LEN);
    if (n == 0) {
        return 0;
    }
    // Picking a random card rather than a random suit makes sure that the chosen suit is held, and
    // favours long suits.
    int suit = t.GetPlaySuit(hand[m_rng() % n], t.nTrumpSuit, t.nLevel);
    CardCounts counts = {};
    for (int i = 0; i < n; ++i) {
        if (t.GetPlaySuit(hand[i], t.nTrumpSuit, t.nLevel) == suit) {
            ++counts[GetCardFaceOf(hand[i])];
        }
    }
    CardCounts pick = {};
    int length = 0;
    BOOL found = FALSE;
    // The finders write the chosen copies per face into pick, and the larger shape is tried first.
    // One draw in four takes the whole suit, and another gives up, which leaves the automatic lead
    // in place.
    switch (m_rng() % 4) {
    case 0:
        found = t.FindTractorWrapped(2, 3, counts, suit, pick, 0, &length, t.nTrumpSuit, t.nLevel) ||
                t.FindTractorWrapped(2, 2, counts, suit, pick, 0, &length, t.nTrumpSuit, t.nLevel);
        break;
    case 1:
        found = t.FindTuple(3, counts, suit, pick, 0, t.nTrumpSuit, t.nLevel) ||
                t.FindTuple(2, counts, suit, pick, 0, t.nTrumpSuit, t.nLevel);
        break;
    case 2:
        std::memcpy(pick, counts, sizeof(pick));
        found = TRUE;
        break;
    default:
        return 0;
    }
    if (!found) {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        cards[i] = NO_CARD;
    }
    // Turns the counts per face back into card codes, in hand order. The cap of 12 can cut a long
    // suit short.
    for (int i = 0; i < n && count < 12; ++i) {
        int face = GetCardFaceOf(hand[i]);
        if (pick[face] > 0) {
            --pick[face];
            cards[count++] = hand[i];
        }
    }
    return count;
}

// One turn in full: the automatic play is requested and checked, perhaps replaced by a varied
// lead, then removed from the hand, recorded, scored and passed on. The rule checks must run
// before RemovePlayedCards, while the hand still holds the cards.
BOOL CSelfPlay::PlayOne()
{
    CRuleTable& t = m_table;
    int chair = t.GetCurrentChair();
    unsigned char req[PLAY_REQUEST_SIZE] = {};
    PutInt(req, 12, chair);
    if (t.MakeAutoPlay(req) != 1) {
        return Fail("auto play", chair);
    }
    int count = GetInt(req, 100);
    int cards[PLAY_LIST_LEN];
    std::memcpy(cards, req + 104, sizeof(cards));
    bool lead = t.nPlaysInTrick == 0;
    if (lead ? count != 1 : count != t.nLeadCount) {
        return Fail("auto play size", count);
    }
    int out[PLAY_LIST_LEN];
    int verdict = t.CheckPlay(chair, cards, count, 0, out);
    if (verdict != 1) {
        return Fail("auto play refused", verdict);
    }
    if (lead && m_variedLeads) {
        int chosen[PLAY_LIST_LEN];
        int n = ChooseLead(chair, chosen);
        if (n > 0) {
            verdict = t.CheckPlay(chair, chosen, n, 0, out);
            // Here -1 means that a throw was refused and out holds the cards to be led in its
            // place. They are counted anew and must pass the same check, as they are what the seat
            // then plays.
            if (verdict == -1) {
                // a refused throw: the cards named instead must be playable
                ++m_refusedThrows;
                std::memcpy(chosen, out, sizeof(chosen));
                n = CountValid(chosen, PLAY_LIST_LEN);
                if (n == 0 || t.CheckPlay(chair, chosen, n, 0, out) != 1) {
                    return Fail("cards named for a refused throw", n);
                }
            } else if (verdict != 1) {
                return Fail("lead refused", verdict);
            } else if (t.GetPlayType(chosen, PLAY_LIST_LEN, t.nTrumpSuit, t.nLevel) == PLAY_THROW) {
                ++m_throws;
            }
            std::memcpy(cards, chosen, sizeof(cards));
            count = n;
        }
    }
    if (!lead) {
        int hand[PLAY_LIST_LEN];
        t.GetHandCards(chair, hand, PLAY_LIST_LEN);
        if (!t.CheckFollow(hand, PLAY_LIST_LEN, cards, count, t.nLedSuit, t.nLeadCount, t.PlayCards[0], t.nTrumpSuit,
                           t.nLevel)) {
            return Fail("auto follow refused", count);
        }
    }
    int type = t.GetPlayType(cards, PLAY_LIST_LEN, t.nTrumpSuit, t.nLevel);
    t.RemovePlayedCards(chair, cards);
    t.RecordPlay(chair, cards, type);
    // Read between RecordPlay and NextTurnState: the trick count does not yet include this play,
    // so 3 marks the fourth one, while nWinningPlay must already take it into account. The
    // winner's points are saved before the trick is credited.
    int lastPlay = t.nPlaysInTrick == 3;
    int winnerChair = lastPlay ? t.PlayChair[t.nWinningPlay] : -1;
    int before = lastPlay ? t.PointsWon[winnerChair] : 0;
    int points = t.AddTrickPoints(0, cards, 0);
    t.NextTurnState();
    int next = t.NextPlayer();
    ++m_plays;
    if (lastPlay) {
        if (next != winnerChair || t.nPlaysInTrick != 0 || (t.dwTableFlags & TABLE_IN_TRICK)) {
            return Fail("turn after the trick", next);
        }
        // points is what AddTrickPoints returned for the last play, and it must equal the winner's
        // whole gain from the trick, not just that play's cards.
        if (t.PointsWon[winnerChair] != before + points) {
            return Fail("trick points", points);
        }
        t.CheckGameOver(0, 0, 0);
    } else if (next != (chair + 3) % 4 || !(t.dwTableFlags & TABLE_IN_TRICK)) {
        return Fail("turn inside the trick", next);
    }
    if (m_checkEveryPlay && (!CheckCards() || !CheckPoints())) {
        return FALSE;
    }
    return TRUE;
}

// Every card is in exactly one place: a hand, the buried bottom or played.
BOOL CSelfPlay::CheckCards()
{
    CRuleTable& t = m_table;
    if (static_cast<int>(t.DealList.size()) != 162) {
        return Fail("deal list size", static_cast<int>(t.DealList.size()));
    }
    int seen[162] = {};
    CardCounts counts[4];
    std::memset(counts, 0, sizeof(counts));
    int held = 0, buried = 0, played = 0, deck = 0;
    for (const DealItem& item : t.DealList) {
        // The validity test has to come first, as the code is then used as an index into seen.
        // With exactly 162 entries and no code twice, no card can be missing.
        if (!IsValidCardCode(item.nCard) || seen[item.nCard]++) {
            return Fail("card twice or invalid", item.nCard);
        }
        switch (item.nState) {
        case CARD_HELD:
            if (item.nOwner < 0 || item.nOwner > 3) {
                return Fail("held card without owner", item.nCard);
            }
            ++counts[item.nOwner][GetCardFaceOf(item.nCard)];
            ++held;
            break;
        case CARD_BURIED:
            if (std::find(t.Bottom, t.Bottom + 6, item.nCard) == t.Bottom + 6) {
                return Fail("buried card not in the bottom", item.nCard);
            }
            ++buried;
            break;
        case CARD_PLAYED:
            ++played;
            break;
        case CARD_IN_DECK:
            ++deck;
            break;
        default:
            return Fail("card state", item.nState);
        }
    }
    // Hand counts are rebuilt from the deal list and compared as raw memory, so the two ways in
    // which the table stores a hand cannot drift apart unnoticed.
    if (std::memcmp(counts, t.HandCounts, sizeof(counts)) != 0) {
        return Fail("hand counts differ from the deal list", 0);
    }
    // The six bottom cards move together: in the deck until the banker takes them, in neither
    // place while they are part of the banker's 45 cards, and buried afterwards.
    if (held + buried + played + deck != 162 || (buried != 0 && buried != 6) || (deck != 0 && deck != 6) ||
        (deck != 0 && buried != 0)) {
        return Fail("card places", held);
    }
    return TRUE;
}

// Points in hands, captured, in the open trick and in the bottom add to 300.
BOOL CSelfPlay::CheckPoints()
{
    CRuleTable& t = m_table;
    // Starts from the open trick. Cards still in the deck are not counted, so the check is meant
    // for the time after the bottom has been taken up.
    int total = t.nTrickPoints;
    for (const DealItem& item : t.DealList) {
        if (item.nState == CARD_HELD || item.nState == CARD_BURIED) {
            total += t.GetCardPoints(item.nCard);
        }
    }
    for (int c = 0; c < 4; ++c) {
        total += t.PointsWon[c];
        int cardPoints = 0;
        for (int j = 0; j < t.PointCardsWonCount[c]; ++j) {
            cardPoints += t.GetCardPoints(t.PointCardsWon[c][j]);
        }
        if (cardPoints != t.PointsWon[c]) {
            return Fail("point cards against points won", c);
        }
    }
    if (total != 300) {
        return Fail("points do not add to 300", total);
    }
    return TRUE;
}

// The records for every chair agree with the table.
BOOL CSelfPlay::CheckRecords()
{
    CRuleTable& t = m_table;
    TableSnapshotInfo snap;
    GameStartInfo start;
    for (int chair = 0; chair < 4; ++chair) {
        if (t.FillTableData(&snap, sizeof(snap), chair, 0) != 1 ||
            t.FillGameStart(&start, sizeof(start), chair, 0) != 1) {
            return Fail("record refused", chair);
        }
        int hand[HAND_LIST_LEN];
        int n = t.GetHandCards(chair, hand, HAND_LIST_LEN);
        // The whole arrays are compared, so the unused slots after the last card must agree as
        // well.
        if (std::memcmp(snap.Hand, hand, sizeof(hand)) != 0 || std::memcmp(start.Hand, hand, sizeof(hand)) != 0 ||
            snap.HandCount[chair] != n) {
            return Fail("own hand in the records", chair);
        }
        bool banker = chair == t.nBanker;
        for (int i = 0; i < 6; ++i) {
            if (snap.Bottom[i] != (banker ? t.Bottom[i] : NO_CARD)) {
                return Fail("bottom in the snapshot", chair);
            }
        }
        int defenderCards = 0;
        for (int c = 0; c < 4; ++c) {
            if ((c - t.nBanker + 4) % 2 == 1) {
                defenderCards += t.PointCardsWonCount[c];
            }
        }
        if (snap.nDefenderPointCards != defenderCards || snap.nPlaysInTrick != t.nPlaysInTrick) {
            return Fail("point cards in the snapshot", snap.nDefenderPointCards);
        }
    }
    return TRUE;
}

// Works out points, level changes and wraps from the table first, then lets CompleteResult run and
// compares. The order matters because CompleteResult changes the levels and the history.
// Afterwards the result is built again to see that nothing is scored twice, and EndGame prepares
// the next hand.
BOOL CSelfPlay::FinishHand()
{
    if (!CheckRecords()) {
        return FALSE;
    }
    CRuleTable& t = m_table;
    if (t.nGameOverCode != 1) {
        return Fail("game over code", t.nGameOverCode);
    }
    int captured = 0;
    for (int c = 0; c < 4; ++c) {
        captured += t.PointsWon[c];
    }
    int bottomPoints = t.GetBottomPoints(t.Bottom);
    if (captured + bottomPoints != 300) {
        return Fail("captured + bottom points", captured + bottomPoints);
    }
    int heartsTaken = 0, heartsLost = 0;
    for (int c = 0; c < 4; ++c) {
        heartsTaken += t.HeartFivesTaken[c] + t.DiamondFivesTaken[c];
        heartsLost += t.HeartFivesLost[c] + t.DiamondFivesLost[c];
    }
    // A red five taken by one chair is lost by another, so the sums over the four chairs agree.
    // Both sums count hearts and diamonds together.
    if (heartsTaken != heartsLost) {
        return Fail("red fives taken and lost", heartsTaken - heartsLost);
    }

    int banker = t.nBanker;
    int lastWinner = t.GetCurrentChair();
    bool defendersLast = ((lastWinner - banker + 4) % 2) == 1;
    int defenders = t.PointsWon[(banker + 1) % 4] + t.PointsWon[(banker + 3) % 4];
    // The bottom counts double when the defenders win the last trick: 110 captured and 10 in the
    // bottom make 110 + 2 * 10 = 130.
    int p = defenders + (defendersLast ? 2 * bottomPoints : 0);
    int oldLevels[4];
    std::memcpy(oldLevels, t.Levels, sizeof(oldLevels));
    int historyBefore = t.nGameNumber < 100 ? t.History[0][t.nGameNumber] : 0;

    // expected level deltas
    int hearts = 0, diamonds = 0;
    int lost[4];
    for (int c = 0; c < 4; ++c) {
        lost[c] = 2 * t.HeartFivesLost[c] + t.DiamondFivesLost[c];
    }
    if (defendersLast) {
        for (int i = 0; i < 6; ++i) {
            if (GetCardRank(t.Bottom[i]) == RANK_5 && GetCardSuit(t.Bottom[i]) == SUIT_HEARTS) {
                ++hearts;
            }
            if (GetCardRank(t.Bottom[i]) == RANK_5 && GetCardSuit(t.Bottom[i]) == SUIT_DIAMONDS) {
                ++diamonds;
            }
        }
        // Red fives buried in the bottom are charged to the banker when the defenders win the last
        // trick, at the same weight as those lost in play: 2 for a heart, 1 for a diamond.
        lost[banker] += 2 * hearts + diamonds;
    }
    bool won = p >= 120;
    // Steps for the side that won. Below 120 the banker's side gains one per started 60 missing:
    // 60 points give (60 + 59) / 60 = 1, 55 give 2, and 0 gives 3. From 120 the defenders gain one
    // per full 60 above: 120 gives 0, 180 gives 1, with 3 as the cap.
    int steps = p == 0 ? 3 : p < 120 ? (120 - p + 59) / 60 : std::min((p - 120) / 60, 3);
    int delta[4];
    for (int c = 0; c < 4; ++c) {
        int swing = 0;
        for (int x = 0; x < 4; ++x) {
            // A loss lowers the loser and its partner and raises the other two by the same amount:
            // lost[1] = 2 gives -2 to chairs 1 and 3 and +2 to chairs 0 and 2.
            swing += ((c - x + 4) % 2 == 0) ? -lost[x] : lost[x];
        }
        bool bankerSide = (c - banker + 4) % 2 == 0;
        delta[c] = swing + ((won != bankerSide) ? steps : 0);
    }
    int wraps = 0;
    int expected[4];
    for (int c = 0; c < 4; ++c) {
        expected[c] = ExpectedLevel(oldLevels[c], delta[c], &wraps);
    }

    GameResultInfo result;
    std::memset(&result, 0, sizeof(result));
    CTitleMap titles;
    t.CompleteResult(&result, 0, 0, 0, titles);
    ++m_hands;
    if (result.nDefenderPoints != p) {
        return Fail("defenders' points", result.nDefenderPoints);
    }
    if (result.bDefendersWonLast != (defendersLast ? 1 : 0)) {
        return Fail("last trick flag", result.bDefendersWonLast);
    }
    if (result.nLevelChange != wraps) {
        return Fail("level change", result.nLevelChange);
    }
    for (int c = 0; c < 4; ++c) {
        if (result.LevelsAfter[c] != expected[c]) {
            return Fail("level after the hand", c * 100 + result.LevelsAfter[c]);
        }
    }
    if (wraps) {
        ++m_roundEnds;
        for (int c = 0; c < 4; ++c) {
            // LevelsAfter still shows the level each chair reached, while the table itself has
            // already gone back to 1 for all four.
            if (t.Levels[c] != 1) {
                return Fail("round end levels", t.Levels[c]);
            }
        }
        if (!(result.nEndFlags & 2)) {
            return Fail("round end flag", result.nEndFlags);
        }
    } else {
        // If the defenders win, the banker passes to the next chair in turn, otherwise to the
        // partner: banker 0 is followed by 3 or by 2.
        int next = won ? (banker + 3) % 4 : (banker + 2) % 4;
        if (result.nNextBanker != next) {
            return Fail("next banker", result.nNextBanker);
        }
    }
    if (won) {
        ++m_defenderWins;
    }
    int unitsSum = 0;
    for (int c = 0; c < 4; ++c) {
        unitsSum += result.LevelUnits[c];
    }
    (void)unitsSum;

    // Building the result again changes nothing.
    int levelsAfter[8];
    std::memcpy(levelsAfter, t.Levels, sizeof(levelsAfter));
    int historyAfter = t.nGameNumber < 100 ? t.History[0][t.nGameNumber] : 0;
    int total0 = t.Totals[0];
    GameResultInfo again;
    // A filler other than the zeros in result makes a field that FillResult leaves unwritten show
    // up as a difference. The stretch from LevelTitles up to nLevelChange is left out of the
    // comparison.
    std::memset(&again, 0xcd, sizeof(again));
    t.FillResult(&again, 0, 0);
    if (std::memcmp(&again, &result, offsetof(GameResultInfo, LevelTitles)) != 0 ||
        std::memcmp(&again.nLevelChange, &result.nLevelChange,
                    sizeof(result) - offsetof(GameResultInfo, nLevelChange)) != 0) {
        return Fail("second result differs", 0);
    }
    if (std::memcmp(levelsAfter, t.Levels, sizeof(levelsAfter)) != 0 || t.Totals[0] != total0 ||
        (t.nGameNumber < 100 && t.History[0][t.nGameNumber] != historyAfter)) {
        return Fail("second result changed the table", 0);
    }
    if (t.nGameNumber < 100 && historyAfter == historyBefore && result.ScoreChange[0] != 0) {
        return Fail("history not written", historyAfter);
    }

    t.EndGame(&result, 0);
    if (!wraps && t.nBanker != result.nNextBanker) {
        return Fail("banker of the next hand", t.nBanker);
    }
    if (t.nLevel != t.Levels[t.nBanker]) {
        return Fail("level of the next hand", t.nLevel);
    }
    return TRUE;
}

// Runs one hand through its fixed stages and stops at the first that fails: deal, calls, bury,
// tricks, final comparison. A null deck keeps the deal made by StartGame.
BOOL CSelfPlay::PlayHand(const int* deck)
{
    int failuresBefore = m_failures;
    if (!Start(deck) || !RunCalls() || !Bury()) {
        return FALSE;
    }
    // 156 plays of single leads, fewer with longer leads
    for (int i = 0; i < 156 && m_table.nGameOverCode != 1; ++i) {
        if (!PlayOne()) {
            return FALSE;
        }
    }
    for (int c = 0; c < 4; ++c) {
        if (m_table.GetHandCount(c) != 0) {
            return Fail("cards left after 39 tricks", c);
        }
    }
    if (!CheckCards() || !CheckPoints() || !FinishHand()) {
        return FALSE;
    }
    return m_failures == failuresBefore;
}
