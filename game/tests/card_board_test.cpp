/*
 * Checks the rules and the arithmetic of the card board without a window: sorting, places, hit
 * tests, calls, legal selections, the deal, burying and the return to a running game. Board makes
 * a CCardBoardCore, which a test feeds with 45-entry lists or a game state before it reads back
 * sprites, rectangles or action structs. Chairs become positions relative to the own chair, which
 * is at position 3: with own chair 0, chair 2 is position 1. Longer games come from CTableFixture,
 * moved on in the order Start, PassAll, Bury, PlayOne. The sort card lies outside the board and is
 * shared between tests, so SortCardScope puts it back.
 */
#include "card_board_core.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_state_core.h"
#include "rule_table.h"
#include "seat_map.h"
#include "table_fixture.h"

namespace {

// Spade "2" as the sort card.
struct SortCardScope {
    // This initializer runs before the constructor body, so it keeps the old card before
    // SetSortTrumpCard replaces it. Without the restore a later test would sort by this test's
    // suit. The destructor also runs when an ASSERT leaves the test early.
    int saved = GetSortTrumpCard();
    explicit SortCardScope(int card) { SetSortTrumpCard(card); }
    ~SortCardScope() { SetSortTrumpCard(saved); }
};

// Pads the codes with -1, the mark of an empty entry, to the 45 places of a hand. The full length
// matters because the board reads beyond the count it is given: HandPlacesAreCentredAndBounded
// passes a count of 1 and gets 23 cards placed. A caller passes at most 45 codes.
std::vector<int> List45(std::initializer_list<int> codes)
{
    std::vector<int> list(45, -1);
    int i = 0;
    for (int c : codes) {
        list[i++] = c;
    }
    return list;
}

// Skips places without a card, so a centred hand can be compared with a plain list wherever it
// begins. The codes stay in place order, which is what the sort test checks. The position must be
// one of the table's four, as the sprite pointer is used directly.
std::vector<int> HandCodes(const CCardBoardCore& board, int position)
{
    std::vector<int> codes;
    for (int k = 0; k < 45; ++k) {
        const CardSprite* s = board.GetHandPlace(position, k);
        if (s->Present) {
            codes.push_back(s->Code);
        }
    }
    return codes;
}

// The context goes in first because the layouts depend on it: place 0 of my hand is at x 0 for
// 1024 by 768 but at 13 for 800 by 600, and a looker's cards lie face down. The deck is not laid
// out here; DeckRedrawRectangles does that itself.
CCardBoardCore Board(int own, bool looker = false, TableGeometry g = {1024, 768, false})
{
    CCardBoardCore board;
    board.SetContext({own, looker, g});
    board.LayoutHands();
    board.LayoutPlayed();
    return board;
}

// Goes through LoadSnapshot, which takes raw bytes, so the size passed is that of the whole
// struct.
CGameStateCore StateFrom(const TableSnapshotInfo& s)
{
    CGameStateCore state;
    state.LoadSnapshot(reinterpret_cast<const uint8_t*>(&s), sizeof(s));
    return state;
}

// A code is the start of a suit block plus the rank, counted from the "2", with three runs of 13
// in each block: diamonds from 0, clubs from 39, hearts from 78, spades from 117. So heart "5" is
// 78 + 3 = 81, and 94 and 107 are its other copies. From 156 on small and big jokers alternate.
constexpr int kHeart5 = 81, kBigJoker = 157, kSpade3 = 118, kHeart3 = 79, kClub3 = 40, kSpade2 = 117, kDiamond2 = 0,
              kSpadeA = 129, kHeartK = 89;

}  // namespace

// Heaviest first, at level "2" with spades as trump: heart "5" stands above even the big joker,
// then come the black "3"s, then the "2"s with the trump's own in front. Heart "3" ends last,
// since only a "3" of the trump's colour is lifted out of its suit.
TEST(CardBoard, SortsAHandAsTheTableShows)
{
    SortCardScope scope(117);
    CCardBoardCore board = Board(0);
    const std::vector<int> hand =
        List45({kHeartK, kHeart3, kSpadeA, kDiamond2, kClub3, kSpade2, kHeart5, kBigJoker, kSpade3});
    board.SetHandCards(3, 9, hand.data());
    board.SortHandRange(3, RANK_2);
    const std::vector<int> expected = {kHeart5,   kBigJoker, kSpade3, kClub3, kSpade2,
                                       kDiamond2, kSpadeA,   kHeartK, kHeart3};
    EXPECT_EQ(HandCodes(board, 3), expected);
}

// A plain card weighs its rank plus 13 for each suit slot below it: a "4" counts 3, so club "4"
// gives 3 + 13 = 16 and spade "4" gives 3 + 39 = 42. The lifted cards in the table weigh 159 to
// 167 and so sort ahead of these. An empty entry weighs -1 and falls behind every card.
TEST(CardBoard, SortWeights)
{
    SortCardScope scope(117);  // spades
    const struct {
        int card, level, weight;
    } cases[] = {
        {94, 1, 167},          // a heart "5" copy
        {3, 1, 166},           // diamond "5"
        {156, 1, 164},         // small joker
        {39 + 1, 1, 162},      // club "3"
        {39, 1, 159},          // club "2" at level "2"
        {78, 1, 160},          // heart "2"
        {2, 1, 3 + 0},         // diamond "4": slot 0
        {39 + 2, 1, 3 + 13},   // club "4": slot 1
        {78 + 2, 1, 3 + 26},   // heart "4": slot 2
        {117 + 2, 1, 3 + 39},  // spade "4": slot 3
        {1, 1, 2},             // diamond "3": red, spades black
        {-1, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCardSortWeight(c.card, c.level), c.weight) << c.card;
    }
    // a joker call: no suit orders the plain cards
    SetSortTrumpCard(156);
    // Club "3" and club "2" drop from 162 and 159 to 15 and 14, because a joker names neither a
    // trump colour nor a level suit. The "5"s do not depend on the call: diamond "5" keeps 166.
    EXPECT_EQ(GetCardSortWeight(39 + 1, 1), 2 + 13);
    EXPECT_EQ(GetCardSortWeight(39, 1), 1 + 13);
    EXPECT_EQ(GetCardSortWeight(1, 1), 2);  // diamond "3": no longer the trump's colour
    EXPECT_EQ(GetCardSortWeight(3, 1), 166);
    // The order is descending: 1 says that the first card is the lighter one and belongs behind
    // the second. Diamond "5" weighs 166 against 167 for heart "5", hence 1. Two copies of one
    // card, 81 and 107, compare as equal.
    EXPECT_EQ(CompareCards(3, 81, 1), 1);
    EXPECT_EQ(CompareCards(81, 3, 1), -1);
    EXPECT_EQ(CompareCards(81, 107, 1), 0);
}

// A hand of n cards begins at place (45 - n) / 2, rounded down: 39 cards fill places 3 to 41, and
// a count of 1 begins at 22. Lookups return the place and not the index in the list, so code 10 is
// found at 3 + 10 = 13, and a code that is not held gives -1.
TEST(CardBoard, HandPlacesAreCentredAndBounded)
{
    CCardBoardCore board = Board(0);
    std::vector<int> list(45, -1);
    for (int i = 0; i < 39; ++i) {
        list[i] = i;
    }
    board.SetHandCards(3, 39, list.data());
    EXPECT_EQ(board.FirstCardSlot(3), 3);
    EXPECT_EQ(board.LastCardSlot(3), 41);
    EXPECT_EQ(board.CountHandCards(3), 39);
    EXPECT_EQ(board.FindCardSlot(3, 10), 13);
    EXPECT_EQ(board.FindCardSlot(3, 100), -1);
    // a count smaller than the list: the extra cards end at place 44
    board.SetHandCards(1, 1, list.data());
    EXPECT_EQ(board.FirstCardSlot(1), 22);
    EXPECT_EQ(board.LastCardSlot(1), 44);
    EXPECT_EQ(board.CountHandCards(1), 23);
    // hostile counts and codes
    board.SetHandCards(0, 1000, list.data());
    // The count is limited before the centring; 1000 would otherwise give a negative first place.
    EXPECT_EQ(board.FirstCardSlot(0), 0);
    const std::vector<int> bad = List45({500, -7, 3});
    board.SetHandCards(2, -3, bad.data());
    // 500 and -7 are no card codes and leave no card, so only the 3 is placed, in spite of the
    // negative count. Position 7 is ignored on writing and counts as empty on reading.
    EXPECT_EQ(board.CountHandCards(2), 1);
    board.SetHandCards(7, 3, list.data());
    EXPECT_EQ(board.CountHandCards(7), 0);
}

TEST(CardBoard, HandListsAndReplacedCodes)
{
    CCardBoardCore board = Board(0);
    const std::vector<int> cards = List45({10, 20, 30, 40});
    board.SetHandCards(0, 4, cards.data());
    int out[45];
    // GetHandCards keeps each card at its place index, so four cards come back at 20 to 23 with -1
    // before them. HandWithout and HiddenHandList pack their result from index 0 instead. Code
    // that stops at the first -1 can use the packed lists but not this one.
    EXPECT_EQ(board.GetHandCards(0, out), 4);
    EXPECT_EQ(out[20], 10);
    EXPECT_EQ(out[23], 40);
    EXPECT_EQ(out[0], -1);
    const std::vector<int> played = List45({20, 40});
    EXPECT_EQ(board.HandWithout(0, out, played.data()), 2);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 30);
    EXPECT_EQ(out[2], -1);
    // The hidden list tells only how many cards are left: 4 held less 2 played gives two entries
    // of 0. As 0 is also the code of diamond "2", these entries must not be taken for known cards.
    // Six played from four held gives 0 and no negative count.
    EXPECT_EQ(board.HiddenHandList(0, out, played.data()), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], -1);
    const std::vector<int> many = List45({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(board.HiddenHandList(0, out, many.data()), 0);
    const std::vector<int> seen = List45({7, 8, 9});
    // The new codes go over the cards from the first occupied place, 20, and not from place 0.
    // Three codes for four cards leave the last one at -1. A hand without cards has no place to
    // start from and stays empty.
    board.ReplaceHandCodes(0, seen.data());
    EXPECT_EQ(board.GetHandPlace(0, 20)->Code, 7);
    EXPECT_EQ(board.GetHandPlace(0, 22)->Code, 9);
    EXPECT_EQ(board.GetHandPlace(0, 23)->Code, -1);
    CCardBoardCore empty = Board(0);
    empty.ReplaceHandCodes(0, seen.data());
    EXPECT_EQ(empty.GetHandPlace(0, 0)->Code, -1);
}

TEST(CardBoard, SelectionRaisesMyCards)
{
    CCardBoardCore board = Board(0);
    const std::vector<int> cards = List45({10, 20, 30, 40, 50, 60, 70, 80});
    board.SetHandCards(3, 8, cards.data());
    // Code 99 is not in the hand and is passed over, so three entries select two cards.
    const std::vector<int> pick = List45({20, 70, 99});
    board.SelectCards(3, pick.data());
    EXPECT_EQ(board.CountSelected(3), 2);
    const int slot = board.FindCardSlot(3, 20);
    // A selected card is raised to y 0 and the others stay at 14. HitTestCard works on the same
    // coordinates, so a raised card can also be hit in the strip above its neighbours.
    EXPECT_EQ(board.GetHandPlace(3, slot)->Y, 0);
    EXPECT_EQ(board.GetHandPlace(3, slot + 1)->Y, 14);
    int out[45];
    EXPECT_EQ(board.GetSelectedCards(3, out), 2);
    EXPECT_EQ(out[1], 70);
    EXPECT_EQ(board.GetUnselectedCards(3, out), 6);
    // Drops the earlier selection first, so the count falls from 2 to 1. One card is no bottom,
    // and TakeSelectedAsBottom refuses it.
    board.SelectLastCard(3);
    EXPECT_EQ(board.CountSelected(3), 1);
    EXPECT_TRUE(board.IsSelected(3, board.LastCardSlot(3)));
    int six[6];
    EXPECT_FALSE(board.TakeSelectedAsBottom(six));
    // AutoBury selects the last six places, so 10 and 20 of these eight cards stay down. In a
    // sorted hand the last places hold the lightest cards.
    ASSERT_TRUE(board.AutoBury());
    EXPECT_EQ(board.CountSelected(3), 6);
    EXPECT_FALSE(board.IsSelected(3, board.FirstCardSlot(3)));
    EXPECT_FALSE(board.IsSelected(3, board.FirstCardSlot(3) + 1));
    ASSERT_TRUE(board.TakeSelectedAsBottom(six));
    EXPECT_EQ(six[0], 30);
    EXPECT_EQ(six[5], 80);
    board.SelectAll(3, 0);
    EXPECT_EQ(board.CountSelected(3), 0);
}

// Where a played card lies depends on the position. Position 1 is centred, so two cards start at
// (45 - 2) / 2 = 21, while position 2 starts at place 0 and runs to the left: place k is at x 616
// - 14 * k, which gives 616 and then 602.
TEST(CardBoard, PlayedCardsAndTrick)
{
    CCardBoardCore board = Board(0);
    const std::vector<int> two = List45({5, 18});
    board.SetPlayedCards(1, 2, two.data());
    board.SetPlayedCards(2, 2, two.data());
    EXPECT_EQ(board.GetPlayedPlace(1, 21)->Code, 5);
    EXPECT_EQ(board.GetPlayedPlace(2, 0)->Code, 5);
    EXPECT_EQ(board.GetPlayedPlace(2, 0)->X, 616);
    EXPECT_EQ(board.GetPlayedPlace(2, 1)->X, 602);
    EXPECT_FALSE(board.IsTrickComplete());
    board.SetPlayedCopies(0, 94, 2);
    board.SetPlayedCopies(3, 94, 2);
    // The trick counts as complete only when all four positions show cards; with 1 and 2 alone it
    // was not.
    EXPECT_TRUE(board.IsTrickComplete());
    EXPECT_EQ(board.CountPlayed(3), 2);
    // The result has one bit for each position that was cleared: 1 + 2 + 4 = 7 for positions 0, 1
    // and 2. The cards of the position passed in stay.
    EXPECT_EQ(board.ClearOtherPlayed(3), 0x7);
    EXPECT_EQ(board.CountPlayed(1), 0);
    EXPECT_EQ(board.CountPlayed(3), 2);
    board.ClearPlayed();
    EXPECT_EQ(board.CountPlayed(3), 0);
}

// A call needs a card of the level's rank, no joker, and more copies than are shown already.
// Against another caller the suit may differ: two copies beat one. My own call may only be
// strengthened: with two shown, three copies of the same suit are allowed and three of another
// suit are not.
TEST(CardBoard, CanOutbidTable)
{
    const struct {
        const char* name;
        int card, copies, shown, caller, callCard;
        bool expected;
    } cases[] = {
        {"first call", MakeCardCode(2, 1), 1, 0, -1, 0, true},
        {"no copies", MakeCardCode(2, 1), 0, 0, -1, 0, false},
        {"not the level", MakeCardCode(2, 5), 1, 0, -1, 0, false},
        {"a joker", 156, 2, 0, -1, 0, false},
        {"equal copies", MakeCardCode(1, 1), 1, 1, 2, MakeCardCode(2, 1), false},
        {"fewer copies", MakeCardCode(1, 1), 1, 2, 2, MakeCardCode(2, 1), false},
        {"more copies, another caller", MakeCardCode(1, 1), 2, 1, 2, MakeCardCode(2, 1), true},
        {"I strengthen my own suit", MakeCardCode(2, 1), 3, 2, 0, MakeCardCode(2, 1), true},
        {"I change my own suit", MakeCardCode(1, 1), 3, 2, 0, MakeCardCode(2, 1), false},
        {"equal copies, my own call", MakeCardCode(2, 1), 2, 2, 0, MakeCardCode(2, 1), false},
    };
    for (const auto& c : cases) {
        CGameStateCore state;
        state.SetLevel(1);
        state.SetCardsShown(c.shown);
        state.SetLastCaller(c.caller);
        state.SetCallCard(c.callCard);
        CCardBoardCore board = Board(0);
        EXPECT_EQ(board.CanOutbid(c.card, c.copies, state), c.expected) << c.name;
    }
}

TEST(CardBoard, CallButtonsFollowMyCopies)
{
    CGameStateCore state;
    state.SetLevel(1);
    CCardBoardCore board = Board(0);
    // two club "2"s, one heart "2"
    const std::vector<int> hand = List45({39, 52, 78, 5});
    board.SetHandCards(3, 4, hand.data());
    EXPECT_EQ(board.CountCopies(3, 39), 2);
    // One bit for each suit, in the order of the code blocks: clubs are bit 1 and hearts bit 2.
    // The diamond "7" sets no bit, as it is not of the level's rank.
    EXPECT_EQ(board.UpdateCallButtons(state), (1 << 1) | (1 << 2));
    state.SetCardsShown(1);
    state.SetLastCaller(3);
    state.SetCallCard(78);
    // Chair 3 now shows one heart "2". My two club "2"s still beat it, but my single heart "2"
    // does not, so only bit 1 is left.
    EXPECT_EQ(board.UpdateCallButtons(state), 1 << 1);
    // Answers with the suit's number, not with a bit: 1 for clubs, and -1 when that suit cannot be
    // called. A looker gets -1 even with a hand that could call.
    EXPECT_EQ(board.EnableCallButtonFor(39, state), 1);
    EXPECT_EQ(board.EnableCallButtonFor(78, state), -1);
    CCardBoardCore looker = Board(0, true);
    looker.SetHandCards(3, 4, hand.data());
    EXPECT_EQ(looker.EnableCallButtonFor(39, state), -1);
}

TEST(CardBoard, LegalAndIllegalSelections)
{
    CRuleTable rules;
    CGameStateCore state;
    state.SetTrumpSuit(SUIT_SPADES);
    state.SetLevel(RANK_2);
    CCardBoardCore board = Board(0);
    // diamond "4" twice, diamond "7", club "7", spade "9"
    const std::vector<int> hand = List45({2, 15, 4 + 1, 44, 117 + 7});
    board.SetHandCards(3, 5, hand.data());
    const struct {
        const char* name;
        std::vector<int> selection;
        int trickComplete;
        bool leadDiamond;
        bool expected;
    } cases[] = {
        {"a pair leads", {2, 15}, 1, false, true},
        {"a single leads", {44}, 1, false, true},
        {"mixed suits never lead", {2, 44}, 1, false, false},
        {"nothing selected", {}, 1, false, false},
        {"a follow in suit", {5}, 0, true, true},
        {"a follow of another count", {2, 15}, 0, true, false},
        {"a follow off suit while holding the suit", {44}, 0, true, false},
    };
    for (const auto& c : cases) {
        const std::vector<int> plainLead = List45({7});  // diamond "9" led by chair 1
        // The same single diamond lead is on record in every case. Only trickComplete decides
        // whether the selection is judged as a new lead (1) or as a follow to that diamond (0).
        // This is why club "7" is legal as a lead and illegal as a follow while diamonds are in
        // the hand.
        board.RecordTrickPlay(1, 1, plainLead.data());
        std::vector<int> sel(45, -1);
        std::copy(c.selection.begin(), c.selection.end(), sel.begin());
        board.SelectCards(3, sel.data());
        EXPECT_EQ(board.IsLegalSelection(3, c.trickComplete, rules, state), c.expected) << c.name;
        // Only my own position can hold a legal selection, so position 1 is refused in each case.
        EXPECT_FALSE(board.IsLegalSelection(1, c.trickComplete, rules, state)) << c.name;
    }
    int hint[45];
    // The hint has to keep the rule checked above: one card, because one was led, and a diamond,
    // because the hand still holds some.
    ASSERT_TRUE(board.SelectFollowHint(hint, rules, state));
    EXPECT_EQ(GetCardSuit(hint[0]), SUIT_DIAMONDS);
    EXPECT_EQ(hint[1], -1);
}

// The copies of a card share one picture, and in each suit the pictures run from the "3" to the
// ace with the "2" last. Heart ace 90 is 78 + 12 and gives 2 * 13 + 11 = 37; diamond "2" gives 12,
// as does its copy 13. Codes outside 0 to 161 give -1.
TEST(CardBoard, PictureIndices)
{
    const int cases[][2] = {
        {156, 52}, {157, 53}, {158, 52}, {161, 53}, {1, 0},    {0, 12},  {12, 11},  {13, 12},
        {40, 13},  {90, 37},  {117, 51}, {128, 49}, {129, 50}, {-1, -1}, {162, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCardImageIndex(c[0]), c[1]) << c[0];
    }
}

// The hand and played areas have room for 45 overlapping cards. My hand is 44 steps of 15 plus a
// card width of 71, so 731 wide (147 to 878), and 96 + 14 = 110 high to leave room for raised
// cards. A played row is 44 * 14 + 71 = 687 wide, a side hand 44 * 2 + 50 = 138 high. Position 4
// does not exist and gives an empty rectangle.
TEST(CardBoard, AreaRectangles)
{
    const TableGeometry large = {1024, 768, false};
    const TableGeometry small = {800, 600, true};
    EXPECT_EQ(GetHandArea(0, large), (BoardRect{27, 279, 95, 417}));
    EXPECT_EQ(GetHandArea(1, large), (BoardRect{443, 27, 581, 95}));
    EXPECT_EQ(GetHandArea(2, large), (BoardRect{929, 279, 997, 417}));
    EXPECT_EQ(GetHandArea(3, large), (BoardRect{147, 631, 878, 741}));
    EXPECT_EQ(GetHandArea(3, small), (BoardRect{65, 463, 796, 573}));
    EXPECT_EQ(GetPlayedArea(0, large), (BoardRect{105, 300, 792, 396}));
    EXPECT_EQ(GetPlayedArea(1, large), (BoardRect{169, 105, 856, 201}));
    EXPECT_EQ(GetPlayedArea(2, large), (BoardRect{232, 300, 919, 396}));
    EXPECT_EQ(GetPlayedArea(3, large), (BoardRect{169, 523, 856, 619}));
    EXPECT_EQ(GetPlayedArea(3, small), (BoardRect{57, 355, 744, 451}));
    EXPECT_EQ(GetBottomArea(large), (BoardRect{442, 300, 583, 396}));
    EXPECT_EQ(GetDeckArea(large), (BoardRect{458, 274, 566, 422}));
    EXPECT_EQ(GetDeckArea(small), (BoardRect{346, 190, 454, 338}));
    EXPECT_TRUE(GetHandArea(4, large).IsEmpty());
}

// My cards step by 15 on the large table, and by 13 from an offset of 13 on the small one.
// Positions 1 and 2 run backwards: place 0 of the top hand is at 44 * 2 = 88, and place 44 of the
// right hand is at y 0.
TEST(CardBoard, MyHandSteps)
{
    CCardBoardCore large = Board(0, false, {1024, 768, false});
    CCardBoardCore small = Board(0, false, {800, 600, true});
    EXPECT_EQ(large.GetHandPlace(3, 0)->X, 0);
    EXPECT_EQ(large.GetHandPlace(3, 2)->X, 30);
    EXPECT_EQ(small.GetHandPlace(3, 0)->X, 13);
    EXPECT_EQ(small.GetHandPlace(3, 2)->X, 39);
    EXPECT_EQ(large.GetHandPlace(1, 0)->X, 88);
    EXPECT_EQ(large.GetHandPlace(2, 44)->Y, 0);
    EXPECT_TRUE(large.GetHandPlace(3, 5)->FaceUp);
    EXPECT_TRUE(large.GetHandPlace(3, 5)->Clickable);
    CCardBoardCore looker = Board(0, true);
    EXPECT_FALSE(looker.GetHandPlace(3, 5)->FaceUp);
}

TEST(CardBoard, HitTestTakesTheTopCard)
{
    CCardBoardCore board = Board(0);
    const std::vector<int> cards = List45({10, 20, 30});
    board.SetHandCards(3, 3, cards.data());  // places 21, 22, 23 at x 315, 330, 345
    // Each card is 71 wide and covers the one before it, so the highest place that contains the
    // point wins: x 340 lies in places 21 and 22 and gives 22. The right edge is not part of the
    // card: the last one covers 345 to 415, and 416 misses.
    EXPECT_EQ(board.HitTestCard(316, 20), 21);
    EXPECT_EQ(board.HitTestCard(340, 20), 22);
    EXPECT_EQ(board.HitTestCard(400, 20), 23);
    EXPECT_EQ(board.HitTestCard(416, 20), -1);
    EXPECT_EQ(board.HitTestCard(340, 5), -1);  // above the unraised cards
    board.SetSelected(3, 22, 1);
    EXPECT_EQ(board.HitTestCard(340, 5), 22);
    EXPECT_EQ(board.HitTestCard(300, 20), -1);
    // Hit tests use coordinates within the hand area, while these rectangles add the area's
    // corner, 147 and 631. Place 21 is not raised and so starts 14 lower; the bounds reach up to
    // 631, where the raised place 22 begins.
    EXPECT_EQ(board.GetCardRect(3, 21), (BoardRect{147 + 315, 631 + 14, 147 + 386, 631 + 110}));
    EXPECT_EQ(board.GetHandBounds(3), (BoardRect{147 + 315, 631, 147 + 416, 631 + 110}));
}

TEST(CardBoard, DealGoesRoundAndEmptiesTheFirstPileFirst)
{
    CTableFixture table;
    ASSERT_TRUE(table.Start());
    const int own = table.Table().nFirstDealChair;  // so the deal starts at my seat
    GameStartInfo start = table.StartInfo(own);
    CGameStateCore state;
    state.ApplyGameStart(&start);
    // Set beforehand so that the reset by OnGameStart can be seen. The last deal step sets it
    // again.
    state.SetDealFinished(1);
    CCardBoardCore board = Board(own);
    board.OnGameStart(state);
    EXPECT_EQ(state.GetDealFinished(), 0);
    EXPECT_TRUE(board.IsDealing());
    EXPECT_EQ(board.CountHandCards(3), 0);
    std::vector<int> positions;
    int pileEmptiedAt = -1;
    DealStepResult step = {};
    int steps = 0;
    // The limit of 200 ends the loop if the deal never finishes; the exact number of 156 is
    // checked afterwards.
    while (board.IsDealing() && steps < 200) {
        step = board.DealStep(state);
        EXPECT_EQ(step.DeckPlace, steps);
        if (steps < 8) {
            positions.push_back(step.Position);
        }
        if (step.PileEmptied && pileEmptiedAt < 0) {
            pileEmptiedAt = steps + 1;
        }
        ++steps;
    }
    EXPECT_EQ(steps, 156);
    EXPECT_EQ(positions, (std::vector<int>{3, 2, 1, 0, 3, 2, 1, 0}));
    // The 162 deck places form two piles of 81, so the first pile runs out with card 81.
    EXPECT_EQ(pileEmptiedAt, 81);
    EXPECT_TRUE(step.Finished);
    EXPECT_TRUE(step.ArmCallTimer);
    EXPECT_EQ(state.GetDealFinished(), 1);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(board.CountHandCards(p), 39) << p;
        EXPECT_EQ(board.FirstCardSlot(p), 3) << p;
        EXPECT_EQ(board.LastCardSlot(p), 41) << p;
    }
    // 4 * 39 = 156 cards are dealt, and the last six places stay in the deck as the bottom cards.
    for (int k = 0; k < 162; ++k) {
        EXPECT_EQ(board.GetDeckPlace(k)->Present, k >= 156 ? 1 : 0) << k;
    }
    // my hand is the dealt one, sorted
    int dealt[45];
    int mine[45];
    ClearCardList(dealt);
    std::copy(start.Hand, start.Hand + 45, dealt);
    board.GetHandCards(3, mine);
    // Starts at 4 because each card is compared with the one before it and the hand begins at
    // place 3. Equal weights are allowed, since copies of a card weigh the same.
    for (int k = 4; k <= 41; ++k) {
        EXPECT_LE(GetCardSortWeight(mine[k], state.GetLevel()), GetCardSortWeight(mine[k - 1], state.GetLevel()));
    }
    // Compares the number of cards only; the codes themselves are not matched here.
    EXPECT_EQ(CountCardList(mine), CountCardList(dealt));
}

// The rectangle covers the pile from its top edge to the lower edge of the card at the given step:
// the step within the pile, less one, plus a card height of 68. Step 81 gives 80 + 68 = 148. Step
// 82 is the first of the second pile, which begins 58 further right, so it gives 68 again.
TEST(CardBoard, DeckRedrawRectangles)
{
    CCardBoardCore board = Board(0);
    board.LayoutDeck();
    const BoardRect deck = board.GetDeckRect();
    // Starts as true, so the first check shows that the call also writes false.
    bool emptied = true;
    // after 5 cards the new top is place 5 (y 4)
    EXPECT_EQ(board.RedrawDeckStep(5, emptied), (BoardRect{deck.left, deck.top, deck.left + 52, deck.top + 4 + 68}));
    EXPECT_FALSE(emptied);
    EXPECT_EQ(board.RedrawDeckStep(81, emptied), (BoardRect{deck.left, deck.top, deck.left + 52, deck.top + 80 + 68}));
    EXPECT_TRUE(emptied);
    EXPECT_EQ(board.RedrawDeckStep(82, emptied), (BoardRect{deck.left + 58, deck.top, deck.left + 110, deck.top + 68}));
    EXPECT_FALSE(emptied);
    EXPECT_EQ(board.RedrawDeckStep(162, emptied),
              (BoardRect{deck.left + 58, deck.top, deck.left + 110, deck.top + 148}));
    EXPECT_TRUE(emptied);
    // A step beyond the 162 places asks for no redraw.
    EXPECT_TRUE(board.RedrawDeckStep(400, emptied).IsEmpty());
}

// The path contains both its end points, so n rectangles make n - 1 equal moves, and fewer than
// two steps give no path at all. From x 10 to 1034 in four steps a move is 1024 / 3 = 341.33, cut
// to whole pixels: 351 for the second card. The y goes from 20 to 15.67 and is cut to 15.
TEST(CardBoard, FlightPath)
{
    EXPECT_TRUE(ComputeFlightPath(0, 0, 100, 100, 1).empty());
    EXPECT_TRUE(ComputeFlightPath(0, 0, 100, 100, 0).empty());
    const std::vector<BoardRect> path = ComputeFlightPath(10, 20, 1034, 7, 4);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_EQ(path[0], (BoardRect{10, 20, 81, 116}));
    EXPECT_EQ(path[1].left, 10 + 341);
    EXPECT_EQ(path[1].top, static_cast<int>(20 - 13.0 / 3));
    EXPECT_EQ(path[3], (BoardRect{1034, 7, 1105, 103}));
    const int steps[] = {30, 15, 10, 20};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(FlightSteps(p), steps[p]);
    }
    EXPECT_EQ(FlightSteps(4), 0);
}

// Chairs 1 and 3 play together, so nothing flies when either is paired with chair 1; chair 0 is on
// the other side and gets the cards. A result entry is position * 45 + place. A single card of
// position 1 is centred at 22, which gives 45 + 22 = 67. The "7" carries no points and is left
// out.
TEST(CardBoard, PointCardsFlyOnlyForTheDefenders)
{
    CRuleTable rules;
    CCardBoardCore board = Board(0);
    // a "5", a "10", a "K", a "7"
    board.SetPlayedCards(0, 1, List45({3}).data());
    board.SetPlayedCards(1, 1, List45({8}).data());
    board.SetPlayedCards(2, 1, List45({11}).data());
    board.SetPlayedCards(3, 1, List45({5}).data());
    int places[180];
    EXPECT_EQ(board.PointCardsToFly(1, 1, rules, places), 0);
    EXPECT_EQ(board.PointCardsToFly(3, 1, rules, places), 0);
    ASSERT_EQ(board.PointCardsToFly(0, 1, rules, places), 3);
    EXPECT_EQ(places[0], 0 * 45 + 0);
    EXPECT_EQ(places[1], 1 * 45 + 22);
    EXPECT_EQ(places[2], 2 * 45 + 0);
}

// Twelve tricks of four "5"s offer 48 cards, and the row stops at 36. Only the codes 3, 16 and 29
// are used, so the same code may be collected again and again. A chair outside the table, 9, adds
// nothing.
TEST(CardBoard, CollectedPointCardsStopAt36)
{
    CRuleTable rules;
    CCardBoardCore board = Board(0);
    for (int trick = 0; trick < 12; ++trick) {
        for (int p = 0; p < 4; ++p) {
            board.SetPlayedCards(p, 1, List45({3 + 13 * (trick % 3)}).data());
        }
        board.SaveLastTrick();
        board.CollectPointCards(1, rules, 1);  // seat 0
    }
    EXPECT_EQ(board.CountPointCards(0), 36);
    EXPECT_EQ(board.CountPointCards(1), 0);
    board.CollectPointCards(9, rules, 1);
    EXPECT_EQ(board.CountPointCards(0), 36);
    // positions 1 and 3 are centred
    board.SetPointCards(1, List45({3, 8}).data(), 2, 1);
    EXPECT_EQ(board.GetPointPlace(1, 21)->Present, 1);
    EXPECT_EQ(board.GetPointPlace(1, 22)->Present, 1);
}

TEST(CardBoard, TrumpDecidedAndBottomCards)
{
    CTableFixture table;
    ASSERT_TRUE(table.Start());
    ASSERT_TRUE(table.PassAll());
    const int banker = table.Table().nBanker;
    // Runs once as the banker, who picks up the bottom and buries six, and once as the next chair,
    // which only watches this happen.
    for (int own : {banker, (banker + 1) % 4}) {
        CGameStateCore state = StateFrom(table.Snapshot(own));
        CCardBoardCore board = Board(own);
        int mine[45];
        ClearCardList(mine);
        const TableSnapshotInfo s = table.Snapshot(own);
        std::copy(s.Hand, s.Hand + 45, mine);
        // the hand as dealt: the 39 cards without the bottom
        int dealt[45];
        ClearCardList(dealt);
        int n = 0;
        for (int i = 0; i < 45; ++i) {
            // The banker's snapshot hand already holds the bottom cards, 45 in all. They are taken
            // out to get back the 39 dealt cards, so that OnTrumpDecided has the six to add. Any
            // other chair has 39 from the start and loses none.
            bool inBottom = false;
            for (int b = 0; b < 6; ++b) {
                inBottom = inBottom || (own == banker && s.Bottom[b] == mine[i]);
            }
            if (mine[i] >= 0 && !inBottom) {
                dealt[n++] = mine[i];
            }
        }
        ASSERT_EQ(n, 39);
        board.SetHandCards(3, 39, dealt);
        const TrumpDecidedActions a = board.OnTrumpDecided(state);
        EXPECT_EQ(a.BankerPosition, ChairToSeat(banker, own));
        EXPECT_EQ(a.ShowBuryButton, own == banker);
        EXPECT_EQ(a.ShowBottomWait, own != banker);
        // All four boards' hands must follow the pick-up: the banker's position shows 45 cards on
        // every screen, also where the cards themselves are hidden.
        EXPECT_EQ(board.CountHandCards(a.BankerPosition), 45);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(board.CountHandCards(p), p == a.BankerPosition ? 45 : 39);
        }
        EXPECT_EQ(board.GetBottomPlace(0)->Present, 0);
        int notMine[6];
        if (own != banker) {
            board.SelectAll(3, 0);
            // Exactly six cards are selected, so the refusal can only come from my not being the
            // banker and not from a wrong count.
            for (int k = 3; k < 9; ++k) {
                board.SetSelected(3, k, 1);
            }
            EXPECT_FALSE(board.PrepareBury(state, notMine));
            board.SelectAll(3, 0);
        }
        if (own == banker) {
            int hand[45];
            board.GetHandCards(3, hand);
            for (int b = 0; b < 6; ++b) {
                EXPECT_GE(board.FindCardSlot(3, s.Bottom[b]), 0);
            }
            ASSERT_TRUE(board.AutoBury());
            int six[6];
            // The copy has the same hand and the same six cards selected; only the looker flag
            // differs, and that alone makes PrepareBury refuse.
            CCardBoardCore looker = board;
            looker.SetContext({own, true, {1024, 768, false}});
            EXPECT_FALSE(looker.PrepareBury(state, six));
            // Burying has two halves. PrepareBury shows the six cards on the bottom places but
            // leaves them selected in the hand; FinishBury then removes them, centres the other 39
            // from place 3 and clears the bottom places.
            ASSERT_TRUE(board.PrepareBury(state, six));
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(board.GetBottomPlace(i)->Code, six[i]);
                EXPECT_TRUE(board.IsSelected(3, board.FindCardSlot(3, six[i])));
            }
            board.FinishBury();
            EXPECT_EQ(board.CountHandCards(3), 39);
            EXPECT_EQ(board.FirstCardSlot(3), 3);
            EXPECT_EQ(board.CountSelected(3), 0);
            EXPECT_EQ(board.GetBottomPlace(0)->Present, 0);
        }
        // For the banker the hand is down to 39 already and must stay so. For the other chair this
        // call takes the banker's position from 45 to 39. The bottom then shows again, this time
        // as small cards.
        const BottomCardsActions b = board.OnBottomCards(state);
        EXPECT_EQ(b.ShowViewBottom, own == banker);
        EXPECT_EQ(b.ShowPlayButton, own == banker);
        EXPECT_TRUE(b.ShowHostOn);
        EXPECT_EQ(board.CountHandCards(a.BankerPosition), 39);
        EXPECT_EQ(board.GetBottomPlace(5)->Present, 1);
        EXPECT_EQ(board.GetBottomPlace(5)->Large, 0);
    }
}

// The scope starts with spades, so finding 78 as the sort card afterwards proves that OnCallState
// changed it. Caller 2 seen from chair 0 is position 1, where two copies are centred from place
// 21.
TEST(CardBoard, CallStateShowsTheCopiesAndSortsByTheCall)
{
    CGameStateCore state;
    state.SetLevel(1);
    state.SetLastCaller(2);
    state.SetCallCard(78);  // heart "2"
    state.SetCardsShown(2);
    SortCardScope scope(117);
    CCardBoardCore board = Board(0);
    board.SetHandCards(3, 3, List45({39, 52, 117}).data());
    const CallStateActions a = board.OnCallState(state);
    EXPECT_EQ(a.Position, 1);
    EXPECT_EQ(a.Sound, 2004);
    EXPECT_EQ(board.CountPlayed(1), 2);
    EXPECT_EQ(board.GetPlayedPlace(1, 21)->Code, 78);
    EXPECT_EQ(GetSortTrumpCard(), 78);
    EXPECT_EQ(a.CallButtons, 0);  // two club "2"s do not outbid two heart "2"s
    // A third club "2", code 65, makes three copies against two shown, so the club button comes
    // on. The single spade "2" is still too few.
    board.SetHandCards(3, 4, List45({39, 52, 65, 117}).data());
    EXPECT_EQ(board.UpdateCallButtons(state), 1 << 1);
}

// One table is played on through its phases, and each block restores a new board from the snapshot
// of that moment. The blocks depend on this order, since the fixture only moves forward.
TEST(CardBoard, RestoreFromSnapshotsOfEachPhase)
{
    CTableFixture table;
    {
        CCardBoardCore board = Board(0);
        const RestoreActions a = board.RestoreFromSnapshot(StateFrom(table.Snapshot(0)));
        EXPECT_FALSE(a.SendPass);
        for (int k = 0; k < 162; ++k) {
            ASSERT_EQ(board.GetDeckPlace(k)->Present, 1);
        }
        EXPECT_EQ(board.GetBottomPlace(0)->Present, 0);
    }
    ASSERT_TRUE(table.Start());
    for (bool looker : {false, true}) {
        CCardBoardCore board = Board(2, looker);
        const RestoreActions a = board.RestoreFromSnapshot(StateFrom(table.Snapshot(2)));
        // During the call phase a returning player has to pass, but a looker has no say and sends
        // nothing. The looker also sees the watched hand face down, though all 39 cards are there.
        EXPECT_EQ(a.SendPass, !looker);
        EXPECT_EQ(board.CountHandCards(3), 39);
        EXPECT_EQ(board.IsHandFaceUp(3), !looker);
        EXPECT_FALSE(board.IsHandFaceUp(0));
        EXPECT_EQ(board.CountHandCards(0), 39);
    }
    ASSERT_TRUE(table.PassAll());
    const int banker = table.Table().nBanker;
    {
        CCardBoardCore board = Board(banker);
        const CGameStateCore state = StateFrom(table.Snapshot(banker));
        ASSERT_TRUE(state.IsBottomPhase());
        const RestoreActions a = board.RestoreFromSnapshot(state);
        EXPECT_FALSE(a.SendPass);
        EXPECT_TRUE(a.StartBankerClock);
        EXPECT_EQ(a.ShowBuryButton, state.GetCurrentChair() == banker);
        EXPECT_TRUE(a.ShowReviewButtons);
        // The banker comes back with the bottom cards already in the hand, so neither the bottom
        // places nor the deck may show them a second time.
        EXPECT_EQ(board.CountHandCards(3), 45);
        EXPECT_EQ(board.GetBottomPlace(0)->Present, 0);
        EXPECT_EQ(board.GetDeckPlace(161)->Present, 0);
    }
    ASSERT_TRUE(table.Bury());
    ASSERT_TRUE(table.PlayOne());
    const int leader = table.Table().PlayChair[0];
    // The same trick is seen from every chair. The one played card must appear at the leader's
    // position as each chair sees it, and only the leader's own hand is one card shorter.
    for (int own = 0; own < 4; ++own) {
        CCardBoardCore board = Board(own);
        const CGameStateCore state = StateFrom(table.Snapshot(own));
        const RestoreActions a = board.RestoreFromSnapshot(state);
        EXPECT_EQ(a.ShowViewBottom, own == banker) << own;
        EXPECT_EQ(a.ShowPlayButton, state.GetCurrentChair() == own) << own;
        EXPECT_TRUE(a.ShowHostOn);
        EXPECT_FALSE(a.StartBankerClock);
        EXPECT_EQ(board.CountPlayed(ChairToSeat(leader, own)), 1) << own;
        EXPECT_EQ(board.GetLeadChair(), leader);
        EXPECT_EQ(CountCardList(board.GetLeadCards()), 1);
        EXPECT_EQ(board.GetPlaysInTrick(), 1);
        EXPECT_EQ(board.GetBottomPlace(0)->Present, 1);
        EXPECT_EQ(board.CountHandCards(3), own == leader ? 38 : 39);
        int mine[45];
        board.GetHandCards(3, mine);
        const int first = board.FirstCardSlot(3);
        for (int k = first + 1; k <= board.LastCardSlot(3); ++k) {
            EXPECT_LE(GetCardSortWeight(mine[k], state.GetLevel()), GetCardSortWeight(mine[k - 1], state.GetLevel()));
        }
    }
    CCardBoardCore looker = Board(0, true);
    const RestoreActions a = looker.RestoreFromSnapshot(StateFrom(table.Snapshot(0)));
    // A looker gets none of the buttons or marks, although chair 0 itself would be shown some of
    // them.
    EXPECT_FALSE(a.ShowHostOn || a.ShowPlayButton || a.ShowViewBottom || a.ShowReviewButtons);
}

// The side and top hands take one coordinate from the place before, so the rectangle of a newly
// dealt card begins where its neighbour does. Place 1 and my own hand keep the plain card
// rectangle, and place 45 is outside the hand and gives an empty one.
TEST(CardBoard, DealtCardRectangles)
{
    CCardBoardCore board = Board(0);
    const BoardRect left = board.GetHandRect(0);
    const BoardRect top = board.GetHandRect(1);
    // place 5 of the left hand: x 0, the y of place 4 (8)
    EXPECT_EQ(board.GetDealtCardRect(0, 5), (BoardRect{left.left, left.top + 8, left.left + 68, left.top + 58}));
    // place 5 of the top hand: the x of place 4 (80), its own y
    EXPECT_EQ(board.GetDealtCardRect(1, 5), (BoardRect{top.left + 80, top.top, top.left + 130, top.top + 68}));
    EXPECT_EQ(board.GetDealtCardRect(3, 5), board.GetCardRect(3, 5));
    EXPECT_EQ(board.GetDealtCardRect(0, 1), board.GetCardRect(0, 1));
    EXPECT_TRUE(board.GetDealtCardRect(0, 45).IsEmpty());
}

// The deal runs through falling positions: with own chair 1 and first chair 0 the start is
// position 2, then come 1, 0 and 3. Each hand fills from place 3, where a centred hand of 39
// begins, so the fifth step is back at the start with place 4.
TEST(CardBoard, DealBeginsAtTheFirstDealtChair)
{
    for (int first = 0; first < 4; ++first) {
        CGameStateCore state;
        state.GetSnapshot().nFirstDealChair = first;
        for (int i = 0; i < 45; ++i) {
            state.GetSnapshot().Hand[i] = i < 39 ? i : -1;
        }
        CCardBoardCore board = Board(1);
        board.OnGameStart(state);
        const int start = ChairToSeat(first, 1);
        DealStepResult step = board.DealStep(state);
        EXPECT_EQ(step.Position, start) << first;
        EXPECT_EQ(step.HandPlace, 3);
        EXPECT_EQ(board.DealStep(state).Position, (start + 3) % 4);
        EXPECT_EQ(board.DealStep(state).Position, (start + 2) % 4);
        EXPECT_EQ(board.DealStep(state).Position, (start + 1) % 4);
        step = board.DealStep(state);
        EXPECT_EQ(step.Position, start);
        EXPECT_EQ(step.HandPlace, 4);
        while (board.IsDealing()) {
            step = board.DealStep(state);
        }
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(board.CountHandCards(p), 39) << first << " " << p;
        }
        // a step after the deal changes nothing
        EXPECT_EQ(board.DealStep(state).DeckPlace, -1);
    }
    // a first chair outside the table deals from my seat
    CGameStateCore state;
    state.GetSnapshot().nFirstDealChair = 9;
    CCardBoardCore board = Board(1);
    board.OnGameStart(state);
    EXPECT_EQ(board.DealStep(state).Position, 3);
}
