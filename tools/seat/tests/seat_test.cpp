// The seat against the stand-in server in this process, over a test client.
#include "game_server.h"
#include "seat_options.h"
#include "seat_player.h"
#include "test_client.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace kobu_proto;

namespace {

// Both ends get this one key: StartServer copies it into the server's settings and the test
// clients are built with it, so the two sides must go on using the same array.
const uint8_t kKey[16] = {0x4b, 0x6f, 0x62, 0x75, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Lets the seat send its requests through the test client. It holds only a reference, so the
// client must outlive the link.
class CClientLink : public ISeatLink {
public:
    explicit CClientLink(CTestClient& c) : m_client(c) {}
    bool Request(int type, const CBody& body, bool wait, int* code, CBody* reply) override
    {
        return m_client.Request(type, body, wait, code, reply, 5000);
    }

private:
    CTestClient& m_client;
};

// Runs a real server on its own thread while the test thread plays the seat. StartServer comes
// first, then Play; the finished seat stays in m_seat so that a test can read its results.
class SeatGame : public ::testing::Test {
protected:
    void StartServer(int seed)
    {
        CServerSettings s;
        memcpy(s.Key, kKey, sizeof kKey);
        s.bKeySet = true;
        s.bSeedSet = true;
        s.nSeed = seed;
        // Port 0 lets the system choose a free port. Start reads the chosen number back, and Play
        // connects to whatever GetPort returns.
        s.nPort = 0;
        s.nAutoDelayMs = 0;
        s.nGraceMs = 60000;
        s.nDealMs = 0;
        m_server.reset(new CGameServer(s));
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        // The thread starts only after Start has succeeded, because Run polls the sockets that
        // Start opens.
        m_thread = std::thread([this] { m_server->Run(); });
    }
    // The thread is joined before the server is destroyed, since Run still uses the object until
    // it returns. A second call does nothing, so a test may stop the server itself and TearDown
    // can follow.
    void StopServer()
    {
        if (m_server) {
            m_server->Stop();
        }
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_server.reset();
    }
    void TearDown() override { StopServer(); }

    // Plays until the seat is done or fails; the lines it said are kept.
    bool Play(int chair, int hands, std::vector<std::string>& said, CSeatPlayer** out = nullptr)
    {
        // The client and the link live only as long as this call, while m_seat stays behind with a
        // reference to the link. After Play, use only the seat's getters, nothing that sends a
        // request.
        CTestClient client(kKey);
        client.nChair = chair;
        if (!client.Connect(m_server->GetPort())) {
            return false;
        }
        CClientLink link(client);
        m_seat.reset(
            new CSeatPlayer(link, 500 + chair, chair, hands, [&](const std::string& s) { said.push_back(s); }));
        if (!m_seat->Join()) {
            return false;
        }
        // Counts the notifications already handed to the seat. Those that came in during Join are
        // worked off first; Pump is called only when none is left.
        size_t taken = 0;
        while (!m_seat->Done() && !m_seat->Failed()) {
            if (taken == client.Notifications().size() && !client.Pump(5000)) {
                break;
            }
            if (taken == client.Notifications().size()) {
                ADD_FAILURE() << "nothing more from the server";
                break;
            }
            const WireMessage& m = client.Notifications()[taken++];
            m_seat->OnNotify(m.nType, CBody(m.Body.data(), static_cast<int>(m.Body.size())));
        }
        EXPECT_EQ(0, client.StrayReplies());
        return m_seat->Done();
    }

    std::unique_ptr<CGameServer> m_server;
    std::thread m_thread;
    std::unique_ptr<CSeatPlayer> m_seat;
};

// Counts lines, not occurrences: a line that holds the text twice still adds one.
int CountContaining(const std::vector<std::string>& lines, const char* text)
{
    int n = 0;
    for (auto& l : lines) {
        n += l.find(text) != std::string::npos;
    }
    return n;
}

}  // namespace

TEST(SeatCards, Text)
{
    // The suited cases fit code % 13 as the rank, from 0 for the 2 to 12 for the A: 3 and 16 both
    // leave 3 and are both D-5, and 87 leaves 9, the J. -1 and 162 check the codes just outside
    // the range.
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "D-2"},   {3, "D-5"},  {12, "D-A"}, {16, "D-5"}, {39, "C-2"}, {81, "H-5"}, {87, "H-J"},
                 {155, "S-A"}, {156, "sj"}, {157, "BJ"}, {161, "BJ"}, {-1, "?"},   {162, "?"}};
    for (auto& c : cases) {
        EXPECT_EQ(c.text, CardText(c.code)) << c.code;
    }
    EXPECT_EQ("2", LevelText(1));
    EXPECT_EQ("10", LevelText(9));
    EXPECT_EQ("?", LevelText(14));
}

TEST(SeatOptionsTest, CommandLine)
{
    char path[] = "/tmp/seat_options_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char ini[] = "[SERVER]\r\nKey=00112233445566778899aabbccddeeff\r\nPort=4000\r\n";
    // The - 1 keeps the string's closing zero out of the file.
    ASSERT_EQ(static_cast<ssize_t>(sizeof ini - 1), write(fd, ini, sizeof ini - 1));
    close(fd);

    SeatOptions o;
    std::string error;
    const char* good[] = {"seat", "--settings", path, "--port", "5000", "--chair", "3", "--hands", "2"};
    ASSERT_TRUE(ParseSeatOptions(9, good, o, error)) << error;
    EXPECT_EQ(5000, o.port);  // the option after the file wins
    EXPECT_EQ(3, o.chair);
    EXPECT_EQ(2, o.hands);
    EXPECT_EQ(0x00, o.key[0]);
    EXPECT_EQ(0xff, o.key[15]);

    SeatOptions fromFile;
    const char* file[] = {"seat", "--settings", path};
    ASSERT_TRUE(ParseSeatOptions(3, file, fromFile, error)) << error;
    EXPECT_EQ(4000, fromFile.port);
    unlink(path);

    const struct {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {{"seat"}, "no message key"},
        {{"seat", "--port", "5000"}, "no message key"},
        {{"seat", "--key", "0011"}, "bad value for --key"},
        {{"seat", "--key", "zz112233445566778899aabbccddeeff"}, "bad value for --key"},
        {{"seat", "--key", "00112233445566778899aabbccddeeff", "--chair", "4"}, "bad value for --chair"},
        {{"seat", "--key", "00112233445566778899aabbccddeeff", "--port", "65536"}, "bad value for --port"},
        {{"seat", "--key", "00112233445566778899aabbccddeeff", "--hands", "0"}, "bad value for --hands"},
        {{"seat", "--key", "00112233445566778899aabbccddeeff", "--port"}, "--port needs a value"},
        {{"seat", "--colour", "red"}, "unknown option --colour"},
        {{"seat", "--settings", "/nonexistent/kobu_server.ini"}, "cannot read"},
    };
    // Each expected text need only be part of the message. Chair 4, port 65536 and 0 hands are the
    // values just past their limits.
    for (auto& c : bad) {
        SeatOptions x;
        std::string e;
        EXPECT_FALSE(ParseSeatOptions(static_cast<int>(c.args.size()), c.args.data(), x, e)) << c.error;
        EXPECT_NE(std::string::npos, e.find(c.error)) << e;
    }
}

TEST_F(SeatGame, PlaysWholeHandsAtEveryChair)
{
    // Over the four chairs the seat is banker at least once: it takes and
    // buries the bottom, leads and follows through whole hands.
    int buried = 0;
    // Each chair gets a fresh server and its own seed, 11 to 14.
    for (int chair = 0; chair < 4; ++chair) {
        StartServer(11 + chair);
        std::vector<std::string> said;
        ASSERT_TRUE(Play(chair, 2, said)) << (said.empty() ? "" : said.back());
        EXPECT_EQ(2, m_seat->HandsPlayed());
        EXPECT_EQ(0, m_seat->Refused());
        EXPECT_TRUE(m_seat->Hand().empty()) << "cards left at chair " << chair;
        EXPECT_EQ(2, CountContaining(said, "result of hand"));
        EXPECT_EQ(0, CountContaining(said, "error:"));
        const GameResultInfo& r = m_seat->LastResult();
        EXPECT_EQ(2, r.nGameNumber);
        int points = 0;
        for (int c = 0; c < 4; ++c) {
            points += r.PointsWon[c];
        }
        CRuleTable rules;
        int bottom[BOTTOM_LIST_LEN];
        memcpy(bottom, r.Bottom, sizeof bottom);
        // The points won in tricks and those in the bottom must add up to 300, so a hand that
        // loses points or counts them twice fails here.
        EXPECT_EQ(300, points + rules.GetBottomPoints(bottom)) << "chair " << chair;
        buried += CountContaining(said, "buries ");
        // The thread must be joined before the next StartServer: assigning to a std::thread that
        // is still joinable ends the program.
        StopServer();
    }
    EXPECT_GT(buried, 0);
}

TEST_F(SeatGame, ARefusedSeatSaysWhy)
{
    StartServer(5);
    // The holder must stay connected until Play returns. No hand is running, so closing it would
    // free chair 1 and the seat would be let in.
    CTestClient holder(kKey);
    holder.nUserId = 900;
    holder.nChair = 1;
    ASSERT_TRUE(holder.Connect(m_server->GetPort()));
    int code = 0;
    CBody reply;
    ASSERT_TRUE(holder.EnterGame(&code, &reply));
    ASSERT_EQ(RC_ENTER_OK, code);

    std::vector<std::string> said;
    EXPECT_FALSE(Play(1, 1, said));  // the chair is taken
    EXPECT_TRUE(m_seat->Failed());
    ASSERT_FALSE(said.empty());
    EXPECT_NE(std::string::npos, said.back().find("refused the seat")) << said.back();
}
