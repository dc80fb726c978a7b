// What a hand's result gives each chair, the test faults of --refuse and the
// wait of --offline-delay-ms.
#include "server_fixture.h"

#include <chrono>

using namespace kobu_proto;

namespace {

// The level units of the banker's side for the defenders' points p, with
// 120 points to win and 60 a level.
int BankerUnits(int p)
{
    if (p <= 0) {
        return 3;
    }
    if (p < 120) {
        return (120 - p) / 60 + (p % 60 != 0 ? 1 : 0);
    }
    return -((p - 120) / 60 + 1);
}

}  // namespace

// Each chair's score change is its level units times the base score: the
// banker's side gains what the defenders lose (red fives aside), never the
// same value for everybody.
TEST_F(ServerFixture, AResultScoresEachChairByItsSidesUnits)
{
    const struct {
        uint32_t Seed;
        int Chair;
    } cases[] = {{7, 0}, {11, 0}, {23, 1}, {5, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Seed);
        CServerSettings s = TestSettings();
        s.nSeed = k.Seed;
        StartServer(s);
        std::unique_ptr<CTestClient> me = Seat(501, k.Chair);
        ASSERT_TRUE(me->Ready());
        CHandDriver driver({{k.Chair, me.get()}});
        GameResultInfo result;
        ASSERT_TRUE(driver.PlayHand(&result));
        const int banker = result.nBanker;
        ASSERT_GE(banker, 0);
        ASSERT_LT(banker, 4);
        EXPECT_EQ(1, result.nBaseScore);
        const int b = BankerUnits(result.nDefenderPoints);
        int sum = 0;
        for (int c = 0; c < 4; ++c) {
            // Red fives lost: the loser -2 a heart and -1 a diamond, its two
            // neighbours as much more each.
            int red = 0;
            for (int k = 0; k < 4; ++k) {
                const int lost = 2 * result.HeartFivesLost[k] + result.DiamondFivesLost[k];
                if (k == c) {
                    red -= lost;
                } else if ((k + 1) % 4 == c || (k + 3) % 4 == c) {
                    red += lost;
                }
            }
            const bool bankerSide = c == banker || c == (banker + 2) % 4;
            EXPECT_EQ((bankerSide ? b : -b) + red, result.ScoreChange[c]) << "chair " << c;
            sum += result.ScoreChange[c] - red;
        }
        EXPECT_EQ(0, sum);
        TearDown();
        server.reset();
    }
}

// --refuse ID:HAND:NTH: that request alone fails, unhandled; the next one of
// the same id is handled again.
TEST_F(ServerFixture, ARefusalRuleFailsOnlyItsRequest)
{
    CServerSettings s = TestSettings();
    s.Refusals.push_back({REQ_GET_TABLE_DATA, 1, 2});
    StartServer(s);
    std::unique_ptr<CTestClient> me = Seat(601, 0);
    int code = 0;
    // Before the first hand nothing counts.
    ASSERT_TRUE(me->Request(REQ_GET_TABLE_DATA, me->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_OK, code);
    ASSERT_TRUE(me->Ready());
    ASSERT_TRUE(me->NextNotify(NTF_GAME_START, nullptr, 5000));
    for (int expected : {RC_OK, RC_FAILED, RC_OK}) {
        CBody reply;
        ASSERT_TRUE(me->Request(REQ_GET_TABLE_DATA, me->Identity(TABLE_REQUEST_SIZE), true, &code, &reply));
        EXPECT_EQ(expected, code);
        EXPECT_EQ(expected == RC_OK ? static_cast<int>(sizeof(TableSnapshotInfo)) : 0, reply.Size());
    }
}

// A dropped player's chair waits --offline-delay-ms before the server plays
// it (the other automatic chairs act at once).
TEST_F(ServerFixture, ADroppedChairWaitsTheOfflineDelay)
{
    CServerSettings s = TestSettings();
    s.nOfflineDelayMs = 1500;
    StartServer(s);
    std::unique_ptr<CTestClient> me = Seat(701, 0);
    std::unique_ptr<CTestClient> looker = NewClient(702, 0, true);
    int code = 0;
    CBody entered;
    ASSERT_TRUE(looker->EnterGame(&code, &entered));
    ASSERT_EQ(RC_ENTER_OK, code);
    ASSERT_TRUE(me->Ready());
    ASSERT_TRUE(looker->NextNotify(NTF_GAME_START, nullptr, 5000));
    ASSERT_TRUE(me->Request(REQ_CALL_TRUMP, me->Identity(CALL_TRUMP_SIZE), true, &code));
    ASSERT_EQ(RC_OK, code);
    me.reset();
    ASSERT_TRUE(looker->NextNotify(NTF_OFFLINE_STATE, nullptr, 5000));
    ASSERT_TRUE(looker->NextNotify(NTF_BOTTOM_CARDS, nullptr, 10000));
    // Chair 0's turn begins with the bottom (the banker leads) or with the
    // play before its own; its play comes only after the delay.
    auto turn = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i) {
        CBody body;
        ASSERT_TRUE(looker->NextNotify(NTF_CARDS_PLAYED, &body, 10000));
        const auto now = std::chrono::steady_clock::now();
        if (body.Get(off::CpChair) == 0) {
            EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(now - turn).count(), 1400);
            return;
        }
        turn = now;
    }
    FAIL() << "chair 0 never played";
}

TEST(ServerSettings, RefusalsAndTheOfflineDelayFromTheCommandLine)
{
    CServerSettings s;
    EXPECT_EQ(-1, s.nOfflineDelayMs);
    const char* argv[] = {"srv", "--refuse", "221080:2:12", "--refuse", "201140:2:1", "--offline-delay-ms", "30000"};
    std::string error;
    ASSERT_TRUE(ParseServerArgs(7, argv, s, error)) << error;
    ASSERT_EQ(2u, s.Refusals.size());
    EXPECT_EQ(221080, s.Refusals[0].nType);
    EXPECT_EQ(2, s.Refusals[0].nHand);
    EXPECT_EQ(12, s.Refusals[0].nNth);
    EXPECT_EQ(201140, s.Refusals[1].nType);
    EXPECT_EQ(30000, s.nOfflineDelayMs);
    for (const char* bad : {"221080", "221080:2", "221080:0:1", "221080:2:x", "x:1:1", ":1:1", "221080:1:1:"}) {
        CServerSettings t;
        const char* args[] = {"srv", "--refuse", bad};
        EXPECT_FALSE(ParseServerArgs(3, args, t, error)) << bad;
    }
}
