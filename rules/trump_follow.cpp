// Follow checks and follow hints, effective suits, points and the component
// sets used by the pattern rule.
#include "rule_table.h"
#include "play_util.h"

using namespace rules_detail;

namespace {

// Fives count 5, tens and kings 10, other cards 0. A five, a king and a seven give 15. Jokers and
// invalid codes leave early with 0, so empty list entries need no filtering by the callers.
int CardPointsOf(int card)
{
    if (!IsValidCardCode(card) || GetCardSuit(card) == SUIT_JOKER) {
        return 0;
    }
    int rank = GetCardRank(card);
    if (rank == RANK_5) {
        return 5;
    }
    if (rank == RANK_10 || rank == RANK_K) {
        return 10;
    }
    return 0;
}

int ListPoints(const int* list, int n)
{
    int points = 0;
    for (int i = 0; i < n; ++i) {
        points += CardPointsOf(list[i]);
    }
    return points;
}

// Width of a component in list g (g >= 1).
int ComponentWidth(const CountsBlock& block, int g)
{
    // Cards divided by groups gives the copies per face: a tractor of two pairs sits in list 2 and
    // has width 4 / 2 = 2, a triple in list 1 has width 3. List 0 holds the singles, and the test
    // on g avoids a division by zero there.
    return g > 0 ? CountsTotal(block.c) / g : 0;
}

}  // namespace

// ---- points ----

int CCardGameRule::GetCardPoints(int card)
{
    return CardPointsOf(card);
}

int CTrumpGameRule::GetCardPoints(int card)
{
    return CardPointsOf(card);
}

// The count arguments are ignored and PLAY_LIST_LEN entries are read, so the array must be at
// least that long.
int CCardGameRule::GetTrickPoints(int, const int* cards, int)
{
    return cards ? ListPoints(cards, PLAY_LIST_LEN) : 0;
}

// ---- effective suits ----

int CTrumpGameRule::GetFaceSuit(int face, int t, int l)
{
    if (face < 0 || face >= FACE_TABLE_SIZE) {
        return -1;
    }
    // A face index is suit * FACE_STRIDE + rank, and this takes it apart again.
    int suit = face / FACE_STRIDE;
    int rank = face % FACE_STRIDE;
    // Special trumps are reported as suit t, and plain cards of suit t already carry that number.
    // Comparing the result with t therefore finds the whole trump group.
    return IsTrump(suit, rank, 0, t, l) ? t : suit;
}

int CTrumpGameRule::GetPlaySuit(int card, int t, int l)
{
    if (!IsValidCardCode(card)) {
        return -1;
    }
    return GetFaceSuit(GetCardSuit(card) * FACE_STRIDE + GetCardRank(card), t, l);
}

int CTrumpGameRule::CountSuitInCounts(const int* counts, int s, int t, int l)
{
    int slots = nFaceSlots < FACE_TABLE_SIZE ? nFaceSlots : FACE_TABLE_SIZE;
    int n = 0;
    for (int i = 0; i < slots; ++i) {
        // An index that is a multiple of FACE_STRIDE has rank 0 and stands for no card.
        if (i % FACE_STRIDE == 0 || counts[i] == 0) {
            continue;
        }
        if (GetFaceSuit(i, t, l) == s) {
            n += counts[i];
        }
    }
    return n;
}

int CTrumpGameRule::CountSuitInList(const int* list, int n, int s, int t, int l)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (IsValidCardCode(list[i]) && GetPlaySuit(list[i], t, l) == s) {
            ++count;
        }
    }
    return count;
}

// Gives the one effective suit shared by the cards, or -1 when the table is empty or mixed.
// Special trumps count as suit t here, so a joker together with a plain card of the trump suit is
// still one suit.
int CTrumpGameRule::GetCountsSuit(const int* counts, int t, int l)
{
    int seen[5] = {0, 0, 0, 0, 0};
    int first = -1;
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        if (counts[i] == 0 || i % FACE_STRIDE == 0) {
            continue;
        }
        int s = GetFaceSuit(i, t, l);
        if (s < 0 || s > 4) {
            continue;
        }
        seen[s] = 1;
        if (first < 0) {
            first = i;
        }
    }
    int suits = seen[0] + seen[1] + seen[2] + seen[3] + seen[4];
    if (suits != 1) {
        return -1;
    }
    return GetFaceSuit(first, t, l);
}

// Counts distinct effective suits, not cards. Invalid entries yield -1 from GetPlaySuit and are
// left out.
int CTrumpGameRule::CountSuitsInList(const int* list, int n, int t, int l)
{
    int seen[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        int s = GetPlaySuit(list[i], t, l);
        if (s >= 0 && s <= 4) {
            seen[s] = 1;
        }
    }
    return seen[0] + seen[1] + seen[2] + seen[3] + seen[4];
}

// For a mixed or empty list GetCountsSuit gives -1, and the suit of the first valid card is used
// instead. Order in the list matters in that case.
int CRuleTable::GetListSuit(const int* list, int n, int t, int l)
{
    CardCounts counts;
    ZeroCounts(counts);
    AddListToCounts(list, n, counts);
    int s = GetCountsSuit(counts, t, l);
    if (s >= 0) {
        return s;
    }
    return GetPlaySuit(FirstValid(list, n), t, l);
}

int CRuleTable::CountFaceInList(const int* list, int n, int face)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (IsValidCardCode(list[i]) && GetCardFaceOf(list[i]) == face) {
            ++count;
        }
    }
    return count;
}

// ---- follow check and hint ----

BOOL CTrumpGameRule::CheckFollow(const int* hand, int n, const int* play, int playCount, int ledSuit, int leadCount,
                                 const int* leadList, int t, int l)
{
    if (!hand || !play || n <= 0) {
        return FALSE;
    }
    // Both arrays are n entries long and may contain empty entries. The play must have as many
    // valid cards as the lead before the suits are looked at.
    if (playCount != leadCount || CountValid(play, n) != playCount) {
        return FALSE;
    }
    int inHand = CountSuitInList(hand, n, ledSuit, t, l);
    int inPlay = CountSuitInList(play, n, ledSuit, t, l);
    // A hand short of the led suit must play what it has of it; otherwise the entire play must be
    // of that suit. For a lead of 4, a hand with 3 such cards must play exactly 3, and a hand with
    // 6 must play 4.
    if (inHand < leadCount) {
        if (inPlay != inHand) {
            return FALSE;
        }
    } else if (inPlay != leadCount) {
        return FALSE;
    }
    if (!(dwRuleFlags & RULE_FOLLOW_PATTERN) || !leadList) {
        return TRUE;
    }
    // The hand is counted with the played cards still in it, because the pattern check removes
    // matching cards from both sides as it goes.
    CardCounts handCounts, playCounts;
    ZeroCounts(handCounts);
    ZeroCounts(playCounts);
    AddListToCounts(hand, n, handCounts);
    AddListToCounts(play, n, playCounts);
    return CheckFollowPattern(leadList, n, ledSuit, handCounts, playCounts, 0, t, l);
}

// Chooses cards that follow a lead and writes them to the front of out, with NO_CARD behind them.
// The return value is 1 on each path, so callers have to look at out to see what was chosen. The
// array out needs room for n entries.
int CTrumpGameRule::SelectFollowCards(const int* hand, int n, int* out, int ledSuit, int wanted, const int* leadList,
                                      int t, int l)
{
    if (!out || n <= 0) {
        return 1;
    }
    FillList(out, n, NO_CARD);
    if (!hand) {
        return 1;
    }
    if (wanted > n) {
        wanted = n;
    }
    // used[i]: hand entry i is already in out
    bool used[PLAY_LIST_LEN * 2] = {};
    const int maxUsed = PLAY_LIST_LEN * 2;
    // The cap comes after FillList, so the full output is cleared while the loops stay within
    // used.
    if (n > maxUsed) {
        n = maxUsed;
    }
    int taken = 0;
    int inHand = CountSuitInList(hand, n, ledSuit, t, l);
    // There is a choice to make only if the hand has more led-suit cards than wanted. Otherwise
    // they are all taken below and other suits fill the gap.
    if (inHand > wanted) {
        if ((dwRuleFlags & RULE_FOLLOW_PATTERN) && leadList) {
            CardCounts handCounts, pick;
            ZeroCounts(handCounts);
            ZeroCounts(pick);
            AddListToCounts(hand, n, handCounts);
            // Hint mode writes the cards to pick instead of judging a play. The result is not
            // needed, since the loop after this one tops up whatever the pattern left open.
            CheckFollowPattern(leadList, n, ledSuit, handCounts, pick, 1, t, l);
            // exactly as many cards of each face as the hint picked
            for (int i = 0; i < n && taken < wanted; ++i) {
                int face = GetCardFaceOf(hand[i]);
                if (face > 0 && face < FACE_TABLE_SIZE && pick[face] > 0 && GetPlaySuit(hand[i], t, l) == ledSuit) {
                    --pick[face];
                    out[taken++] = hand[i];
                    used[i] = true;
                }
            }
        }
        // Remaining places go to led-suit cards in hand order. This loop does the whole selection
        // when the pattern rule is off or no lead list is given.
        for (int i = 0; i < n && taken < wanted; ++i) {
            if (!used[i] && IsValidCardCode(hand[i]) && GetPlaySuit(hand[i], t, l) == ledSuit) {
                out[taken++] = hand[i];
                used[i] = true;
            }
        }
        return 1;
    }
    for (int i = 0; i < n && taken < wanted; ++i) {
        if (IsValidCardCode(hand[i]) && GetPlaySuit(hand[i], t, l) == ledSuit) {
            out[taken++] = hand[i];
            used[i] = true;
        }
    }
    // The led suit is used up at this point, so the rest of the places take other cards in hand
    // order.
    for (int i = 0; i < n && taken < wanted; ++i) {
        if (!used[i] && IsValidCardCode(hand[i])) {
            out[taken++] = hand[i];
            used[i] = true;
        }
    }
    return 1;
}

// ---- the pattern rule ----

BOOL CTrumpGameRule::CheckFollowPattern(const int* leadList, int n, int ledSuit, const int* handCounts, int* playCounts,
                                        int hint, int t, int l)
{
    CardCounts leadCounts;
    ZeroCounts(leadCounts);
    AddListToCounts(leadList, n, leadCounts);
    return CheckFollowPatternCounts(leadCounts, ledSuit, handCounts, playCounts, hint, t, l);
}

BOOL CTrumpGameRule::CheckFollowPatternCounts(const int* leadCounts, int ledSuit, const int* handCounts,
                                              int* playCounts, int hint, int t, int l)
{
    // The lead is taken apart into components, and the hand must answer each one as closely as it
    // can. In check mode the play has to contain what the hand could offer; in hint mode the
    // answer is collected in playCounts, which must come in zeroed, and play stays empty.
    ComponentSet lead, hand, play;
    SplitComponents(leadCounts, ledSuit, &lead, t, l);
    SplitComponents(handCounts, ledSuit, &hand, t, l);
    if (!hint) {
        SplitComponents(playCounts, ledSuit, &play, t, l);
    }
    // Lead cards still to be answered. It is compared with the cards left in the hand to detect
    // when there is no choice any more.
    int remaining = CountsTotal(leadCounts);
    BOOL result = TRUE;
    bool done = false;

    // Longest lead components come first, so long runs in the hand are not broken up for short
    // ones. The loop ends at list 1, so single cards in the lead make no pattern demand.
    for (int g = 15; g >= 1 && !done; --g) {
        for (size_t e = 0; e < lead.Lists[g].size() && !done; ++e) {
            int k = ComponentWidth(lead.Lists[g][e], g);
            if (k <= 0) {
                continue;
            }
            int matched = 0;
            int want = g;
            // One lead component may be answered in pieces. For three linked pairs against a hand
            // with two linked pairs, a separate pair and enough other cards, want falls from 3 to
            // 2, matched becomes 2 and remaining drops from 6 to 2, then want is 1 and the
            // separate pair completes it.
            while (want >= 1 && matched < g && !done) {
                while (matched < g && want >= 1 && HasComponent(&hand, want, k)) {
                    if (hint) {
                        TakeComponent(&hand, want, k, playCounts, t, l);
                    } else {
                        // The hand can offer this shape, so a play without it breaks the rule and
                        // the check ends at once.
                        if (!HasComponent(&play, want, k)) {
                            result = FALSE;
                            done = true;
                            break;
                        }
                        // The cards taken from the play are also removed from the hand, so both
                        // sides describe what is left when the next shape is sought.
                        CardCounts taken;
                        ZeroCounts(taken);
                        TakeComponent(&play, want, k, taken, t, l);
                        TakeMatchingComponent(&hand, want, k, taken, t, l);
                    }
                    matched += want;
                    remaining -= want * k;
                    want = g - matched;
                }
                if (done || matched >= g) {
                    break;
                }
                int handLeft = CountComponentCards(&hand);
                // When the hand has no more cards than are still to be answered, they must all go.
                // Hint mode adds them to the picks; check mode asks whether the play still holds
                // at least that many.
                if (handLeft <= remaining) {
                    if (hint) {
                        SumComponents(&hand, playCounts);
                        FreeComponents(&hand);
                        result = TRUE;
                    } else {
                        result = CountComponentCards(&play) >= handLeft;
                    }
                    done = true;
                    break;
                }
                if (want == 1) {
                    if (k >= 3) {
                        if (CountBigComponents(&hand, k) == 0) {
                            // triples are answered with pairs
                            --k;
                            // The decrement at the end of the loop follows, so one is added here.
                            // For a lone triple, g is 1 and matched 0: want becomes 2, is lowered
                            // to 1, and the search goes on for one pair.
                            want = g - matched + 1;
                        }
                    } else if (CountBigComponents(&hand, 2) == 0) {
                        break;  // this lead component is given up
                    }
                }
                --want;
            }
        }
    }
    FreeComponents(&lead);
    FreeComponents(&hand);
    FreeComponents(&play);
    return result;
}

// ---- component sets ----

int CTrumpGameRule::SplitComponents(const int* counts, int s, ComponentSet* set, int t, int l)
{
    // The split is greedy: from the widest k down to 2, tractors are taken before loose tuples,
    // and single cards come last. If pairs can form tractors of two, 5 5 6 6 9 9 K of one suit
    // gives a tractor in list 2, a pair in list 1 and a single in list 0. New blocks are appended
    // to the set, not put in place of old ones.
    if (!set || !counts) {
        return 0;
    }
    // Found cards are taken out of this copy, which is what ends the loops below. The caller's
    // table stays unchanged.
    CardCounts work;
    CopyCounts(work, counts);
    int added = 0;
    int top = nDeckCount < 15 ? nDeckCount : 15;
    for (int k = top; k >= 2; --k) {
        if (TractorLengths[k] > 0) {
            for (;;) {
                CountsBlock block;
                int length = 0;
                if (!FindTractorWrapped(TractorLengths[k], k, work, s, block.c, 1, &length, t, l)) {
                    break;
                }
                // The list index is the number of groups, so 6 cards of width 2 go to list 3.
                // Longer runs share list 15, the last one in the set.
                int g = CountsTotal(block.c) / k;
                if (g > 15) {
                    g = 15;
                }
                set->Lists[g].push_back(block);
                ++added;
            }
        }
        for (;;) {
            CountsBlock block;
            if (!FindTuple(k, work, s, block.c, 1, t, l)) {
                break;
            }
            set->Lists[1].push_back(block);
            ++added;
        }
    }
    for (;;) {
        CountsBlock block;
        if (!FindTuple(1, work, s, block.c, 1, t, l)) {
            break;
        }
        set->Lists[0].push_back(block);
        ++added;
    }
    return added;
}

void CTrumpGameRule::FreeComponents(ComponentSet* set)
{
    if (!set) {
        return;
    }
    for (auto& list : set->Lists) {
        list.clear();
    }
}

// Longer components count as well, because a shorter piece can be cut from them: a request for g 2
// and k 2 is met by three linked pairs in list 3. The width must match exactly, and list 0 is not
// searched.
BOOL CTrumpGameRule::HasComponent(const ComponentSet* set, int g, int k)
{
    if (!set) {
        return FALSE;
    }
    for (int list = g < 1 ? 1 : g; list < 16; ++list) {
        for (const CountsBlock& block : set->Lists[list]) {
            if (ComponentWidth(block, list) == k) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Uses the first fit from list g upwards, so the shortest suitable run is cut and longer ones are
// kept for later demands. The cards go to out.
int CTrumpGameRule::TakeComponent(ComponentSet* set, int g, int k, int* out, int t, int l)
{
    if (!set) {
        return 0;
    }
    for (int list = g < 1 ? 1 : g; list < 16; ++list) {
        for (size_t e = 0; e < set->Lists[list].size(); ++e) {
            if (ComponentWidth(set->Lists[list][e], list) == k) {
                // The suit is read before removal, since the leftover cards have to be split again
                // under the same suit.
                int s = GetCountsSuit(set->Lists[list][e].c, t, l);
                return RemoveComponent(set, list, k, static_cast<int>(e), g, out, s, t, l);
            }
        }
    }
    return 0;
}

// Looks for the component that contains the given cards rather than one of a given shape. This
// keeps the hand in step with cards already taken from the play.
int CTrumpGameRule::TakeMatchingComponent(ComponentSet* set, int g, int k, const int* counts, int t, int l)
{
    if (!set || !counts) {
        return 0;
    }
    for (int list = g < 1 ? 1 : g; list < 16; ++list) {
        for (size_t e = 0; e < set->Lists[list].size(); ++e) {
            if (ContainsCounts(set->Lists[list][e].c, counts, FACE_TABLE_SIZE)) {
                int s = GetCountsSuit(set->Lists[list][e].c, t, l);
                // RemoveComponent takes a non-const table, so it gets a copy; groups 0 makes it
                // subtract these exact cards instead of picking groups itself.
                CardCounts take;
                CopyCounts(take, counts);
                RemoveComponent(set, list, k, static_cast<int>(e), 0, take, s, t, l);
                return 1;
            }
        }
    }
    return 0;
}

int CTrumpGameRule::RemoveComponent(ComponentSet* set, int index, int k, int entry, int groups, int* out, int s, int t,
                                    int l)
{
    if (!set || index < 0 || index >= 16 || entry < 0 || entry >= static_cast<int>(set->Lists[index].size())) {
        return 0;
    }
    // The block is copied before the erase, and the erase comes before the split, because
    // SplitComponents appends to this same set. Cutting two groups from three linked pairs leaves
    // one pair, which goes back into list 1.
    CountsBlock rest = set->Lists[index][entry];
    if (groups > 0) {
        MoveCounts(rest.c, out, groups, k, FACE_TABLE_SIZE);
    } else if (ContainsCounts(rest.c, out, FACE_TABLE_SIZE)) {
        SubtractCounts(rest.c, out, FACE_TABLE_SIZE);
    }
    set->Lists[index].erase(set->Lists[index].begin() + entry);
    if (CountsTotal(rest.c) > 0) {
        SplitComponents(rest.c, s, set, t, l);
    }
    // Tells whether this list still has entries, not whether the removal worked. Taking the last
    // component of a list also returns 0.
    return set->Lists[index].empty() ? 0 : 1;
}

// Adds to out without clearing it. The hint relies on this to add leftover cards to those already
// picked; other callers zero the table first. The total returned includes what was in out before.
int CTrumpGameRule::SumComponents(const ComponentSet* set, int* out)
{
    if (!set) {
        return 0;
    }
    for (const auto& list : set->Lists) {
        for (const CountsBlock& block : list) {
            AddCounts(out, block.c, FACE_TABLE_SIZE);
        }
    }
    return CountsTotal(out);
}

int CTrumpGameRule::CountComponentCards(const ComponentSet* set)
{
    CardCounts sum;
    ZeroCounts(sum);
    return SumComponents(set, sum);
}

// Counts faces with at least k copies, not blocks. Three linked pairs in one block count as 3 for
// k = 2.
int CTrumpGameRule::CountBigComponents(const ComponentSet* set, int k)
{
    if (!set) {
        return 0;
    }
    int n = 0;
    for (const auto& list : set->Lists) {
        for (const CountsBlock& block : list) {
            for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
                if (block.c[i] >= k) {
                    ++n;
                }
            }
        }
    }
    return n;
}

BOOL CTrumpGameRule::ComponentContains(const ComponentSet* set, const int* counts)
{
    CardCounts sum;
    ZeroCounts(sum);
    SumComponents(set, sum);
    return ContainsCounts(sum, counts, FACE_TABLE_SIZE);
}

// The components are pooled, reduced and split afresh, so what is left may form other shapes than
// before. The set is emptied first because SplitComponents appends.
int CTrumpGameRule::RemoveComponentCards(ComponentSet* set, const int* counts, int s, int t, int l)
{
    if (!set) {
        return 0;
    }
    CardCounts sum;
    ZeroCounts(sum);
    SumComponents(set, sum);
    SubtractCounts(sum, counts, FACE_TABLE_SIZE);
    FreeComponents(set);
    return SplitComponents(sum, s, set, t, l);
}
