// The private messages, WM_COPYDATA kinds and frame timers: the values the
// hall and every sender and receiver rely on; the registry of posted
// pointers and posted texts.
#include "game_timers.h"
#include "posted_pointers.h"
#include "yat_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Pins down the numbers and helpers that windows and threads use to talk to each other. Message
// values, copy-data kinds and timer ids are compared with literals, so an accidental renumbering
// fails here. The registry tests follow a pointer from Register to Take, where each registration
// can be redeemed once, and also cover the scope object that registers a pointer for the length of
// a send. The last test checks the heap copies made for posted texts.
TEST(PrivateMessages, FixedValues)
{
    struct Case {
        const char* name;
        UINT value;
        UINT expected;
    } cases[] = {
        {"WM_SKIN_MENU", WM_SKIN_MENU, 0x724},
        {"WM_SOCKET_NOTIFY", WM_SOCKET_NOTIFY, 0x7E9},
        {"WM_SOCKET_SELECT", WM_SOCKET_SELECT, 0x2B11},
        {"WM_SOCKET_READY", WM_SOCKET_READY, 0x2B12},
        {"WM_COMM_SETTARGET", WM_COMM_SETTARGET, 0x854D},
        {"WM_COMM_QUIT", WM_COMM_QUIT, 0x854E},
        {"WM_COMM_SHOWTEXT", WM_COMM_SHOWTEXT, 0x8550},
        {"WM_GAME_ENTERED", WM_GAME_ENTERED, 0x85B1},
        {"WM_CHAT_CLEAR", WM_CHAT_CLEAR, 0x85B3},
        {"WM_GAME_SKIN", WM_GAME_SKIN, 0x85B4},
        {"WM_CHAT_ADDTEXT", WM_CHAT_ADDTEXT, 0x85B5},
        {"WM_CHAT_SETINPUT", WM_CHAT_SETINPUT, 0x85B6},
        {"WM_FACE_SELECTED", WM_FACE_SELECTED, 0x85B7},
        {"WM_CHAT_LINKCLICK", WM_CHAT_LINKCLICK, 0x85B8},
        {"WM_GAME_START", WM_GAME_START, 0x8615},
        {"WM_GAME_ENTER", WM_GAME_ENTER, 0x8616},
        {"WM_NOTIFY_READY", WM_NOTIFY_READY, 0x8617},
        {"WM_URL_OPENED", WM_URL_OPENED, 0x8618},
        {"WM_SHOW_USERINFO", WM_SHOW_USERINFO, 0x8679},
        {"WM_LOOK_ANSWER", WM_LOOK_ANSWER, 0x867A},
        {"WM_QUIT_ANSWER", WM_QUIT_ANSWER, 0x8D20},
        {"WM_HALL_GAMEWINDOW", WM_HALL_GAMEWINDOW, 0x9105},
        {"WM_HALL_FORWARD", WM_HALL_FORWARD, 0x9107},
        {"WM_HALL_USERINFO", WM_HALL_USERINFO, 0x9108},
    };
    // Insertion reports false for a value already in the set, so two messages that share a number
    // fail even if both match their expected value.
    std::set<UINT> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.value) << c.name;
        EXPECT_TRUE(seen.insert(c.value).second) << c.name << " shares its value";
    }
    // These kinds travel inside WM_COPYDATA and form a numbering of their own, so they stay out of
    // the uniqueness check above.
    EXPECT_EQ(1u, static_cast<unsigned>(HALL_CD_START_DATA));
    EXPECT_EQ(2u, static_cast<unsigned>(HALL_CD_EXIT_REPORT));
    EXPECT_EQ(4u, static_cast<unsigned>(HALL_CD_LOOKER_JOINED));
    EXPECT_EQ(5u, static_cast<unsigned>(HALL_CD_EXIT_REPORT_RUNNING));
    EXPECT_EQ(6u, static_cast<unsigned>(HALL_CD_USER_LEFT));
    EXPECT_EQ(7u, static_cast<unsigned>(HALL_CD_SHOW_USER));
}

TEST(FrameTimers, IdsAndPeriods)
{
    // Timers set on the same window are told apart by id alone, and setting an id again replaces
    // the running timer. The ids therefore have to stay distinct.
    EXPECT_EQ(1u, IDT_HALL_CHECK);
    EXPECT_EQ(2u, IDT_NOTICE);
    EXPECT_EQ(3u, IDT_DELAYED_CLOSE);
    EXPECT_EQ(4u, IDT_APPLY_SKIN);
    EXPECT_EQ(5u, IDT_HEARTBEAT);
    EXPECT_EQ(60000u, HEARTBEAT_PERIOD_MS);
    EXPECT_EQ(100u, IDT_WAIT_AUTOHIDE);
    EXPECT_EQ(1000u, IDT_TABLE_CLOCK);
}

TEST(FrameTimers, NoticeIntervalClamped)
{
    // An interval of 0 stays 0. Other values are brought into 10 to 86400 seconds and then turned
    // into milliseconds, so 1 gives 10000 and 86401 gives 86400000. The largest int shows that the
    // limit has to act before the multiplication, which would otherwise overflow.
    struct Case {
        int seconds;
        UINT period;
    } cases[] = {
        {0, 0},      {300, 300000},     {1, 10000},        {10, 10000},
        {-5, 10000}, {86400, 86400000}, {86401, 86400000}, {2147483647, 86400000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.period, NoticePeriodMs(c.seconds)) << c.seconds;
    }
}

TEST(PostedPointers, TakenOnceAndOnlyWhenRegistered)
{
    CPostedPointers registry;
    int a = 0;
    int b = 0;
    EXPECT_FALSE(registry.Register(WM_SOCKET_NOTIFY, nullptr));
    EXPECT_TRUE(registry.Register(WM_SOCKET_NOTIFY, &a));
    // A refused Take must leave the registry as it was: after a wrong pointer and a wrong message,
    // the original pair can still be taken.
    EXPECT_FALSE(registry.Take(WM_SOCKET_NOTIFY, &b)) << "a pointer the process never posted";
    EXPECT_FALSE(registry.Take(WM_NOTIFY_READY, &a)) << "registered with another message";
    EXPECT_TRUE(registry.Take(WM_SOCKET_NOTIFY, &a));
    EXPECT_FALSE(registry.Take(WM_SOCKET_NOTIFY, &a)) << "a second delivery of the same pointer";

    // The same block posted twice is taken twice.
    registry.Register(WM_URL_OPENED, &b);
    // Registrations of an equal message and pointer are counted, not merged. Merging them would
    // make the second delivery look unknown.
    registry.Register(WM_URL_OPENED, &b);
    EXPECT_TRUE(registry.Take(WM_URL_OPENED, &b));
    EXPECT_TRUE(registry.Take(WM_URL_OPENED, &b));
    EXPECT_EQ(0u, registry.GetCount());
}

TEST(PostedPointers, SentPointerValidDuringTheSendOnly)
{
    int record = 0;
    {
        // The scope works on the shared registry returned by PostedPointers(), not on a local one.
        // The inner braces end its life before the second check, and its destructor must withdraw
        // the entry, since the record is an ordinary local variable that the registry must not
        // outlive.
        CSentPointerScope scope(WM_SHOW_USERINFO, &record);
        EXPECT_TRUE(PostedPointers().IsRegistered(WM_SHOW_USERINFO, &record));
    }
    EXPECT_FALSE(PostedPointers().IsRegistered(WM_SHOW_USERINFO, &record));
}

TEST(PostedPointers, ManyThreads)
{
    CPostedPointers registry;
    std::vector<int> blocks(4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread registers its own 1000 blocks, so every address is registered exactly once
        // and any lost entry lowers the final count. The index t is captured by value because the
        // loop changes it while threads are already running.
        threads.emplace_back([&registry, &blocks, t] {
            for (int i = t * 1000; i < (t + 1) * 1000; ++i) {
                registry.Register(WM_SOCKET_NOTIFY, &blocks[static_cast<size_t>(i)]);
            }
        });
    }
    for (std::thread& th : threads) {
        // All registering must be finished before the counting starts, and a std::thread destroyed
        // without a join would end the program.
        th.join();
    }
    int taken = 0;
    for (int& block : blocks) {
        taken += registry.Take(WM_SOCKET_NOTIFY, &block) ? 1 : 0;
    }
    EXPECT_EQ(4000, taken);
}

TEST(PostedText, LengthPlusTwoZeroed)
{
    const char* text = "正在连接游戏服务器......";
    char* copy = NewPostedText(text);
    EXPECT_STREQ(text, copy);
    // The copy ends in two zero bytes, at strlen and strlen + 1. The caller owns the array and
    // releases it with delete[].
    EXPECT_EQ(0, copy[strlen(text) + 1]);
    delete[] copy;
    // A null text still yields an array of its own with both zero bytes, so the receiver can read
    // and delete it like any other.
    char* empty = NewPostedText(nullptr);
    EXPECT_EQ(0, empty[0]);
    EXPECT_EQ(0, empty[1]);
    delete[] empty;
}

}  // namespace
