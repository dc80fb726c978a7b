// --inject: the lines of the file, their moments and targets at a running
// server, and lines added while it runs.
#include "inject.h"
#include "server_fixture.h"
#include "test_scratch.h"

#include <chrono>
#include <fstream>

using namespace kobu_proto;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

void Append(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary | std::ios::app);
    f << text;
}

}  // namespace

TEST(InjectLine, ParsesMomentsTargetsAndBodies)
{
    struct Case {
        const char* text;
        int afterType, afterCount;
        InjectLine::Target target;
        int targetValue;
        bool close;
        int type;
        std::vector<uint8_t> body;
    };
    const Case cases[] = {
        {"now all 400109 i:2", 0, 1, InjectLine::TARGET_ALL, 0, false, 400109, Bytes({2, 0, 0, 0})},
        {"after:200110 user:1001 211090 i:-1 i:0x7fffffff", 200110, 1, InjectLine::TARGET_USER, 1001, false, 211090,
         Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f})},
        {"after:221080:3 chair:2 close", 221080, 3, InjectLine::TARGET_CHAIR, 2, true, 0, {}},
        {"now user:7 225110 z:3 x:0aFF r:2:0xffffffff", 0, 1, InjectLine::TARGET_USER, 7, false, 225110,
         Bytes({0, 0, 0, 0x0a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        {"now all 400106 t:4:abcdef", 0, 1, InjectLine::TARGET_ALL, 0, false, 400106, Bytes({'a', 'b', 'c', 0})},
        {"now all 400106 t:5:ab\r", 0, 1, InjectLine::TARGET_ALL, 0, false, 400106, Bytes({'a', 'b', 0, 0, 0})},
        {"now all 211080", 0, 1, InjectLine::TARGET_ALL, 0, false, 211080, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InjectLine line;
        std::string error;
        ASSERT_EQ(1, ParseInjectLine(c.text, line, error)) << error;
        EXPECT_EQ(c.afterType, line.nAfterType);
        EXPECT_EQ(c.afterCount, line.nAfterCount);
        EXPECT_EQ(c.target, line.eTarget);
        EXPECT_EQ(c.targetValue, line.nTargetValue);
        EXPECT_EQ(c.close, line.bClose);
        EXPECT_EQ(c.type, line.nType);
        EXPECT_EQ(c.body, line.Body);
    }
}

TEST(InjectLine, RefusesBadLinesAndSkipsComments)
{
    for (const char* text : {"", "   ", "# a note", "#now all 1"}) {
        InjectLine line;
        std::string error;
        EXPECT_EQ(-1, ParseInjectLine(text, line, error)) << text;
    }
    const char* bad[] = {
        "now all",                      // no action
        "soon all 400109",              // moment
        "after: user:1 400109",         // request id
        "after:221080:0 all 400109",    // a count from 1
        "now chair:4 400109",           // chairs 0..3
        "now user:0 400109",            // user ids are positive
        "now me 400109",                // target
        "now all close i:1",            // close takes no body
        "now all -5",                   // notification id
        "now all 400109 i:4294967296",  // past 32 bits
        "now all 400109 i:",            // empty int
        "now all 400109 x:abc",         // odd hex
        "now all 400109 x:zz",          // not hex
        "now all 400109 q:1",           // unknown token
        "now all 400109 5",             // token without kind
        "now all 400109 t:0:a",         // an empty text field
        "now all 400109 z:65537",       // past the largest body
        "now all 400109 r:16385:1",     // past the largest body
        "now all 400109 z:65536 i:1",   // past the largest body
    };
    for (const char* text : bad) {
        InjectLine line;
        line.nType = 42;
        std::string error;
        EXPECT_EQ(0, ParseInjectLine(text, line, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(42, line.nType) << text << ": a refused line leaves the result alone";
    }
}

// The file is read as it grows: a line is taken once it is whole, a bad
// line is skipped and the lines after it still count with their numbers.
TEST(InjectPlan, FollowsTheFileAsItGrows)
{
    const std::string path = ScratchFolder("inject_plan") + "inject.txt";
    CInjectPlan plan(path);
    plan.Poll();  // no file yet
    EXPECT_TRUE(plan.Lines().empty());
    Append(path, "# lines\nnow all 400109 i:1\nnow bogus\nnow user:5 2");
    plan.Poll();
    ASSERT_EQ(1u, plan.Lines().size());
    EXPECT_EQ(2, plan.Lines()[0].nLine);
    Append(path, "11 i:3\r\n");
    plan.Poll();
    ASSERT_EQ(2u, plan.Lines().size());
    EXPECT_EQ(4, plan.Lines()[1].nLine);
    EXPECT_EQ(211, plan.Lines()[1].nType);
    EXPECT_EQ(Bytes({3, 0, 0, 0}), plan.Lines()[1].Body);
    plan.Poll();
    EXPECT_EQ(2u, plan.Lines().size()) << "nothing read twice";
}

// At a running server: a line after a request goes to its target right
// after that request's reply, and only to it; "now" waits for its target to
// be at the table; a line added later is taken; close drops the connection.
TEST_F(ServerFixture, InjectSendsItsLinesAtTheirMomentsToTheirTargets)
{
    const std::string path = ScratchFolder("inject_server") + "inject.txt";
    Append(path, "after:200110 user:1301 400109 i:3\n"
                 "after:201020:2 chair:1 211090 i:1 r:4:5\n"
                 "now user:1303 225110 z:4 r:6:-2\n");
    CServerSettings s = TestSettings();
    s.InjectFile = path;
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(1301, 0);
    std::unique_ptr<CTestClient> b = Seat(1302, 1);
    CBody body;
    ASSERT_TRUE(a->NextNotify(400109, &body));
    EXPECT_EQ(4, body.Size());
    EXPECT_EQ(3, body.Get(0));
    EXPECT_FALSE(b->NextNotify(400109, nullptr, 300)) << "another user's line";

    ASSERT_TRUE(b->Request(REQ_HEARTBEAT, b->Identity(HEARTBEAT_SIZE), false));
    EXPECT_FALSE(b->NextNotify(211090, nullptr, 300)) << "not after the first heartbeat";
    ASSERT_TRUE(b->Request(REQ_HEARTBEAT, b->Identity(HEARTBEAT_SIZE), false));
    ASSERT_TRUE(b->NextNotify(211090, &body));
    EXPECT_EQ(20, body.Size());
    EXPECT_EQ(1, body.Get(0));
    EXPECT_EQ(5, body.Get(16));
    ASSERT_TRUE(b->Request(REQ_HEARTBEAT, b->Identity(HEARTBEAT_SIZE), false));
    EXPECT_FALSE(b->NextNotify(211090, nullptr, 300)) << "a line acts once";
    EXPECT_FALSE(a->NextNotify(211090, nullptr, 100)) << "chair 1 only";

    std::unique_ptr<CTestClient> c = Seat(1303, 2);
    ASSERT_TRUE(c->NextNotify(225110, &body));
    EXPECT_EQ(28, body.Size());
    EXPECT_EQ(-2, body.Get(4));
    EXPECT_EQ(-2, body.Get(24));

    // Added while the server runs: a drop of chair 1.
    Append(path, "now chair:1 close\n");
    EXPECT_TRUE(b->WaitClosed(3000));
    EXPECT_TRUE(a->IsOpen());
    // No hand runs: the dropped chair is free for its player again.
    std::unique_ptr<CTestClient> back = Seat(1302, 1);
}
