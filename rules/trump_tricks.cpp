// The play phase: recording plays, the trick winner (throws included), turn
// passing, trick points and point cards, red fives, the end of the hand and
// the automatic play.
#include "rule_table.h"
#include "play_util.h"

#include <cstring>

using namespace rules_detail;

namespace {

// Byte offsets of the play request record.
enum {
    // MakeAutoPlay reads the chair from the record and writes type, count and cards back into it.
    // All are byte offsets into a raw record, so moving one changes the layout that the caller
    // shares.
    PLAY_REQ_CHAIR = 12,
    PLAY_REQ_TYPE = 80,
    PLAY_REQ_COUNT = 100,
    PLAY_REQ_CARDS = 104,
};

// Copies bytes instead of casting the pointer, so the record needs no int alignment. Nothing here
// knows the record's length; the caller must have checked it.
int ReadInt(const void* record, int offset)
{
    int value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
    return value;
}

void WriteInt(void* record, int offset, int value)
{
    std::memcpy(static_cast<char*>(record) + offset, &value, sizeof(value));
}

// Empty or invalid slots are skipped before suit and rank are asked for, so a padded list can be
// passed as it is.
int CountCards(const int* list, int n, int suit, int rank)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (IsValidCardCode(list[i]) && GetCardSuit(list[i]) == suit && GetCardRank(list[i]) == rank) {
            ++count;
        }
    }
    return count;
}

}  // namespace

// ---- neutral bodies of the card level (the trump level overrides them) ----

int CCardGameRule::MakeAutoPlay(void*)
{
    return 0;
}
DWORD CCardGameRule::NextTurnState()
{
    return dwTableFlags;
}
int CCardGameRule::NextPlayer()
{
    return GetCurrentChair();
}
int CCardGameRule::RecordPlay(int, const int*, int)
{
    return 0;
}
int CCardGameRule::AddTrickPoints(int, const int*, int)
{
    return 0;
}
int CCardGameRule::CheckGameOver(int, int, int)
{
    return 0;
}

// Tells a lead from a follow by the flag alone; NextTurnState of the trump level sets it after an
// unfinished trick and clears it after the last play.
BOOL CCardGameRule::IsLeadTurn()
{
    return (dwTableFlags & TABLE_IN_TRICK) ? FALSE : TRUE;
}

// ---- recording a play ----

int CTrumpGameRule::RecordPlay(int chair, const int* cards, int type)
{
    // The play goes into slot nPlaysInTrick, and this method does not move that counter:
    // NextPlayer does. A second call before NextPlayer overwrites the same slot.
    int k = nPlaysInTrick;
    if (!cards || !ValidChair(chair) || k < 0 || k >= nChairCount || k >= MAX_CHAIRS) {
        return 0;
    }
    PlayChair[k] = chair;
    // The caller's list must have PLAY_LIST_LEN entries, padding included. Invalid codes become
    // NO_CARD, so later readers meet only valid cards or that one marker.
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        PlayCards[k][i] = IsValidCardCode(cards[i]) ? cards[i] : NO_CARD;
    }
    // The type is the class of the cards, whatever the caller names.
    (void)type;
    PlayTypes[k] = GetPlayType(PlayCards[k], PLAY_LIST_LEN, nTrumpSuit, nLevel);
    // The lead fixes the count and suit that MakeAutoPlay hands to SelectFollowCards for later
    // players, and stands as the winner until the trick is complete.
    if (k == 0) {
        nLeadCount = CountValid(PlayCards[0], PLAY_LIST_LEN);
        nLedSuit = GetPlaySuit(FirstValid(PlayCards[0], PLAY_LIST_LEN), nTrumpSuit, nLevel);
        nWinningPlay = 0;
    }
    // With four chairs this is slot 3. The winner is worked out only after the last cards and
    // their type are stored, since GetTrickWinner reads every slot.
    if (k >= nChairCount - 1) {
        GetTrickWinner();
    }
    return 1;
}

int CRuleTable::RecordPlay(int chair, const int* cards, int type)
{
    int k = nPlaysInTrick;
    if (!CTrumpGameRule::RecordPlay(chair, cards, type)) {
        return 0;
    }
    // Red fives are settled once per trick, on its last play, and only at a table of four, because
    // the partner step below assumes two sides of two.
    if (k < nChairCount - 1 || nChairCount != 4) {
        return 1;
    }
    int w = nWinningPlay;
    int winner = PlayChair[w];
    if (winner < 0 || winner >= 4) {
        return 1;
    }
    // Partners sit two plays apart. If play 3 wins, plays 3 and (3 + 2) % 4 = 1 are passed over
    // and only the fives in plays 0 and 2 count as taken.
    for (int i = 0; i < nChairCount; ++i) {
        if (i == w || i == (w + 2) % 4) {
            continue;
        }
        int loser = PlayChair[i];
        if (loser < 0 || loser >= 4) {
            continue;
        }
        int h = CountCards(PlayCards[i], PLAY_LIST_LEN, SUIT_HEARTS, RANK_5);
        int d = CountCards(PlayCards[i], PLAY_LIST_LEN, SUIT_DIAMONDS, RANK_5);
        // Each five is booked twice, as taken by the winning chair and as lost by the chair that
        // played it. The indexes are chairs here, not play positions.
        HeartFivesTaken[winner] += h;
        DiamondFivesTaken[winner] += d;
        HeartFivesLost[loser] += h;
        DiamondFivesLost[loser] += d;
        if (h > 0 || d > 0) {
            bRedFiveSeen = bRedFiveInRecord = 1;
        }
    }
    return 1;
}

// ---- the trick winner ----

int CTrumpGameRule::GetTrickWinner()
{
    int plays = nChairCount < MAX_CHAIRS ? nChairCount : MAX_CHAIRS;
    const int t = nTrumpSuit, l = nLevel;
    // An ordinary lead is settled by comparing each play with the best so far. Only a negative
    // result replaces it, so an equal play does not displace the current winner.
    if (PlayTypes[0] != PLAY_THROW) {
        int w = (nWinningPlay >= 0 && nWinningPlay < plays) ? nWinningPlay : 0;
        for (int i = 1; i < plays; ++i) {
            if (i == w) {
                continue;
            }
            if (ComparePlayLists(PLAY_LIST_LEN, PlayCards[w], PlayTypes[w], PlayCards[i], PlayTypes[i], t, l) < 0) {
                w = i;
            }
        }
        nWinningPlay = w;
        return nWinningPlay;
    }
    // A throw is beaten only by plays that CompareThrowFollow answers with -1. Those are then
    // ranked against each other by the component it hands back.
    int winner = -1;
    CardCounts winComp;
    int winType = 0;
    for (int i = 1; i < plays; ++i) {
        CardCounts comp;
        ZeroCounts(comp);
        int compType = 0;
        if (CompareThrowFollow(PLAY_LIST_LEN, PlayCards[0], PLAY_THROW, PlayCards[i], PlayTypes[i], comp, &compType, t,
                               l) != -1) {
            continue;
        }
        // winComp holds nothing until a first winner is found, so the test for winner < 0 must
        // come before the comparison.
        if (winner < 0 || ComparePlays(winComp, winType, comp, compType, t, l) < 0) {
            winner = i;
            CopyCounts(winComp, comp);
            winType = compType;
        }
    }
    // If no play beat the throw, the leader in slot 0 takes the trick.
    nWinningPlay = winner < 0 ? 0 : winner;
    return nWinningPlay;
}

// Returns -1 when the follow beats the throw and 1 when the throw stands. The outputs are zeroed
// first, so an early return leaves them defined; they carry a component only with -1.
int CTrumpGameRule::CompareThrowFollow(int n, const int* throwList, int, const int* followList, int, int* component,
                                       int* componentType, int t, int l)
{
    if (component) {
        ZeroCounts(component);
    }
    if (componentType) {
        *componentType = 0;
    }
    if (!throwList || !followList) {
        return 1;
    }
    // Only a throw outside trumps can be beaten, and only by a follow that lies wholly in trumps.
    // A trump throw, a mixed follow or an empty throw ends here.
    int s = GetPlaySuit(FirstValid(throwList, n), t, l);
    if (s < 0 || s == t || CountSuitsInList(followList, n, t, l) >= 2 ||
        GetPlaySuit(FirstValid(followList, n), t, l) != t) {
        return 1;
    }

    CardCounts thrown, follow;
    ZeroCounts(thrown);
    ZeroCounts(follow);
    AddListToCounts(throwList, n, thrown);
    AddListToCounts(followList, n, follow);
    bool fixed = false;
    CardCounts found;
    int foundType = 0;
    // Group sizes run from the deck count, capped at 15, down to 2. With two decks only k = 2 is
    // tried.
    int top = nDeckCount < 15 ? nDeckCount : 15;
    for (int k = top; k >= 2; --k) {
        if (TractorLengths[k] <= 0) {
            continue;
        }
        // A failed search in the throw is the way on to the next size, so each successful search
        // must use up cards of thrown or the loop would not end.
        for (;;) {
            CardCounts comp;
            int len = 0;
            if (!FindTractorWrapped(TractorLengths[k], k, thrown, s, comp, 1, &len, t, l)) {
                break;
            }
            CardCounts match;
            int want = len;
            // The follow must match the longer of the configured length and the length found: with
            // 2 configured and 3 found, it needs 3 groups.
            int groups = TractorLengths[k] > len ? TractorLengths[k] : len;
            if (!FindTractorWrapped(groups, k, follow, t, match, 1, &want, t, l)) {
                return 1;
            }
            // Only the first match is kept. Sizes fall and tractors precede tuples, so it answers
            // the throw's largest tractor, or its largest tuple if there is none.
            if (!fixed) {
                fixed = true;
                CopyCounts(found, match);
                foundType = TractorTypeOf(k);
            }
        }
    }
    // Tuples come after tractors, so that groups belonging to a tractor are not spent singly
    // first.
    for (int k = top; k >= 2; --k) {
        for (;;) {
            CardCounts comp;
            if (!FindTuple(k, thrown, s, comp, 1, t, l)) {
                break;
            }
            CardCounts match;
            if (!FindTuple(k, follow, t, match, 1, t, l)) {
                return 1;
            }
            if (!fixed) {
                fixed = true;
                CopyCounts(found, match);
                foundType = TupleTypeOf(k);
            }
        }
    }
    // The throw had nothing but single cards, so one face of the follow stands for it. The range
    // test guards the index into found.
    if (!fixed) {
        ZeroCounts(found);
        int lowest = GetLowestFace(follow, 0, t, l);
        if (lowest > 0 && lowest < FACE_TABLE_SIZE) {
            found[lowest] = 1;
        }
        foundType = PLAY_SINGLE;
    }
    if (component) {
        CopyCounts(component, found);
    }
    if (componentType) {
        *componentType = foundType;
    }
    return -1;
}

// ---- turns ----

DWORD CTrumpGameRule::NextTurnState()
{
    // Treats nPlaysInTrick as the index of the play just made, so it belongs before NextPlayer.
    // With four chairs, 0 to 2 set the flag and 3 clears it.
    SetTableFlags(TABLE_PLAYING);
    if (nPlaysInTrick < nChairCount - 1) {
        return SetTableFlags(TABLE_IN_TRICK);
    }
    return ClearTableFlags(TABLE_IN_TRICK);
}

int CTrumpGameRule::NextPlayer()
{
    if (nPlaysInTrick < nChairCount - 1) {
        SetCurrentChair(GetNextChair(GetCurrentChair()));
        ++nPlaysInTrick;
    } else {
        // The winner of the finished trick leads next. The counters are reset but the play slots
        // are not, so GetPlayedCardsOf can still return that trick's cards.
        int w = (nWinningPlay >= 0 && nWinningPlay < MAX_CHAIRS) ? nWinningPlay : 0;
        if (ValidChair(PlayChair[w])) {
            SetCurrentChair(PlayChair[w]);
        }
        nPlaysInTrick = 0;
        nWinningPlay = 0;
    }
    return GetCurrentChair();
}

int CTrumpGameRule::GetPlayedCardsOf(int chair, int* out)
{
    if (!out) {
        return 0;
    }
    FillList(out, PLAY_LIST_LEN, NO_CARD);
    if (!ValidChair(chair)) {
        return 0;
    }
    int plays = nChairCount < MAX_CHAIRS ? nChairCount : MAX_CHAIRS;
    for (int i = 0; i < plays; ++i) {
        if (PlayChair[i] == chair) {
            for (int j = 0; j < PLAY_LIST_LEN; ++j) {
                out[j] = PlayCards[i][j];
            }
            return CountValid(out, PLAY_LIST_LEN);
        }
    }
    return 0;
}

// ---- points ----

int CTrumpGameRule::AddTrickPoints(int, const int* cards, int)
{
    // Points are added before the end test so the last play counts too. The call must follow
    // RecordPlay, which finds the winner, and precede NextPlayer, which resets it.
    nTrickPoints += GetTrickPoints(0, cards, 0);
    if (nPlaysInTrick < nChairCount - 1) {
        return 0;
    }
    int w = (nWinningPlay >= 0 && nWinningPlay < MAX_CHAIRS) ? nWinningPlay : 0;
    int chair = PlayChair[w];
    int points = nTrickPoints;
    nTrickPoints = 0;
    // The pot is already emptied here, so with an invalid winning chair the points are returned
    // but credited to nobody.
    if (!ValidChair(chair)) {
        return points;
    }
    PointsWon[chair] += points;
    int plays = nChairCount < MAX_CHAIRS ? nChairCount : MAX_CHAIRS;
    for (int i = 0; i < plays; ++i) {
        for (int j = 0; j < PLAY_LIST_LEN; ++j) {
            int card = PlayCards[i][j];
            // The list of won point cards stops growing at PLAY_LIST_LEN; PointsWon still counts
            // everything.
            if (GetCardPoints(card) > 0 && PointCardsWonCount[chair] < PLAY_LIST_LEN) {
                PointCardsWon[chair][PointCardsWonCount[chair]++] = card;
            }
        }
    }
    return points;
}

// ---- end of the hand ----

int CTrumpGameRule::CheckGameOver(int, int, int)
{
    nGameOverCode = 0;
    // One chair still holding cards is enough to keep the hand going, and the code has then been
    // reset to 0.
    for (int c = 0; c < nChairCount; ++c) {
        if (GetHandCount(c) > 0) {
            return 0;
        }
    }
    nGameOverCode = 1;
    return 1;
}

int CRuleTable::CheckGameOver(int a, int b, int c)
{
    return CTrumpGameRule::CheckGameOver(a, b, c);
}

// ---- automatic play ----

int CTrumpGameRule::MakeAutoPlaySized(void* request, int size)
{
    // The size is tested only on this path; MakeAutoPlay itself trusts that the record reaches
    // past the card list.
    if (!request || size < AUTO_PLAY_RECORD_SIZE) {
        return 0;
    }
    return MakeAutoPlay(request);
}

int CTrumpGameRule::MakeAutoPlay(void* request)
{
    if (!request) {
        return 0;
    }
    int chair = ReadInt(request, PLAY_REQ_CHAIR);
    int out[PLAY_LIST_LEN];
    FillList(out, PLAY_LIST_LEN, NO_CARD);
    int type = PLAY_INVALID;
    int count = 0;
    if (ValidChair(chair)) {
        // A follower's cards are chosen against the lead and then classified; a leader simply
        // offers its first held card as a single. Nothing is recorded here, only proposed.
        if (nPlaysInTrick != 0) {
            int hand[PLAY_LIST_LEN];
            GetHandCards(chair, hand, PLAY_LIST_LEN);
            SelectFollowCards(hand, PLAY_LIST_LEN, out, nLedSuit, nLeadCount, PlayCards[0], nTrumpSuit, nLevel);
            type = GetPlayType(out, PLAY_LIST_LEN, nTrumpSuit, nLevel);
            count = CountValid(out, PLAY_LIST_LEN);
        } else {
            out[0] = GetFirstHeldCard(chair);
            if (out[0] != NO_CARD) {
                type = PLAY_SINGLE;
                count = 1;
            }
        }
    }
    // The answer is written even for an invalid chair or an empty hand, as PLAY_INVALID with count
    // 0 and NO_CARD in the list, and the return value is still 1.
    WriteInt(request, PLAY_REQ_TYPE, type);
    WriteInt(request, PLAY_REQ_COUNT, count);
    std::memcpy(static_cast<char*>(request) + PLAY_REQ_CARDS, out, sizeof(out));
    return 1;
}
