// Play classification: singles, tuples, tractors and throws, the search for
// tuples and tractors inside a set, the throw checks and CheckPlay.
#include "rule_table.h"
#include "play_util.h"

using namespace rules_detail;

namespace {

// One slot per face index, so SortFacesUp cannot overrun its output even if all faces are marked.
enum { MAX_SORTED_FACES = FACE_TABLE_SIZE };

}  // namespace

int CTrumpGameRule::TractorTypeOf(int k)
{
    return k == 2 ? PLAY_TRACTOR_PAIRS : k == 3 ? PLAY_TRACTOR_TRIPLES : PLAY_INVALID;
}

int CTrumpGameRule::TupleTypeOf(int k)
{
    return k == 2 ? PLAY_PAIR : k == 3 ? PLAY_TRIPLE : PLAY_INVALID;
}

// A total of k together with one entry equal to k leaves no room for other faces. Two different
// cards have a total of 2 but entries of 1 and 1, so they are not a pair.
BOOL CTrumpGameRule::IsTuple(const int* counts, int k)
{
    if (CountsTotal(counts) != k) {
        return FALSE;
    }
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        if (counts[i] == k) {
            return TRUE;
        }
    }
    return FALSE;
}

// Tests run from the simplest shape to the most complex, and PLAY_THROW is what remains.
// PLAY_INVALID is kept for a null list or one that adds no cards.
int CTrumpGameRule::GetPlayType(const int* list, int n, int t, int l)
{
    if (!list) {
        return PLAY_INVALID;
    }
    CardCounts counts;
    ZeroCounts(counts);
    if (AddListToCounts(list, n, counts) == 0) {
        return PLAY_INVALID;
    }
    if (IsTuple(counts, 1)) {
        return PLAY_SINGLE;
    }
    if (IsTuple(counts, 2)) {
        return PLAY_PAIR;
    }
    if (IsTuple(counts, 3)) {
        return PLAY_TRIPLE;
    }
    // TractorLengths[k] is the smallest number of groups for width k. A value of 0 or less
    // switches that tractor off, because IsTractor refuses it, and the cards then count as a
    // throw.
    if (IsTractor(counts, TractorLengths[2], 2, t, l)) {
        return PLAY_TRACTOR_PAIRS;
    }
    if (IsTractor(counts, TractorLengths[3], 3, t, l)) {
        return PLAY_TRACTOR_TRIPLES;
    }
    return PLAY_THROW;
}

int CTrumpGameRule::GetLeadType(const int* list, int n, int t, int l)
{
    int type = GetPlayType(list, n, t, l);
    if (type != PLAY_THROW) {
        return type;
    }
    // A throw as a lead needs the rule flag and a single effective suit; the other shapes have
    // already been returned above.
    if (!(dwRuleFlags & RULE_THROW_ALLOWED)) {
        return PLAY_INVALID;
    }
    CardCounts counts;
    ZeroCounts(counts);
    AddListToCounts(list, n, counts);
    return GetCountsSuit(counts, t, l) >= 0 ? PLAY_THROW : PLAY_INVALID;
}

// Whether the "A"-"2" wrap of suit s may be used with k cards of each.
static bool WrapAllowed(DWORD flags, int s, int l, int lowest, int highest)
{
    if (!(flags & RULE_ACE_TWO_WRAP) || s < 0 || s >= 4) {
        return false;
    }
    // At the lowest or highest level one end of the wrap is itself of the level rank, so a second
    // flag is needed. If the levels ran from 2 to 14, level 5 would pass here without it, while
    // levels 2 and 14 would need it.
    return (l != lowest && l != highest) || (flags & RULE_WRAP_AT_EDGE_LEVELS);
}

BOOL CTrumpGameRule::IsTractor(const int* counts, int groups, int k, int t, int l)
{
    if (groups <= 0) {
        return FALSE;
    }
    CardCounts copy;
    CopyCounts(copy, counts);
    int s = GetCountsSuit(copy, t, l);
    if (s < 0) {
        return FALSE;
    }
    // For the wrap, the "A" is taken out and counted as one group, and the remaining cards must
    // form a run by themselves. With pairs of A, 2 and 3 and groups 3, the pairs of 2 and 3 are
    // left to make a run of 2. The "2" stays in the set, so the remaining run has to include it.
    if (WrapAllowed(dwRuleFlags, s, l, nLowestLevel, nHighestLevel)) {
        int two = s * FACE_STRIDE + nLowestLevel;
        int ace = s * FACE_STRIDE + nHighestLevel;
        if (two > 0 && ace < FACE_TABLE_SIZE && copy[two] == k && copy[ace] == k) {
            copy[ace] = 0;
            --groups;
        }
    }
    return IsRunOfTuples(copy, groups, k, t, l);
}

// Sorts the faces of marked (non-zero entries) from lowest to highest;
// returns their number.
static int SortFacesUp(CTrumpGameRule* rule, const int* marked, int* sorted, int t, int l)
{
    int m = 0;
    for (int face = 1; face < FACE_TABLE_SIZE; ++face) {
        if (marked[face] == 0) {
            continue;
        }
        // Insertion sort: the new face goes before the first one that ranks higher, or at the end
        // if there is none. The order comes from CompareFaces because index order ignores trump
        // and level.
        int at = m;
        for (int j = 0; j < m; ++j) {
            if (rule->CompareFaces(sorted[j], face, 0, 1, t, l) > 0) {
                at = j;
                break;
            }
        }
        for (int j = m; j > at; --j) {
            sorted[j] = sorted[j - 1];
        }
        sorted[at] = face;
        ++m;
    }
    return m;
}

BOOL CTrumpGameRule::IsRunOfTuples(const int* counts, int groups, int k, int t, int l)
{
    // Must come before the remainder below, which would otherwise divide by zero.
    if (k <= 0) {
        return FALSE;
    }
    int total = CountsTotal(counts);
    // The groups value is a minimum, so longer runs pass. With groups 2 and k 2, six cards go on
    // to the next tests, while three are too few and five do not divide into pairs.
    if (total < groups * k || total % k != 0) {
        return FALSE;
    }
    // Each face present must have exactly k cards: four of one face and two of another total six,
    // but are not three pairs.
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        if (counts[i] != 0 && counts[i] != k) {
            return FALSE;
        }
    }
    int sorted[MAX_SORTED_FACES];
    int m = SortFacesUp(this, counts, sorted, t, l);
    // The test for 0 matters when IsTractor has lowered groups to 0 for the wrap; an empty set
    // would otherwise pass as a run.
    if (m < groups || m == 0) {
        return FALSE;
    }
    for (int i = 0; i + 1 < m; ++i) {
        if (!AreFacesAdjacent(sorted[i], sorted[i + 1], 1, t, l)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CTrumpGameRule::FindTuple(int k, int* counts, int s, int* out, int take, int t, int l)
{
    // Cleared before the first test, so out is an empty table whenever the search fails. It must
    // therefore not be the same table as counts.
    ZeroCounts(out);
    if (k <= 0 || CountsTotal(counts) < k) {
        return FALSE;
    }
    CardCounts marked;
    ZeroCounts(marked);
    bool any = false;
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        // A face index is suit * FACE_STRIDE + rank, so multiples of FACE_STRIDE have rank 0 and
        // are passed over.
        if (i % FACE_STRIDE != 0 && counts[i] >= k && GetFaceSuit(i, t, l) == s) {
            marked[i] = counts[i];
            any = true;
        }
    }
    if (!any) {
        return FALSE;
    }
    int face = GetHighestFace(marked, 0, t, l);
    if (face <= 0 || face >= FACE_TABLE_SIZE) {
        return FALSE;
    }
    out[face] = k;
    // Subtracts k cards and not the whole entry: taking a pair from three equal cards leaves a
    // single for a later search with k 1.
    if (take) {
        counts[face] -= k;
    }
    return TRUE;
}

BOOL CTrumpGameRule::FindTractor(int groups, int k, int* counts, int s, int* out, int take, int* length, int t, int l)
{
    ZeroCounts(out);
    int want = length ? *length : 0;
    if (groups <= 0 || k <= 0 || CountsTotal(counts) < groups * k) {
        return FALSE;
    }
    CardCounts marked;
    ZeroCounts(marked);
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        if (i % FACE_STRIDE != 0 && counts[i] >= k && GetFaceSuit(i, t, l) == s) {
            marked[i] = 1;
        }
    }
    int sorted[MAX_SORTED_FACES];
    int m = SortFacesUp(this, marked, sorted, t, l);
    if (m < groups) {
        return FALSE;
    }

    // Walk down from the highest face; the run is sorted[low..top].
    int top = m - 1;
    int low = m - 1;
    // A wanted length of 1 is met by the highest face alone, so the walk below is skipped.
    bool complete = want > 0 && 1 >= want;
    // Suppose the faces 3, 4, 7, 8 and 9 of one suit qualify, with groups 2 and no wanted length.
    // The walk goes 9, 8, 7, meets the gap before 4 and stops with a run of 3. With a wanted
    // length of 2 it stops at 9 and 8.
    for (int i = m - 2; i >= 0 && !complete; --i) {
        if (AreFacesAdjacent(sorted[i], sorted[i + 1], 1, t, l)) {
            low = i;
            if (want > 0 && top - low + 1 >= want) {
                complete = true;
            }
        } else {
            // The first gap after a long enough run ends the search, so with no wanted length the
            // highest sufficient run is chosen, even if a longer one lies below. A run that is too
            // short is dropped, and counting starts again at the face under the gap.
            if (top - low + 1 >= groups) {
                break;
            }
            top = low = i;
            if (want > 0 && 1 >= want) {
                complete = true;
            }
        }
    }
    int run = top - low + 1;
    if (run < groups || (want > 0 && run < want)) {
        return FALSE;
    }
    // Each face gives k cards even if more are held; the surplus stays in counts.
    for (int i = low; i <= top; ++i) {
        out[sorted[i]] = k;
    }
    if (want == 0 && length) {
        *length = run;
    }
    if (take) {
        for (int i = low; i <= top; ++i) {
            counts[sorted[i]] -= k;
        }
    }
    return TRUE;
}

BOOL CTrumpGameRule::FindTractorWrapped(int groups, int k, int* counts, int s, int* out, int take, int* length, int t,
                                        int l)
{
    // The searches run on this copy, and counts is written back only after a success with take
    // set, so a failed attempt does not alter the caller's table.
    CardCounts copy;
    CopyCounts(copy, counts);
    int wantIn = length ? *length : 0;
    if (WrapAllowed(dwRuleFlags, s, l, nLowestLevel, nHighestLevel) && k > 0) {
        int two = s * FACE_STRIDE + nLowestLevel;
        int ace = s * FACE_STRIDE + nHighestLevel;
        if (two > 0 && ace < FACE_TABLE_SIZE && two != ace && copy[two] >= k && copy[ace] >= k) {
            // The "A" is removed before the search because it supplies one group at the low end.
            // The wanted length and the minimum are each lowered by one for it: pairs of A, 2 and
            // 3 with a wanted length of 3 become a search for 2 groups.
            copy[ace] -= k;
            int len = wantIn > 0 ? wantIn - 1 : 0;
            int g = groups > 1 ? groups - 1 : 1;
            // The "A" joins only a run that reaches down to the "2".
            if (FindTractor(g, k, copy, s, out, take, &len, t, l) && out[two] >= k) {
                out[ace] += k;
                if (length) {
                    *length = (wantIn > 0 ? wantIn : len + 1);
                }
                if (take) {
                    CopyCounts(counts, copy);
                }
                return TRUE;
            }
            // FindTractor may already have taken cards of a run that misses the "2", and the "A"
            // was removed as well, so the copy is restored before the ordinary search.
            CopyCounts(copy, counts);
        }
    }
    int len = wantIn;
    if (!FindTractor(groups, k, copy, s, out, take, &len, t, l)) {
        return FALSE;
    }
    if (length) {
        *length = len;
    }
    if (take) {
        CopyCounts(counts, copy);
    }
    return TRUE;
}

// ---- throws ----

BOOL CTrumpGameRule::CheckThrow(const int* list, int chair, const CardCounts* hands, int mode, int* out, int t, int l)
{
    if (!list) {
        return FALSE;
    }
    CardCounts counts;
    ZeroCounts(counts);
    // Reads PLAY_LIST_LEN entries whatever the number of cards, so a shorter list must be padded
    // with NO_CARD.
    AddListToCounts(list, PLAY_LIST_LEN, counts);
    return CheckLeadComponents(counts, chair, hands, mode, out, t, l);
}

BOOL CTrumpGameRule::CheckLeadComponents(const int* throwCounts, int chair, const CardCounts* hands, int mode, int* out,
                                         int t, int l)
{
    // Cleared ahead of the argument checks, so a mode 1 call that returns FALSE leaves a list of
    // NO_CARD and no stale cards.
    if (out && mode == 1) {
        FillList(out, PLAY_LIST_LEN, NO_CARD);
    }
    if (!throwCounts || !hands || !ValidChair(chair) || nChairCount > MAX_CHAIRS) {
        return FALSE;
    }
    int s = GetCountsSuit(throwCounts, t, l);
    if (s < 0) {
        return FALSE;
    }

    CardCounts held[MAX_CHAIRS];
    for (int c = 0; c < nChairCount; ++c) {
        CopyCounts(held[c], hands[c]);
    }
    for (int f = 1; f < FACE_TABLE_SIZE; ++f) {
        // The thrown cards leave the thrower's copy, so they are not compared with themselves. A
        // face the hand cannot cover is left as it is, which keeps the count from going below
        // zero.
        if (throwCounts[f] > 0 && held[chair][f] >= throwCounts[f]) {
            held[chair][f] -= throwCounts[f];
        }
    }
    // Without the flag, cards the thrower keeps back can beat the throw just as another chair's
    // can.
    bool skipThrower = mode == 0 && (dwRuleFlags & RULE_THROW_SKIP_THROWER);

    // Two flags let the check and the forced play follow different rules. Here each thrown face is
    // compared with single cards: a pair of 9s falls to one 10 of the same effective suit, whereas
    // under the component rule further down it takes a pair to beat it.
    bool singles = (mode == 0 && (dwRuleFlags & RULE_THROW_SINGLES_CHECK)) ||
                   (mode == 1 && (dwRuleFlags & RULE_THROW_SINGLES_FORCE));
    if (singles) {
        int chosen = -1;
        for (int e = 1; e < FACE_TABLE_SIZE; ++e) {
            if (throwCounts[e] <= 0) {
                continue;
            }
            bool beaten = false;
            for (int c = 0; c < nChairCount && !beaten; ++c) {
                if (skipThrower && c == chair) {
                    continue;
                }
                for (int f = 1; f < FACE_TABLE_SIZE && !beaten; ++f) {
                    if (held[c][f] > 0 && f % FACE_STRIDE != 0 && GetFaceSuit(f, t, l) == s &&
                        CompareFaces(e, f, 1, 0, t, l) < 0) {
                        beaten = true;
                    }
                }
            }
            if (!beaten) {
                continue;
            }
            if (mode == 0) {
                return FALSE;
            }
            // Chooses among the beaten faces. If a 5 is thrown once and an 8 twice, and both are
            // beaten, RULE_THROW_FORCE_MOST picks the 8 and RULE_THROW_FORCE_LOWEST the 5. If both
            // flags are set, the first decides; with neither, the last beaten face in index order
            // is kept.
            if (chosen < 0) {
                chosen = e;
            } else if (dwRuleFlags & RULE_THROW_FORCE_MOST) {
                if (throwCounts[e] > throwCounts[chosen] ||
                    (throwCounts[e] == throwCounts[chosen] && CompareFaces(e, chosen, 0, 0, t, l) > 0)) {
                    chosen = e;
                }
            } else if (dwRuleFlags & RULE_THROW_FORCE_LOWEST) {
                if (CompareFaces(e, chosen, 0, 0, t, l) < 0) {
                    chosen = e;
                }
            } else {
                chosen = e;
            }
        }
        if (mode == 0) {
            return TRUE;
        }
        // One card is requested even if the chosen face was thrown as a pair. If nothing was
        // beaten, chosen is still -1 and out stays all NO_CARD.
        if (chosen > 0 && out) {
            CardCounts one;
            ZeroCounts(one);
            one[chosen] = 1;
            TakeCardsByCounts(one, out, chair);
        }
        return TRUE;
    }

    // Component rule: every tractor and tuple of the throw against the best
    // of the same shape in each hand.
    CardCounts rest;
    CopyCounts(rest, throwCounts);
    bool beatenAny = false;
    // Whether some hand's best tractor (or tuple) of width k beats comp; a
    // beaten component is what the thrower must play in mode 1.
    auto check = [&](const int* comp, int k, bool tractor) {
        for (int c = 0; c < nChairCount; ++c) {
            if (skipThrower && c == chair) {
                continue;
            }
            CardCounts mine, best;
            CopyCounts(mine, held[c]);
            int olen = 0;
            bool beats = tractor ? FindTractorWrapped(TractorLengths[k], k, mine, s, best, 0, &olen, t, l) &&
                                       CompareByHighestFace(comp, best, t, l) < 0
                                 : FindTuple(k, mine, s, best, 0, t, l) && CompareByFirstFace(comp, best, t, l) < 0;
            if (beats) {
                beatenAny = true;
                if (mode == 1 && out) {
                    TakeCardsByCounts(comp, out, chair);
                }
                return;
            }
        }
    };
    int top = nDeckCount < 15 ? nDeckCount : 15;
    // Wide shapes come before narrow ones and tractors before tuples, because each find removes
    // its cards from rest. With a minimum of 2 groups, 7 7 8 8 K splits into the tractor 7 7 8 8
    // and the single K; looking for pairs first would break up the tractor.
    for (int k = top; k >= 2; --k) {
        if (TractorLengths[k] <= 0) {
            continue;
        }
        CardCounts comp;
        int len = 0;
        while (FindTractorWrapped(TractorLengths[k], k, rest, s, comp, 1, &len, t, l)) {
            check(comp, k, true);
            // The search has stored the length it found here. Left in place, that value would be a
            // wanted length for the next round and hide tractors of other lengths.
            len = 0;
        }
    }
    for (int k = top; k >= 1; --k) {
        CardCounts comp;
        // Ends because each hit takes k cards out of rest; the last pass, with k 1, uses up the
        // single cards.
        while (FindTuple(k, rest, s, comp, 1, t, l)) {
            check(comp, k, false);
        }
    }
    if (mode == 0) {
        return beatenAny ? FALSE : TRUE;
    }
    // If no component put a card into out, the lowest thrown face is used instead, with nDeckCount
    // as the number of copies asked for.
    if (out && CountValid(out, PLAY_LIST_LEN) == 0) {
        int lowest = GetLowestFace(throwCounts, 0, t, l);
        if (lowest > 0 && lowest < FACE_TABLE_SIZE) {
            CardCounts all;
            ZeroCounts(all);
            all[lowest] = nDeckCount;
            TakeCardsByCounts(all, out, chair);
        }
    }
    return TRUE;
}

// Applies the single-card comparison to two plain lists, with no hands or chairs: TRUE means that
// no remaining card of the same effective suit ranks above a thrown face. Pairs and tractors in
// othersList are not considered as such.
BOOL CRuleTable::IsThrowSafe(const int* throwList, const int* othersList, int n, int t, int l)
{
    if (!throwList || !othersList) {
        return FALSE;
    }
    CardCounts thrown, others;
    ZeroCounts(thrown);
    ZeroCounts(others);
    AddListToCounts(throwList, n, thrown);
    AddListToCounts(othersList, n, others);
    int s = GetCountsSuit(thrown, t, l);
    if (s < 0) {
        return FALSE;
    }
    for (int f = 1; f < FACE_TABLE_SIZE; ++f) {
        // Lets othersList still include the thrown cards. Subtracting the smaller of the two
        // numbers stops at zero: one held and two thrown gives 0, not -1.
        others[f] -= thrown[f] < others[f] ? thrown[f] : others[f];
    }
    for (int e = 1; e < FACE_TABLE_SIZE; ++e) {
        if (thrown[e] <= 0) {
            continue;
        }
        for (int f = 1; f < FACE_TABLE_SIZE; ++f) {
            if (others[f] > 0 && f % FACE_STRIDE != 0 && GetFaceSuit(f, t, l) == s &&
                CompareFaces(e, f, 1, 0, t, l) < 0) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

// ---- CheckPlay ----

int CCardGameRule::CheckPlay(int, const int*, int, int, int* out)
{
    // The base class refuses all plays and leaves an empty list; a derived rule has to override
    // this to accept any.
    if (out) {
        FillList(out, PLAY_LIST_LEN, NO_CARD);
    }
    return 0;
}

int CTrumpGameRule::CheckPlay(int chair, const int* play, int count, int, int* out)
{
    if (!out) {
        return 0;
    }
    // Wiped before play is read, so passing one array for both would erase the play.
    FillList(out, PLAY_LIST_LEN, NO_CARD);
    if (!play || !ValidChair(chair)) {
        return 0;
    }
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        if (play[i] != NO_CARD && !IsValidCardCode(play[i])) {
            return 0;
        }
    }
    int valid = CountValid(play, PLAY_LIST_LEN);
    // The caller's count must match the number of real cards in the list, and the chair must hold
    // them all, before shape or follow rules are looked at.
    if (valid == 0 || count != valid || !HoldsAll(chair, play, PLAY_LIST_LEN)) {
        return 0;
    }

    if (nPlaysInTrick == 0) {
        int type = GetPlayType(play, PLAY_LIST_LEN, nTrumpSuit, nLevel);
        // Leads of other shapes need no further test, as they cannot be split into components that
        // might be beaten separately.
        if (type == PLAY_THROW) {
            if (!(dwRuleFlags & RULE_THROW_ALLOWED)) {
                return 0;
            }
            // The first call only asks, hence the null list. When it fails, the second call runs
            // in mode 1 to fill out, and -1 tells the caller to look there instead of treating the
            // play as simply refused.
            if (!CheckThrow(play, chair, HandCounts, 0, nullptr, nTrumpSuit, nLevel)) {
                CheckThrow(play, chair, HandCounts, 1, out, nTrumpSuit, nLevel);
                return -1;
            }
        }
    } else {
        int hand[PLAY_LIST_LEN];
        GetHandCards(chair, hand, PLAY_LIST_LEN);
        // The lead is taken from PlayCards[0] with the stored nLedSuit and nLeadCount, so a follow
        // is measured against the first play of the trick, not the one currently winning.
        if (!CheckFollow(hand, PLAY_LIST_LEN, play, count, nLedSuit, nLeadCount, PlayCards[0], nTrumpSuit, nLevel)) {
            return 0;
        }
    }
    // Reached for accepted plays alone; the copy keeps the positions of play, including any
    // NO_CARD gaps.
    for (int i = 0; i < PLAY_LIST_LEN; ++i) {
        out[i] = play[i];
    }
    return 1;
}
