// The generic table: users, chairs, teams, the start checks, a started
// game, the end of a game, the turn clock and the time-outs.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace {

// One refused start. The setup lambda spoils a table that already has four players, or tightens
// the start arguments, and the other fields hold what Start must report and leave behind.
struct RefusalCase {
    const char* what;
    std::function<void(CRuleTable&, StartArgs&)> setup;
    int code;
    // A value of -7 means Start must leave its output argument alone, because the loop presets
    // that argument to -7.
    int failedChair;
    // The empty chair is refused before the game number is counted, so it stays 0. The other
    // refusals come after the count and leave 1.
    int gameNumber;
};

TEST(StartGame, Refusals)
{
    const RefusalCase cases[] = {
        {"empty chair 2", [](CRuleTable& t, StartArgs&) { t.RemoveUser(103, 2); }, START_EMPTY_CHAIR, 2, 0},
        {"silver below the minimum",
         [](CRuleTable& t, StartArgs& a) {
             // Marks all four chairs as silver, which is also how the silver rate test gets a
             // silver game. The minimum then applies, and chair 1 with 50 against 100 is the one
             // reported.
             for (int& attr : t.ChairAttributes) {
                 attr = ATTR_SILVER;
             }
             t.ChairPlayer[1]->nSilver = 50;
             a.minSilver = 100;
         },
         START_LOW_SILVER, 1, 1},
        {"score below the minimum", [](CRuleTable& t, StartArgs& a) { a.minScore = 350; }, START_LOW_SCORE, 0, 1},
        {"score above a maximum of 0", [](CRuleTable& t, StartArgs& a) { a.maxScore = 0; }, START_HIGH_SCORE, 0, 1},
        {"score above the maximum at chair 3", [](CRuleTable& t, StartArgs& a) { a.maxScore = 399; }, START_HIGH_SCORE,
         3, 1},
        {"a player's games over the limit",
         [](CRuleTable& t, StartArgs& a) {
             // The start itself counts as a game before the comparison: 5 becomes 6, which is over
             // the limit of 5.
             t.ChairPlayer[2]->nGamesPlayed = 5;
             a.maxPlayerGames = 5;
         },
         START_PLAYER_GAMES, 2, 1},
        {"the table's games over the limit", [](CRuleTable& t, StartArgs& a) { a.maxTableGames = 0; },
         START_TABLE_GAMES, -7, 1},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh table for each case keeps a removed user, changed attributes or a counted game
        // from leaking into the next one.
        CRuleTable table;
        SeatFour(table);
        StartArgs args;
        // Must run after SeatFour, since the lambdas reach into ChairPlayer and remove a seated
        // user.
        c.setup(table, args);
        // -7 is neither a chair nor the usual -1, so an untouched output can be told apart from a
        // written one.
        int failed = -7;
        EXPECT_EQ(c.code, Start(table, &failed, args));
        EXPECT_EQ(c.failedChair, failed);
        EXPECT_EQ(c.gameNumber, table.nGameNumber);
        // Whatever the reason for the refusal, the table must not be running and no card may have
        // been dealt.
        EXPECT_EQ(0u, table.dwTableFlags & TABLE_RUNNING);
        EXPECT_TRUE(table.DealList.empty());
    }
}

// Games are counted chair by chair and the start stops at the first player over the limit. Nothing
// is rolled back, so the chairs before the refused one keep their extra game.
TEST(StartGame, RefusedPlayerLimitKeepsEarlierCounts)
{
    CRuleTable table;
    SeatFour(table);
    table.ChairPlayer[2]->nGamesPlayed = 5;
    StartArgs args;
    args.maxPlayerGames = 5;
    int failed = -1;
    EXPECT_EQ(START_PLAYER_GAMES, Start(table, &failed, args));
    EXPECT_EQ(1, table.ChairPlayer[0]->nGamesPlayed);
    EXPECT_EQ(1, table.ChairPlayer[1]->nGamesPlayed);
    // The refused player's own count has gone up as well, from 5 to 6, while chair 3 was not
    // reached and stays at 0.
    EXPECT_EQ(6, table.ChairPlayer[2]->nGamesPlayed);
    EXPECT_EQ(0, table.ChairPlayer[3]->nGamesPlayed);
}

// Two tables with the same players and the same rate argument, differing in the rule flag, show
// that the flag switches off both the silver rate and the silver minimum.
TEST(StartGame, SilverRateOnlyForSilverGames)
{
    CRuleTable table;
    const int scores[4] = {0, 0, 0, 0};
    // The lowest silver, 350 at chair 0, is kept apart from the other amounts. The scores are all
    // 0, so they can't tell the players apart.
    const int silver[4] = {350, 1000, 800, 900};
    SeatFour(table, scores, silver);
    for (int& attr : table.ChairAttributes) {
        attr = ATTR_SILVER;
    }
    int failed = -1;
    StartArgs args;
    args.rateArg = 10;
    EXPECT_EQ(START_OK, Start(table, &failed, args));
    EXPECT_EQ(1, table.bSilverGame);
    EXPECT_EQ(20, table.nSilverRate);

    CRuleTable noRate;
    SeatFour(noRate, scores, silver);
    for (int& attr : noRate.ChairAttributes) {
        attr = ATTR_SILVER;
    }
    noRate.dwRuleFlags |= RULE_NO_SILVER_START;
    // 5000 is more than any of the four players owns (at most 1000), so START_OK proves that the
    // minimum was skipped. The rate argument is still 10 here, so the rate of 0 comes from the
    // flag.
    args.minSilver = 5000;  // not checked either
    EXPECT_EQ(START_OK, Start(noRate, &failed, args));
    EXPECT_EQ(0, noRate.nSilverRate);
}

// Checks the whole state after a successful start: flags, counters, teams, hands, bottom and
// marked card. Banker and first dealt chair are read from the table and not assumed, so the checks
// don't depend on what the seed draws.
TEST(StartGame, StartedGame)
{
    CRuleTable table;
    table.SetRandomSeed(42);
    FakeClock clock;
    clock.Attach(table);
    SeatFour(table);
    // Every chair has both bits, which sets the two bAll fields. The silver attribute is absent,
    // so the game is not a silver game.
    table.ChairAttributes[0] = table.ChairAttributes[1] = table.ChairAttributes[2] = table.ChairAttributes[3] =
        ATTR_BIT2 | ATTR_BIT4000;
    int failed = -1;
    ASSERT_EQ(START_OK, Start(table, &failed));
    EXPECT_EQ(-1, failed);

    EXPECT_EQ(TABLE_RUNNING | TABLE_CALLING, table.dwTableFlags);
    EXPECT_EQ(1, table.nGameNumber);
    EXPECT_EQ(1, table.nRoundCount);
    // The test doesn't set the clock, so 1000 is the time a new FakeClock starts with.
    EXPECT_EQ(1000u, table.GameStartTick);
    EXPECT_EQ(1, table.bAllBit2);
    EXPECT_EQ(1, table.bAllBit4000);
    EXPECT_EQ(0, table.bSilverGame);
    EXPECT_EQ(BaseScoreTable[GetLevelByScore(100, 1)], table.nBaseScore);  // smallest score 100
    EXPECT_EQ(30u, strlen(table.GameId));
    for (int d : table.Dice) {
        EXPECT_GE(d, 1);
        EXPECT_LE(d, 6);
    }

    int banker = table.nBanker;
    ASSERT_TRUE(banker >= 0 && banker < 4);
    EXPECT_EQ(banker, table.GetCurrentChair());
    EXPECT_EQ(banker, table.nFirstPlayChair);
    for (int c = 0; c < 4; ++c) {
        // The banker's partner sits opposite: with banker 3 the side is chairs 3 and 1, because (3
        // + 2) % 4 is 1. That side is team 0, the others team 1.
        bool bankerSide = c == banker || c == (banker + 2) % 4;
        EXPECT_EQ(bankerSide ? 0 : 1, table.Teams[c]) << c;
    }
    EXPECT_TRUE(table.IsSameTeam(banker, (banker + 2) % 4));
    EXPECT_FALSE(table.IsSameTeam(banker, (banker + 1) % 4));
    EXPECT_EQ(2, table.CountTeams());

    // 162 cards are three decks of 54, split into 4 hands of 39 (156 cards) and 6 for the bottom.
    ASSERT_EQ(162u, table.DealList.size());
    EXPECT_TRUE(table.VerifyDeck());
    // Gathers the cards of all hands. A set drops duplicates, so a size of 156 later proves that
    // no card was dealt to two places.
    std::set<int> held;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(39, table.GetHandCount(c)) << c;
        // Larger than a hand on purpose: the entry after the last card, hand[39], must be -1 to
        // mark the end.
        int hand[45];
        EXPECT_EQ(39, table.GetHandCards(c, hand, 45));
        for (int i = 0; i < 39; ++i) {
            EXPECT_EQ(c, table.GetCardOwner(hand[i]));
            held.insert(hand[i]);
        }
        EXPECT_EQ(-1, hand[39]);
    }
    EXPECT_EQ(156u, held.size());
    // The bottom cards are in nobody's hand and still count as lying in the deck. They are places
    // 156 to 161 of the deal list, right after the 156 dealt cards.
    for (int i = 0; i < 6; ++i) {
        int card = table.Bottom[i];
        EXPECT_EQ(0u, held.count(card));
        EXPECT_EQ(CARD_IN_DECK, table.GetCardState(card));
        EXPECT_EQ(table.DealList[static_cast<size_t>(156 + i)].nCard, card);  // the next six places
    }
    EXPECT_EQ(81, table.nMarkedDealIndex);
    EXPECT_EQ(table.DealList[81].nCard, table.nMarkedCard);
    EXPECT_TRUE(table.IsMarkedCard(table.nMarkedCard));
    // Dealing runs from the first dealt chair downward.
    int first = table.nFirstDealChair;
    // Adding 3 modulo 4 is one step down, so with first dealt chair 1 the cards go to 1, 0, 3 and
    // so on. This is the same direction as GetNextChair.
    EXPECT_EQ(first, table.DealList[0].nOwner);
    EXPECT_EQ((first + 3) % 4, table.DealList[1].nOwner);
    EXPECT_EQ((first + 2) % 4, table.DealList[2].nOwner);
}

// Starts twice with no EndGame in between. If the second start added to the old deal, the list
// would hold 324 cards and each hand 78.
TEST(StartGame, SecondStartDealsAFreshDeck)
{
    CRuleTable table;
    SeatFour(table);
    int failed = -1;
    ASSERT_EQ(START_OK, Start(table, &failed));
    ASSERT_EQ(START_OK, Start(table, &failed));
    EXPECT_EQ(162u, table.DealList.size());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(39, table.GetHandCount(c));
    }
}

TEST(EndGame, KeepsTheTableAndClearsTheGame)
{
    CRuleTable table;
    SeatFour(table);
    int failed = -1;
    ASSERT_EQ(START_OK, Start(table, &failed));
    // Levels belong to the match and must survive EndGame, while the points below belong to a
    // single game and must be back at 0.
    table.Levels[0] = 5;
    table.Levels[2] = 5;
    table.Levels[1] = 3;
    table.PointsWon[1] = 40;
    GameResultInfo result;
    // Clears the fields the test doesn't fill in, so that EndGame reads zeros there and not stack
    // garbage.
    memset(&result, 0, sizeof result);
    result.nNextBanker = 1;
    result.nLevelChange = 1;
    result.nEndFlags = 2;
    // Saved first, because EndGame replaces nBanker with the result's next banker, while
    // nFirstPlayChair must still name the banker of the game just ended.
    int oldBanker = table.nBanker;
    EXPECT_EQ(1, table.EndGame(&result, 0));
    EXPECT_EQ(1, table.nBanker);
    EXPECT_EQ(oldBanker, table.nFirstPlayChair);
    EXPECT_GE(table.nFirstDealChair, 0);
    EXPECT_EQ(2, table.nRoundCount);
    EXPECT_EQ(2, table.nLastEndFlags);
    EXPECT_EQ(1, table.nGameNumber);
    EXPECT_EQ(5, table.Levels[0]);
    EXPECT_EQ(0u, table.dwTableFlags);
    EXPECT_EQ(-1, table.nCurrentChair);
    EXPECT_TRUE(table.DealList.empty());
    EXPECT_EQ(0, table.PointsWon[1]);
    EXPECT_EQ(0, table.GameId[0]);
    EXPECT_NE(nullptr, table.ChairPlayer[3]);

    // A bad next banker in a result keeps the banker.
    result.nNextBanker = 9;
    // 9 is not a chair, so the banker stays at 1, the value set by the first result.
    table.EndGame(&result, 0);
    EXPECT_EQ(1, table.nBanker);
}

// Plays five start and end cycles and hands the banker on by one chair each time, to show that a
// later start takes the banker from the last result and builds the teams around it.
TEST(EndGame, NextGameStartsWithTheResultsBanker)
{
    CRuleTable table;
    SeatFour(table);
    int failed = -1;
    int expectedBanker = -1;
    for (int game = 1; game <= 5; ++game) {
        ASSERT_EQ(START_OK, Start(table, &failed)) << game;
        EXPECT_EQ(game, table.nGameNumber);
        int banker = table.nBanker;
        if (game > 1) {
            EXPECT_EQ(expectedBanker, banker);  // no new draw after game 1
        }
        // Must match the next banker put into the result below. After chair 3 it wraps to chair 0.
        expectedBanker = (banker + 1) % 4;
        EXPECT_EQ(banker, table.GetCurrentChair());
        EXPECT_EQ(0, table.Teams[banker]);
        EXPECT_EQ(0, table.Teams[(banker + 2) % 4]);
        EXPECT_EQ(1, table.Teams[(banker + 1) % 4]);
        EXPECT_EQ(1, table.nRoundCount);
        GameResultInfo result;
        memset(&result, 0, sizeof result);
        result.nNextBanker = (banker + 1) % 4;
        table.EndGame(&result, 0);
        EXPECT_EQ((banker + 1) % 4, table.nBanker);
    }
    for (int c = 0; c < 4; ++c) {
        // Each successful start adds one game to every seated player, so five starts give 5.
        EXPECT_EQ(5, table.ChairPlayer[c]->nGamesPlayed);
    }
}

// Follows record ownership through a count of deletions: Reset(0) deletes no player, ResetAll
// deletes every one, and the destructor deletes those seated afterwards.
TEST(TableReset, FullResetDeletesEveryPlayer)
{
    // The counter is static and shared with other tests, so it has to start from 0 here.
    TestPlayer::s_deleted = 0;
    {
        CRuleTable table;
        SeatFour(table);
        TestPlayer* looker = new TestPlayer(200, 0, 0);
        looker->nLooker = 1;
        // The table owns the record from here on. The looker is in no chair, so its deletion shows
        // that ResetAll goes through Players as well.
        table.Players[200] = looker;
        table.nGameNumber = 4;
        table.nBanker = 2;
        table.Levels[1] = 6;
        table.Reset(0);
        EXPECT_EQ(0, TestPlayer::s_deleted);
        EXPECT_EQ(4, table.nGameNumber);
        EXPECT_EQ(2, table.nBanker);
        EXPECT_EQ(6, table.Levels[1]);
        table.ResetAll();
        // Four seated players and the looker. The second SeatFour adds four more, which makes 9
        // once the table goes out of scope.
        EXPECT_EQ(5, TestPlayer::s_deleted);
        EXPECT_EQ(0, table.nGameNumber);
        EXPECT_EQ(0, table.nBanker);
        EXPECT_EQ(0, table.Levels[1]);
        EXPECT_TRUE(table.Players.empty());
        EXPECT_EQ(nullptr, table.ChairPlayer[0]);
        EXPECT_EQ(3, table.nDeckCount);
        SeatFour(table);
    }
    EXPECT_EQ(9, TestPlayer::s_deleted);  // the destructor frees the rest
}

// Covers the places that can hold the same user record, namely Players, ChairUsers and
// ChairPlayer. A deleted record must be gone from all of them, or a dangling pointer stays behind.
TEST(TableUsers, PlayersLookersAndRemoval)
{
    TestPlayer::s_deleted = 0;
    CRuleTable table;
    SeatFour(table);
    TestPlayer* looker = new TestPlayer(200, 0, 0);
    looker->nLooker = 1;
    looker->nSeed2 = 77;
    table.Players[200] = looker;
    // The same pointer is now in two maps, yet the record may be deleted just once.
    table.ChairUsers[1][200] = looker;
    EXPECT_TRUE(table.IsPlayer(101));
    EXPECT_FALSE(table.IsLooker(101));
    EXPECT_TRUE(table.IsLooker(200));
    EXPECT_FALSE(table.IsPlayer(200));
    EXPECT_EQ(nullptr, table.FindPlayer(200));
    EXPECT_EQ(looker, table.FindLooker(200));
    EXPECT_EQ(table.ChairPlayer[0], table.FindPlayer(101));
    EXPECT_EQ(nullptr, table.FindPlayer(999));
    EXPECT_EQ(77, table.GetUserValue(200));
    EXPECT_EQ(0, table.GetUserValue(999));

    // With 0 as second argument the user leaves the chair lists but the record stays in Players.
    // With 1 the record is dropped and deleted too.
    table.RemoveUserEverywhere(200, 0);
    EXPECT_TRUE(table.IsLooker(200));
    EXPECT_EQ(0u, table.ChairUsers[1].count(200));
    EXPECT_EQ(1u, table.ChairUsers[1].count(102));
    table.RemoveUserEverywhere(200, 1);
    EXPECT_FALSE(table.IsLooker(200));
    EXPECT_EQ(1, TestPlayer::s_deleted);

    table.RemoveUser(102, 1);
    EXPECT_EQ(2, TestPlayer::s_deleted);
    EXPECT_EQ(nullptr, table.ChairPlayer[1]);  // no chair keeps the deleted record
    EXPECT_TRUE(table.ChairUsers[1].empty());
    table.RemoveUser(555, 7);  // unknown user, bad chair
    EXPECT_EQ(2, TestPlayer::s_deleted);

    // Seating: a moved player leaves its old chair; a new record of the same
    // user replaces (and deletes) the old one.
    CRulePlayer* p101 = table.ChairPlayer[0];
    EXPECT_TRUE(table.SeatPlayer(1, p101));
    EXPECT_EQ(nullptr, table.ChairPlayer[0]);
    EXPECT_EQ(p101, table.ChairPlayer[1]);
    EXPECT_EQ(0u, table.ChairUsers[0].count(101));
    // Deletes the old record of user 101, which sat in chair 1, so p101 is dangling after this
    // line and must not be used again.
    EXPECT_TRUE(table.SeatPlayer(0, new TestPlayer(101, 5, 5)));
    EXPECT_EQ(3, TestPlayer::s_deleted);
    EXPECT_EQ(nullptr, table.ChairPlayer[1]);
    EXPECT_EQ(5, table.ChairPlayer[0]->nScore);
    EXPECT_FALSE(table.SeatPlayer(4, table.ChairPlayer[0]));
    EXPECT_FALSE(table.SeatPlayer(0, nullptr));
}

// Works on an empty table, since turn order, teams and counters depend on chair numbers and the
// banker and not on seated players.
TEST(TableChairs, OrderTeamsAndCounters)
{
    CRuleTable table;
    struct {
        int chair, next, prev;
    } order[] = {
        {0, 3, 1}, {1, 0, 2}, {2, 1, 3}, {3, 2, 0}, {4, -1, -1}, {-1, -1, -1}, {8, -1, -1},
    };
    for (const auto& o : order) {
        EXPECT_EQ(o.next, table.GetNextChair(o.chair)) << o.chair;
        EXPECT_EQ(o.prev, table.GetPrevChair(o.chair)) << o.chair;
        // A chair is valid exactly when it has a neighbour. The comparison with 0 turns the
        // integer result into a bool for EXPECT_EQ.
        EXPECT_EQ(o.next != -1, table.IsValidChair(o.chair) != 0);
    }
    table.nBanker = 1;
    EXPECT_EQ(2, table.AssignTeams());
    int expectTeams[4] = {1, 0, 1, 0};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(expectTeams[c], table.Teams[c]);
    }
    EXPECT_EQ(2, table.CountTeamChairs(0));
    EXPECT_EQ(0, table.CountTeamChairs(9));
    EXPECT_EQ(2, table.CountOtherChairs(0));
    // The search goes in turn order, downward: from chair 1 it passes chair 0 (team 1) and finds
    // chair 3 (team 0). An unknown team or a bad start chair gives -1.
    EXPECT_EQ(3, table.NextChairInTeam(1, 0));
    EXPECT_EQ(0, table.NextChairNotInTeam(1, 0));
    EXPECT_EQ(-1, table.NextChairInTeam(1, 5));
    EXPECT_EQ(-1, table.NextChairInTeam(6, 0));
    // The other way to split the table: the banker alone against three, in place of two against
    // two.
    EXPECT_EQ(2, table.AssignBankerTeams());
    EXPECT_EQ(1, table.CountTeamChairs(0));
    EXPECT_EQ(3, table.CountTeamChairs(1));
    // When the first two arguments are equal the result is the negated third, here -5. Otherwise 1
    // gives 1 and 0 gives 0.
    EXPECT_EQ(-5, table.GetPairSign(2, 2, 5));
    EXPECT_EQ(1, table.GetPairSign(1, 2, 5));
    EXPECT_EQ(0, table.GetPairSign(0, 2, 5));
    EXPECT_EQ(-3, table.Negate(3));
    EXPECT_FALSE(table.IsSameTeam(0, 9));

    // A chair gets three counted actions. The fourth is refused with 0, as is a chair that doesn't
    // exist.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(1, table.CountChairAction(2));
    }
    EXPECT_EQ(0, table.CountChairAction(2));
    EXPECT_EQ(0, table.CountChairAction(4));
    EXPECT_EQ(2, table.SetChairReady(2));
    EXPECT_EQ(CHAIR_READY, table.ChairStatus[2]);
    EXPECT_EQ(-1, table.SetChairReady(-3));
    // Each call replaces the code and doesn't add bits: after 8 the next call leaves 4, not 12.
    table.SetEndCode(0, 1);
    EXPECT_EQ(8, table.nGameOverCode);
    table.SetEndCode(0, 0);
    EXPECT_EQ(4, table.nGameOverCode);
    table.SetEndCodeTwo();
    EXPECT_EQ(2, table.nGameOverCode);
}

TEST(TableFlags, PhaseBitsAndTheirTick)
{
    CRuleTable table;
    FakeClock clock;
    clock.Attach(table);
    clock.now = 5000;
    EXPECT_EQ(TABLE_RUNNING | TABLE_CALLING, table.EnterRunningState());
    EXPECT_EQ(5000u, table.dwTableFlagsTick);
    clock.now = 6000;
    EXPECT_EQ(TABLE_RUNNING | TABLE_CALLING | TABLE_HOLD, table.SetHoldFlag());
    EXPECT_EQ(TABLE_RUNNING | TABLE_CALLING, table.ClearHoldFlag());
    EXPECT_EQ(TABLE_RUNNING, table.ClearTableFlags(TABLE_CALLING));
    clock.now = 7000;
    // Renews the tick and leaves the flags as they are, which restarts whatever is measured from
    // the last phase change.
    EXPECT_EQ(TABLE_RUNNING, table.TouchTableState());
    EXPECT_EQ(7000u, table.dwTableFlagsTick);
    // SetTableState overwrites the whole word, so TABLE_RUNNING is gone here. SetTableFlags below
    // adds a bit to what is there.
    table.SetTableState(TABLE_PLAYING);
    EXPECT_EQ(TABLE_PLAYING, table.dwTableFlags);
    EXPECT_EQ(1, table.CanContinue());
    table.SetTableFlags(TABLE_RUNNING);
    EXPECT_EQ(0, table.CanContinue());
    EXPECT_TRUE(table.IsMatchOver(0, 0));
    table.SetTableState(0);
    EXPECT_FALSE(table.IsMatchOver(0, 0));
    table.nRoundCount = 2;
    EXPECT_TRUE(table.IsMatchOver(0, 3));
    EXPECT_FALSE(table.IsMatchOver(0, 1));
    // An owner's target level.
    table.nTargetLevel = 8;
    table.nRoundCount = 1;
    table.nLevel = 5;
    EXPECT_EQ(0, table.CanContinue());
    EXPECT_TRUE(table.IsMatchOver(0, 0));
    GameResultInfo result;
    memset(&result, 0, sizeof result);
    result.nNextBanker = 2;
    // The level looked at is that of the result's next banker, and it has to equal the target: 8
    // against 8 gives 1, 9 gives 0.
    table.Levels[2] = 8;
    EXPECT_EQ(1, table.CheckMatchEnd(&result, 0));
    table.Levels[2] = 9;
    EXPECT_EQ(0, table.CheckMatchEnd(&result, 0));
    // 12 is not a chair and must be turned down before it is used as an index into Levels.
    result.nNextBanker = 12;
    EXPECT_EQ(0, table.CheckMatchEnd(&result, 0));
    table.nTargetLevel = 0;
    EXPECT_EQ(1, table.CanContinue());
}

// Time is booked when the turn moves on, to the chair that loses it. Giving the turn to the chair
// that already has it changes nothing.
TEST(TurnClock, TimeIsBookedToTheChairThatHadTheTurn)
{
    CRuleTable table;
    FakeClock clock;
    clock.Attach(table);
    clock.now = 1000;
    EXPECT_EQ(1, table.SetCurrentChair(1));
    clock.now = 4000;
    EXPECT_EQ(1, table.SetCurrentChair(1));  // already current: nothing booked
    EXPECT_EQ(0, table.ChairTimeUsed[1]);
    EXPECT_EQ(1000u, table.dwTurnTick);
    EXPECT_EQ(2, table.SetCurrentChair(2));
    // From 1000 to 4000. The repeated call in between has not restarted the count.
    EXPECT_EQ(3000, table.ChairTimeUsed[1]);
    EXPECT_EQ(4000u, table.dwTurnTick);
    clock.now = 4500;
    // Restarts the tick used for the move limit, but not the booking: chair 2 is later charged
    // 6000 - 4000 = 2000, not 6000 - 4500 = 1500.
    table.RestartTurnClock();
    EXPECT_EQ(4500u, table.dwTurnTick);
    clock.now = 6000;
    EXPECT_EQ(-1, table.SetCurrentChair(5));  // refused, nothing changes
    EXPECT_EQ(2, table.GetCurrentChair());
    table.SetCurrentChair(0);
    EXPECT_EQ(2000, table.ChairTimeUsed[2]);  // counted from when chair 2 got the turn
    table.nBanker = 3;
    EXPECT_EQ(3, table.GiveTurnToBanker());
}

// Walks one table through calling, playing and not running, and checks each limit at its last
// allowed millisecond and one past it. The first argument comes back when nobody is over the
// limit, the second is the limit in seconds.
TEST(TimeOuts, FrozenAndAdvancedClock)
{
    CRuleTable table;
    FakeClock clock;
    clock.Attach(table);
    SeatFour(table);
    clock.now = 10000;
    int failed = -1;
    ASSERT_EQ(START_OK, Start(table, &failed));
    int banker = table.nBanker;

    // Calling phase: measured from the last phase change.
    EXPECT_EQ(9, table.FindTimedOutChair(9, 5));
    clock.now = 15000;
    EXPECT_EQ(9, table.FindTimedOutChair(9, 5));  // exactly the limit is not over it
    clock.now = 15001;
    // Chairs that have answered are skipped, so the first one still missing is chair 1. When all
    // have answered the result is 0, not the argument.
    table.ChairStatus[0] |= CHAIR_CALL_ANSWERED;
    EXPECT_EQ(1, table.FindTimedOutChair(9, 5));
    for (int& s : table.ChairStatus) {
        s |= CHAIR_CALL_ANSWERED;
    }
    EXPECT_EQ(0, table.FindTimedOutChair(9, 5));

    // Playing: the current chair after its turn's limit.
    table.ClearTableFlags(TABLE_CALLING);
    table.SetTableFlags(TABLE_PLAYING);
    clock.now = 20000;
    table.RestartTurnClock();
    // Any chair but the current one, so that the returned argument and the timed-out banker can be
    // told apart.
    int other = (banker + 1) % 4;
    EXPECT_EQ(other, table.FindTimedOutChair(other, 30));
    clock.now = 50000;
    EXPECT_EQ(other, table.FindTimedOutChair(other, 30));
    clock.now = 50001;
    EXPECT_EQ(banker, table.FindTimedOutChair(other, 30));
    EXPECT_EQ(banker, table.FindTimedOutChair(banker, 30));

    // The move limit: 30 s + 2 s.
    clock.now = 20000 + 32000;
    EXPECT_FALSE(table.IsMoveTimedOut());
    clock.now = 20000 + 32001;
    EXPECT_TRUE(table.IsMoveTimedOut());
    table.RestartTurnClock();
    EXPECT_FALSE(table.IsMoveTimedOut());

    // Not running: chairs that are not ready, after the limit.
    table.SetTableState(0);
    // The wait counts from SetTableState(0) just above. Counted from the start of play at 20000,
    // the limit of 10 seconds would already be over.
    EXPECT_EQ(4, table.FindTimedOutChair(4, 10));
    clock.now += 10001;
    // Ready chairs are passed over, so chair 2 is reported. Once all four are ready the answer is
    // 0.
    table.SetChairReady(0);
    table.SetChairReady(1);
    EXPECT_EQ(2, table.FindTimedOutChair(4, 10));
    table.SetChairReady(2);
    table.SetChairReady(3);
    EXPECT_EQ(0, table.FindTimedOutChair(4, 10));
}

TEST(TimeOuts, StartGraceAndRecentChairs)
{
    CRuleTable table;
    FakeClock clock;
    clock.Attach(table);
    SeatFour(table);
    clock.now = 100000;
    int failed = -1;
    ASSERT_EQ(START_OK, Start(table, &failed));
    // A grace of 0 seconds is over at once, even in the very millisecond of the start.
    EXPECT_FALSE(table.IsWithinStartGrace(0));
    EXPECT_TRUE(table.IsWithinStartGrace(3));
    clock.now = 102999;
    EXPECT_TRUE(table.IsWithinStartGrace(3));
    // Exactly 3000 ms after the start the grace has ended, unlike the time-outs above, where the
    // exact limit still counts as in time.
    clock.now = 103000;
    EXPECT_FALSE(table.IsWithinStartGrace(3));

    CRuleTable idle;
    clock.Attach(idle);
    // Four seconds before the clock's 103000, so within the 5 seconds asked for. The first check
    // still fails because Reserved[2] is 0.
    idle.ChairTicks[1] = 99000;
    EXPECT_FALSE(idle.IsChairRecent(1, 5));  // the gate is never set by the engine
    idle.Reserved[2] = 1;
    EXPECT_TRUE(idle.IsChairRecent(1, 5));
    EXPECT_FALSE(idle.IsChairRecent(0, 5));
    EXPECT_FALSE(idle.IsChairRecent(9, 5));
    // Now exactly 5000 ms have passed since the chair's tick, which no longer counts as recent.
    clock.now = 104000;
    EXPECT_FALSE(idle.IsChairRecent(1, 5));
}

}  // namespace
