// Dealing and card bookkeeping: a deal from a given deck order, a given deal
// laid out, the test deal file, the hands and the card states, bidding.
#include "ini_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Checks how a CRuleTable turns a deck order into hands and a bottom, and how it keeps card
// owners, states and hand counts in step afterwards. The order of calls is build the deck, set
// nFirstDealChair, then Deal. In an identity deck a card's code equals its place, so the expected
// owners can be worked out by arithmetic. The TestDeck cases pass a deal through an ini file,
// first recording it and then replaying it, and the Bidding cases feed bid requests to tables
// without any cards.
std::vector<int> IdentityDeck()
{
    std::vector<int> order(162);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The buffer of 45 matches the table's largest hand. The order GetHandCards gives is kept, so
// callers that do not care about it sort first.
std::vector<int> HandOf(CRuleTable& table, int chair)
{
    int hand[45];
    int n = table.GetHandCards(chair, hand, 45);
    return std::vector<int>(hand, hand + n);
}

TEST(Deal, FromAGivenDeckOrder)
{
    CRuleTable table;
    ASSERT_EQ(162, table.BuildDeckFrom(IdentityDeck()));
    table.nFirstDealChair = 1;
    // The return value is the number of cards left for the bottom: 162 - 4 * 39 = 6.
    EXPECT_EQ(6, table.Deal());
    // Chair 1 takes deck places 0, 4, 8, ...; then chairs 0, 3 and 2.
    const int firstOf[4] = {1, 0, 3, 2};
    for (int c = 0; c < 4; ++c) {
        std::vector<int> hand = HandOf(table, c);
        ASSERT_EQ(39u, hand.size()) << c;
        for (int r = 0; r < 39; ++r) {
            // The deal goes round by descending chair number, so chair 2 comes fourth and holds 3,
            // 7, 11 and so on up to 3 + 4 * 38 = 155.
            EXPECT_EQ(firstOf[c] + 4 * r, hand[static_cast<size_t>(r)]);
        }
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(156 + i, table.Bottom[i]);
        // Bottom cards count as still in the deck and have no owner until a banker receives them.
        EXPECT_EQ(CARD_IN_DECK, table.GetCardState(156 + i));
        EXPECT_EQ(-1, table.GetCardOwner(156 + i));
    }
    // The diamond "5"s 3, 16 and 29 go to chairs 2, 1 and 0.
    EXPECT_EQ(1, table.HandCounts[2][GetCardFaceOf(3)]);
    EXPECT_EQ(1, table.HandCounts[1][GetCardFaceOf(3)]);
    EXPECT_EQ(0, table.HandCounts[3][GetCardFaceOf(3)]);
    EXPECT_TRUE(table.VerifyDeck());
}

TEST(Deal, StartPositionWrapsRoundTheDeck)
{
    CRuleTable table;
    table.BuildDeckFrom(IdentityDeck());
    table.nFirstDealChair = 0;
    // The first card now comes from place 10, and places past 161 continue at 0.
    table.nDealStartValue = 10;
    table.Deal();
    EXPECT_EQ(0, table.GetCardOwner(10));
    EXPECT_EQ(0, table.GetCardOwner(0));  // chair 0's last card: place 10 + 4 * 38 wraps to 0
    // Chair 1 is dealt last in each round, starting at place 13; its final card is at 13 + 152 =
    // 165, which wraps to 3. The bottom follows from place 4.
    EXPECT_EQ(1, table.GetCardOwner(3));
    EXPECT_EQ(39, table.GetHandCount(1));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(4 + i, table.Bottom[i]);
    }
}

TEST(Deal, RefusedWithoutADeckOrAFirstChair)
{
    CRuleTable table;
    table.nFirstDealChair = 0;
    // Each refusal lacks just one thing: first the deck with a chair set, then the chair with a
    // deck built.
    EXPECT_EQ(0, table.Deal());
    table.BuildDeckFrom(IdentityDeck());
    table.nFirstDealChair = -1;
    EXPECT_EQ(0, table.Deal());
    EXPECT_EQ(0, table.GetHandCount(0));
}

TEST(Deal, AGivenDealLaidOutAndDealtBack)
{
    CRuleTable table;
    int hands[4][45];
    int bottom[6];
    CRuleRandom rng(5);
    std::vector<int> order;
    RandomPermutation(rng, order, 162, 0);
    for (int c = 0; c < 4; ++c) {
        // A chair has 45 places but only 39 cards, and -1 marks the unused ones.
        FillMinusOne(hands[c], 45);
        for (int r = 0; r < 39; ++r) {
            hands[c][r] = order[static_cast<size_t>(c * 39 + r)];
        }
    }
    for (int i = 0; i < 6; ++i) {
        bottom[i] = order[static_cast<size_t>(156 + i)];
    }
    // BuildDeck works backwards from the finished hands to a deck order, so the Deal below has to
    // give every chair the cards it was assigned.
    EXPECT_EQ(162, table.BuildDeck(hands, bottom));
    EXPECT_TRUE(table.VerifyDeck());
    EXPECT_EQ(0, table.DealList[0].nAux);
    table.nFirstDealChair = 0;
    table.Deal();
    for (int c = 0; c < 4; ++c) {
        std::vector<int> hand = HandOf(table, c);
        std::vector<int> given(hands[c], hands[c] + 39);
        // Only which cards a chair holds is compared, not their order; the bottom below must match
        // place by place.
        std::sort(hand.begin(), hand.end());
        std::sort(given.begin(), given.end());
        EXPECT_EQ(given, hand) << c;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(bottom[i], table.Bottom[i]);
    }
}

TEST(Deal, VerifyDeckFindsAMissingOrDoubledCard)
{
    CRuleTable table;
    std::vector<int> order = IdentityDeck();
    // Code 6 now occurs twice, so its face has four cards (6, 6, 19, 32), while the face of 5
    // keeps only 18 and 31. The total is still 162, so counting the cards alone would not show it.
    order[5] = 6;  // face of 6 three copies plus one, face of 5 one short
    table.BuildDeckFrom(order);
    EXPECT_FALSE(table.VerifyDeck());
    CRuleTable shortDeck;
    order = IdentityDeck();
    order.pop_back();
    shortDeck.BuildDeckFrom(order);
    EXPECT_FALSE(shortDeck.VerifyDeck());
    CRuleTable bad;
    order = IdentityDeck();
    order[3] = 999;  // not a card: left out of the deck
    EXPECT_EQ(161, bad.BuildDeckFrom(order));
}

class TestDeck : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ScratchFolder("testdeck");
        path = folder + "test.ini";
    }
    std::string folder, path;
};

// Without the Made key the table writes the deal it is given to the file; with Made=1 it reads the
// deal back instead.
TEST_F(TestDeck, RecordThenReplayGivesTheSameDeal)
{
    CRuleTable recorder;
    recorder.SetTestDeckFolder(folder.c_str());
    recorder.SetRandomSeed(1);
    std::vector<int> order;
    CRuleRandom first(1);
    RandomPermutation(first, order, 162, 0);
    EXPECT_EQ(162, recorder.ApplyTestDeck(order));
    // While recording, the value passed in is stored under its key and returned.
    EXPECT_EQ(7, recorder.TestDeckValue("Banker", 7));
    std::string text = ReadWholeFile(path);
    std::string total;
    for (int v : order) {
        total += std::to_string(v) + "|";
    }
    // The exact text is checked, including the separator after the last number and the CRLF line
    // ends.
    EXPECT_EQ("[Card]\r\nTotal=" + total + "\r\nBanker=7\r\n", text);
    recorder.BuildDeckFrom(order);
    recorder.nFirstDealChair = 2;
    recorder.Deal();

    // Switches the file from recording to replaying for the second table.
    ASSERT_TRUE(IniWriteString("Card", "Made", "1", path.c_str()));
    CRuleTable player;
    player.SetTestDeckFolder(folder.c_str());
    std::vector<int> other;
    CRuleRandom rng(2);
    RandomPermutation(rng, other, 162, 0);
    // If both seeds gave the same order, the replay check below would pass without proving
    // anything.
    ASSERT_NE(order, other);
    EXPECT_EQ(162, player.ApplyTestDeck(other));
    // The replay overwrites the caller's shuffled order in place.
    EXPECT_EQ(order, other);
    EXPECT_EQ(7, player.TestDeckValue("Banker", 3));
    // During a replay a key that is not in the file gives 0 and not the value passed in, unlike
    // Banker, where the stored 7 replaces the 3.
    EXPECT_EQ(0, player.TestDeckValue("Missing", 3));
    player.BuildDeckFrom(other);
    player.nFirstDealChair = 2;
    player.Deal();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(HandOf(recorder, c), HandOf(player, c)) << c;
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(recorder.Bottom[i], player.Bottom[i]);
    }
    // Replaying does not write.
    EXPECT_EQ(std::string::npos, ReadWholeFile(path).find("Missing"));
}

TEST_F(TestDeck, ShortOrBadTotalChangesOnlyWhatItNames)
{
    ASSERT_TRUE(IniWriteString("Card", "Made", "1", path.c_str()));
    ASSERT_TRUE(IniWriteString("Card", "Total", "100|101|", path.c_str()));
    CRuleTable table;
    table.SetTestDeckFolder(folder.c_str());
    std::vector<int> order = IdentityDeck();
    // The result is the number of places read. The separator after 101 adds no third place, and
    // the rest of the order stays as it was.
    EXPECT_EQ(2, table.ApplyTestDeck(order));
    EXPECT_EQ(100, order[0]);
    EXPECT_EQ(101, order[1]);
    EXPECT_EQ(2, order[2]);

    ASSERT_TRUE(IniWriteString("Card", "Total", "5|999|x|-3|161", path.c_str()));
    order = IdentityDeck();
    // Places that are refused still count, so five are read although only the first and last hold
    // usable cards. A refused place keeps the card it had.
    EXPECT_EQ(5, table.ApplyTestDeck(order));
    EXPECT_EQ(5, order[0]);
    EXPECT_EQ(1, order[1]);  // 999 is not a card
    EXPECT_EQ(2, order[2]);
    EXPECT_EQ(3, order[3]);
    EXPECT_EQ(161, order[4]);

    ASSERT_TRUE(IniWriteString("Card", "Total", "12abc| 9 |||4", path.c_str()));
    order = IdentityDeck();
    // The five places are "12abc", " 9 ", two empty ones and "4". Spaces round a number are
    // allowed, letters after it are not.
    EXPECT_EQ(5, table.ApplyTestDeck(order));
    EXPECT_EQ(0, order[0]);  // not a number as a whole
    EXPECT_EQ(9, order[1]);
    EXPECT_EQ(2, order[2]);  // empty places
    EXPECT_EQ(4, order[4]);

    // Far more numbers than cards: only the first 162 are read.
    std::string many;
    for (int i = 0; i < 600; ++i) {
        many += "7|";
    }
    ASSERT_TRUE(IniWriteString("Card", "Total", many.c_str(), path.c_str()));
    order = IdentityDeck();
    EXPECT_EQ(162, table.ApplyTestDeck(order));
    EXPECT_EQ(7, order[161]);
    // The order's own size is a second limit: the file still holds 600 numbers, but only two
    // places may be written.
    std::vector<int> small = {1, 2};
    EXPECT_EQ(2, table.ApplyTestDeck(small));
}

// Each test starts from a fresh identity deal in which chair 0 owns the codes divisible by 4 up to
// 152, chair 3 those leaving 1, chair 2 those leaving 2 and chair 1 those leaving 3.
class Hands : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.BuildDeckFrom(IdentityDeck());
        table.nFirstDealChair = 0;
        table.Deal();  // chair 0 holds 0, 4, 8, ...; chair 3 holds 1, 5, ...
    }
    CRuleTable table;
};

// Empty places in a list are skipped, but a list with nothing else in it is refused, and so is a
// card named twice although the chair holds it.
TEST_F(Hands, HoldingChecks)
{
    struct {
        std::vector<int> list;
        int expected;
        const char* what;
    } cases[] = {
        {{0, 4, 8}, 1, "held cards"},
        {{-1, 0, -1, 152}, 1, "held cards between empty places"},
        {{0, 0}, 0, "one card twice"},
        {{-1, -1, -1}, 0, "no card"},
        {{0, 1}, 0, "a card of another chair"},
        {{0, 156}, 0, "a bottom card"},
        {{0, 200}, 0, "not a card"},
        {{0, -5}, 0, "a negative code"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, table.HoldsAll(0, c.list.data(), static_cast<int>(c.list.size()))) << c.what;
    }
    int play[64];
    FillMinusOne(play, 64);
    // The full-size play list may have gaps, so a lone card at place 10 has to be found.
    play[10] = 4;
    EXPECT_TRUE(table.HoldsAllOf(0, play));
    EXPECT_FALSE(table.HoldsAllOf(5, play));
    EXPECT_TRUE(table.IsHeldBy(0, 4));
    EXPECT_FALSE(table.IsHeldBy(0, -1));
    EXPECT_FALSE(table.IsHeldBy(3, 4));
    EXPECT_EQ(0, table.GetFirstHeldCard(0));
    EXPECT_EQ(1, table.GetFirstHeldCard(3));
    EXPECT_EQ(-1, table.GetFirstHeldCard(7));
    // The search goes the way of the deal, so chair 3 follows chair 0.
    EXPECT_EQ(3, table.NextChairWithCards(0));
}

TEST_F(Hands, CardStatesAndMoves)
{
    EXPECT_EQ(CARD_STATE_UNKNOWN, table.GetCardState(200));
    EXPECT_EQ(CARD_STATE_UNKNOWN, table.GetCardState(-1));
    EXPECT_EQ(-1, table.GetCardOwner(200));
    EXPECT_EQ(-1, table.FindDealIndex(-1));
    // In an identity deck the place in the deal list equals the card code.
    EXPECT_EQ(17, table.FindDealIndex(17));
    EXPECT_EQ(-1, table.GetDealCard(162));
    EXPECT_EQ(-1, table.GetDealCard(-1));
    // The first code with the face is returned, 81 and not 94 or 107. Face 14 is a gap between
    // suits.
    EXPECT_EQ(81, table.FindCardOfFace(32));
    EXPECT_EQ(-1, table.FindCardOfFace(14));
    EXPECT_EQ(-1, table.FindCardOfFace(70));

    // The cases run in order on one table. The four refused moves must change nothing, so that the
    // last one takes card 4 from chair 0 and leaves the counts at 38 and 40.
    struct {
        int card, newOwner, expected;
        const char* what;
    } moves[] = {
        {4, 0, 0, "already the new owner's"},
        {156, 1, 0, "a bottom card is not held"},
        {4, 9, 0, "no such chair"},
        {300, 1, 0, "not a card"},
        {4, 1, 1, "held card to another chair"},
    };
    for (const auto& m : moves) {
        EXPECT_EQ(m.expected, table.MoveCard(m.card, m.newOwner)) << m.what;
    }
    EXPECT_EQ(1, table.GetCardOwner(4));
    EXPECT_EQ(38, table.GetHandCount(0));
    EXPECT_EQ(40, table.GetHandCount(1));

    int played[64];
    FillMinusOne(played, 64);
    played[0] = 8;
    played[5] = 12;
    // Cards 8 and 12 both belong to chair 0, which goes from 38 to 36 cards; the empty places
    // between them are skipped.
    EXPECT_EQ(2, table.RemovePlayedCards(0, played));
    EXPECT_EQ(CARD_PLAYED, table.GetCardState(8));
    EXPECT_EQ(36, table.GetHandCount(0));
    EXPECT_EQ(0, table.MoveCard(8, 1));  // a played card stays where it is
    EXPECT_FALSE(table.IsHeldBy(0, 8));

    // SetCardState and SetCardOwner return the previous value. The 0 from SetCardOwner below is
    // therefore chair 0, whereas the 0 for card 999 means there is no such card.
    EXPECT_EQ(CARD_HELD, table.SetCardState(16, CARD_BURIED));
    EXPECT_EQ(CARD_BURIED, table.GetCardState(16));
    EXPECT_EQ(0, table.SetCardState(999, 1));
    EXPECT_EQ(0, table.SetCardOwner(16, 3));
    EXPECT_EQ(3, table.GetCardOwner(16));

    int face0 = GetCardFaceOf(0);
    int before = table.HandCounts[0][face0];
    EXPECT_EQ(1, table.DecHandCountOfCard(0, 0));
    EXPECT_EQ(before - 1, table.HandCounts[0][face0]);
    EXPECT_EQ(1, table.IncHandCountOfCard(0, 0));
    // The diamond "2"s 0, 13 and 26 were dealt to chairs 0, 3 and 2. A count already at zero is
    // not lowered further.
    EXPECT_EQ(0, table.DecHandCountOfCard(1, 0));  // chair 1 has none of that face
    EXPECT_EQ(0, table.DecHandCount(0, 500));
    EXPECT_EQ(0, table.IncHandCount(9, 0));
}

TEST_F(Hands, TakeCardsByCounts)
{
    int counts[64] = {0};
    // Chair 0 holds one diamond "2" (card 0; the copies 13 and 26 are others').
    counts[GetCardFaceOf(0)] = 2;
    counts[GetCardFaceOf(8)] = 1;  // the diamond "10"
    int out[64];
    // Two cards of the first face are asked for but the chair has one, so it gives that one and
    // goes on to the next face.
    EXPECT_EQ(2, table.TakeCardsByCounts(counts, out, 0));
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(8, out[1]);
    EXPECT_EQ(-1, out[2]);
    EXPECT_EQ(CARD_HELD, table.GetCardState(0));  // the table's own list is untouched
    EXPECT_EQ(0, table.TakeCardsByCounts(counts, out, 8));

    CDealList copy;
    CopyDealList(copy, table.DealList);
    EXPECT_EQ(0, table.TakeCardOfFace(copy, 0, GetCardFaceOf(0)));
    // The first call marked the card as taken in the copy, so a second search for the same face
    // finds nothing.
    EXPECT_EQ(-1, table.TakeCardOfFace(copy, 0, GetCardFaceOf(0)));
    EXPECT_EQ(CARD_TAKEN, copy[0].nState);
}

TEST(Bidding, RisingBidsEndAtTheTopOrAfterARound)
{
    CRuleTable table;
    table.dwRuleFlags = RULE_BID_RISING;
    table.SetCurrentChair(3);
    // The request holds the chair at index 3, the passed flag at 4 and the value at 5. The helper
    // returns whether this bid ended the bidding; the initial -1 would show that the flag was not
    // written.
    auto bid = [&](int chair, int passed, int value) {
        int body[6] = {0, 0, 0, chair, passed, value};
        int ended = -1;
        EXPECT_EQ(1, table.PlaceBid(body, &ended));
        return ended;
    };
    EXPECT_EQ(0, bid(3, 0, 120));
    EXPECT_EQ(2, table.GetCurrentChair());
    EXPECT_EQ(0, bid(2, 0, 150));
    EXPECT_EQ(0, bid(1, 1, 0));
    // The fourth bid ends the round. Chair 0 only equals chair 2's 150 and still takes the lead.
    EXPECT_EQ(1, bid(0, 0, 150));
    EXPECT_EQ(150, table.nCurrentBid);
    EXPECT_EQ(0, table.nBanker);  // ties go to the later bid
    EXPECT_EQ(4, table.nBidCount);
    table.SetTableFlags(TABLE_BIDDING);
    EXPECT_EQ(1, table.EndBidding());
    EXPECT_EQ(0u, table.dwTableFlags & TABLE_BIDDING);
    EXPECT_EQ(0, table.GetCurrentChair());
    EXPECT_EQ(0, table.Teams[0]);
    // The chair opposite the banker is on the other team here, whereas a decided trump call puts
    // both on team 0.
    EXPECT_EQ(1, table.Teams[2]);

    CRuleTable top;
    top.dwRuleFlags = RULE_BID_RISING;
    // A bid of 400 ends the bidding at once, without waiting for the other chairs.
    int body[6] = {0, 0, 0, 2, 0, 400};
    int ended = 0;
    top.PlaceBid(body, &ended);
    EXPECT_EQ(1, ended);
    EXPECT_EQ(2, top.nBanker);
    EXPECT_EQ(400, top.nCurrentBid);

    CRuleTable passes;
    passes.dwRuleFlags = RULE_BID_RISING;
    for (int c = 3; c >= 0; --c) {
        int pass[6] = {0, 0, 0, c, 1, 0};
        passes.PlaceBid(pass, &ended);
    }
    EXPECT_EQ(1, ended);
    // When the whole round passes, the bid stays at its starting value of 100.
    EXPECT_EQ(100, passes.nCurrentBid);
}

TEST(Bidding, FallingBidsAndBadRequests)
{
    CRuleTable table;
    // With both flags set the falling rule applies: 80 beats 90, and the later 120 does not
    // replace it.
    table.dwRuleFlags = RULE_BID_FALLING | RULE_BID_RISING;
    int ended = 0;
    int b1[6] = {0, 0, 0, 1, 0, 90};
    int b2[6] = {0, 0, 0, 0, 0, 80};
    int b3[6] = {0, 0, 0, 3, 0, 120};
    int b4[6] = {0, 0, 0, 2, 1, 0};
    table.PlaceBid(b1, &ended);
    table.PlaceBid(b2, &ended);
    table.PlaceBid(b3, &ended);
    EXPECT_EQ(0, ended);
    table.PlaceBid(b4, &ended);
    EXPECT_EQ(1, ended);
    EXPECT_EQ(80, table.nCurrentBid);
    EXPECT_EQ(0, table.nBanker);

    CRuleTable atOnce;
    atOnce.dwRuleFlags = RULE_BID_FALLING;
    // Zero is the lowest bid possible, so it ends falling bids at once, as 400 does for rising
    // ones.
    int zero[6] = {0, 0, 0, 3, 0, 0};
    atOnce.PlaceBid(zero, &ended);
    EXPECT_EQ(1, ended);
    EXPECT_EQ(3, atOnce.nBanker);
    EXPECT_EQ(0, atOnce.nCurrentBid);

    int badChair[6] = {0, 0, 0, 9, 0, 100};
    EXPECT_EQ(0, atOnce.PlaceBid(badChair, &ended));
    EXPECT_EQ(0, atOnce.PlaceBid(nullptr, &ended));
    CRuleTable full;
    int pass[6] = {0, 0, 0, 1, 1, 0};
    // One chair may pass repeatedly here, which fills the list without the help of the others. The
    // next request is refused and the count stays at 32.
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(1, full.PlaceBid(pass, &ended));
    }
    EXPECT_EQ(0, full.PlaceBid(pass, &ended));  // the list holds 32 bids
    EXPECT_EQ(32, full.nBidCount);
}

}  // namespace
