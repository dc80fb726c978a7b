// CKobuApp under Wine: the identity it gives the framework, the accessors
// over its members, the enter record's parameter, the game's sounds
// silenced (the synchronous ones too) and the countdown box's buttons.
#include "app_test_support.h"
#include "hall_fixture.h"
#include "kobu_res.h"
#include "kobu_app.h"
#include "game_records.h"
#include "game_result.h"
#include "game_state_core.h"
#include "notify_sink.h"
#include "records.h"
#include "rule_table.h"
#include "table_sounds.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The application with the sound player recorded instead of played.
class CTestKobuApp : public CKobuApp {
public:
    // Each entry is a sound id and its flags in call order. The one application object keeps the
    // list between tests, so a test clears it before counting.
    std::vector<std::pair<UINT, DWORD>> played;

protected:
    // Takes the place of the real player and never calls the base, so nothing is audible. It
    // records only what PlayGameSound lets through, and TRUE tells the caller the sound started.
    BOOL PlaySoundNow(UINT soundId, DWORD flags) override
    {
        played.emplace_back(soundId, flags);
        return TRUE;
    }
};

// Built on the first call and then shared by the tests that use it. Hall data, silence and the
// main window pointer therefore outlive a test, and each test must set or reset what it depends
// on.
CTestKobuApp& App()
{
    static CTestKobuApp app;
    return app;
}

TEST(KobuApp, IdentityAndMembers)
{
    CTestKobuApp& app = App();
    EXPECT_STREQ(app.GetShortName(), "kobu");
    EXPECT_EQ(app.GetDefaultPort(), 31118);
    EXPECT_EQ(app.GetVersionMajor(), 12);
    EXPECT_EQ(app.GetVersionMinor(), 0);
    EXPECT_EQ(app.GetConnection(), &app.GetGameConnection());
    EXPECT_EQ(app.GetNotifySink(), &app.GetGameNotifySink());
    EXPECT_EQ(app.GetSkinManager(), &app.GetGameSkinManager());
    // The link must run both ways: the application hands out its connection, and that connection
    // calls back into the same application as its host.
    EXPECT_EQ(app.GetGameConnection().GetHost(), &app);
    // The framework stores the enter reply's table straight into the state.
    EXPECT_EQ(app.GetTableDataBuffer(), app.GetGameState().GetSnapshotBuffer());
    EXPECT_EQ(app.GetGameState().GetSnapshotSize(), TABLE_SNAPSHOT_SIZE);
    EXPECT_EQ(app.GetBankerMarkColour(), 0u);
    EXPECT_EQ(GetKobuApp(), &app);
    // The global rules object is the game's configuration.
    EXPECT_EQ(&GetGameRules(), &GetGameRules());
}

TEST(KobuApp, TheEnterRecordCarriesParameterZero)
{
    CTestKobuApp& app = App();
    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|2|0|0|升级 第12桌|31118"));
    std::vector<GameUserInfo> players;
    for (int chair = 0; chair < 4; ++chair) {
        // Chair 2 gets user 1001, the id in the sixth field of the hand-over line; the others
        // become 1100, 1101 and 1103, so no id repeats.
        players.push_back(MakeUser(chair == 2 ? 1001 : 1100 + chair, chair, 0));
    }
    std::vector<uint8_t> data = MakeStartData(players, {});
    ASSERT_TRUE(app.StoreTableUsers(data.data(), data.size()));
    EnterGameRecord record;
    // Filled with a non-zero pattern so that the zero parameter below proves FillEnterRecord wrote
    // the field, not that the memory happened to be clear.
    std::memset(&record, 0x55, sizeof record);
    ASSERT_TRUE(app.GetGameConnection().FillEnterRecord(record));
    EXPECT_EQ(record.EnterParam, 0);
    EXPECT_EQ(record.UserId, 1001);
}

TEST(KobuApp, SilenceStopsEveryGameSound)
{
    CTestKobuApp& app = App();
    const DWORD modes[] = {SOUND_MODE_ASYNC, SOUND_MODE_SYNC, SOUND_MODE_ASYNC_MEMORY, SOUND_MODE_NOSTOP};
    // 1 and 7 show that any non-zero value silences, not just 1. Zero comes last, so the same pass
    // shows that sound returns and the shared application is left audible.
    for (int silence : {1, 7, 0}) {
        SCOPED_TRACE(silence);
        app.SetSilence(silence);
        app.played.clear();
        for (DWORD mode : modes) {
            app.PlayGameSound(SOUND_PLAY, mode);
        }
        if (silence) {
            EXPECT_TRUE(app.played.empty());
        } else {
            // Asserted rather than expected, because the loop below indexes four entries and would
            // run past a shorter list.
            ASSERT_EQ(app.played.size(), 4u);
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(app.played[i].first, static_cast<UINT>(SOUND_PLAY));
                EXPECT_EQ(app.played[i].second, modes[i]);
            }
        }
    }
}

TEST(KobuApp, CountdownBoxWithTheGamesButtons)
{
    CTestKobuApp& app = App();
    ASSERT_TRUE(app.ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|2|0|0|升级 第12桌|31118"));
    CCountingMainWnd main;
    ASSERT_TRUE(main.CreateOnScreen());
    // The window is a local while the application is static, so this pointer must be cleared again
    // before the test returns.
    app.m_pMainWnd = &main;
    std::string ok;
    std::string cancel;
    std::string text;
    // ShowCountdownBox blocks until the box closes, so the texts have to be read from inside this
    // callback. It writes to the locals by reference, which must live until the script is stopped.
    RunModalScript([&](HWND box) {
        if (!box) {
            return false;
        }
        ok = DlgItemText(box, IDOK);
        cancel = DlgItemText(box, IDCANCEL);
        text = DlgItemText(box, IDC_MSGBOX_TEXT);
        YatSaveWindowShot(box, "kobu_countdown_box.png");
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        // The cancel was posted, not sent, so this callback returns before the box handles it and
        // ends with IDCANCEL.
        return true;
    });
    EXPECT_EQ(app.ShowCountdownBox("连接已断开。", 10, 65), IDCANCEL);
    StopModalScript();
    EXPECT_EQ(ok, "确定");
    EXPECT_EQ(cancel, "取消");
    EXPECT_EQ(text, "连接已断开。");
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

TEST(KobuApp, TheGameStartGoesIntoTheGameState)
{
    CNotifySink sink;
    CGameStateCore state;
    sink.SetGameState(&state);
    GameStartInfo start;
    std::memset(&start, 0, sizeof start);
    start.nGameNumber = 3;
    start.nBanker = 1;
    // Suit 2 with level 5 gives the call card expected below: 2 * 39 + 5 - 1 = 82.
    start.nTrumpSuit = 2;
    start.nLevel = 5;
    start.nMoveSeconds = 30;
    // -1 marks an empty place. Zero cannot, since card lists are read for as long as the code is 0
    // or more.
    for (int& card : start.Hand) {
        card = -1;
    }
    start.Hand[0] = 12;
    std::vector<uint8_t> body(sizeof start);
    std::memcpy(body.data(), &start, sizeof start);

    // A body short of the record is dropped.
    sink.OnServerNotify(NTF_GAME_START, body.data(), static_cast<int>(body.size()) - 1);
    // One missing byte rejects the whole record: the number stays 0 instead of becoming 3.
    EXPECT_EQ(state.GetGameNumber(), 0);
    EXPECT_FALSE(state.IsCallingPhase());

    sink.OnServerNotify(NTF_GAME_START, body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(state.GetGameNumber(), 3);
    EXPECT_EQ(state.GetBanker(), 1);
    EXPECT_EQ(state.GetMoveSeconds(), 30);
    EXPECT_EQ(state.GetSnapshot().Hand[0], 12);
    // The call card is the trump suit's level card; the hand calls.
    EXPECT_EQ(state.GetCallCard(), 2 * 39 + 5 - 1);
    EXPECT_EQ(state.GetCardsShown(), 0);
    EXPECT_TRUE(state.IsCallingPhase());

    // Other types are the framework's: a short players-info body is dropped there.
    sink.OnServerNotify(NTF_PLAYERS_INFO, body.data(), 4);
    EXPECT_EQ(state.GetGameNumber(), 3);
}

// The sink's table notifications, read with their bounded readers: a body
// short of its record, a chair or count out of bounds changes nothing; the
// whole ones reach the game state (no table view here).
template <typename Record> std::vector<uint8_t> BodyOf(const Record& record)
{
    // Copies the record's raw bytes, so Record must be trivially copyable. Callers cut the length
    // they pass, not the body.
    std::vector<uint8_t> body(sizeof record);
    std::memcpy(body.data(), &record, sizeof record);
    return body;
}

// One state is carried from call to trump, bottom cards and result, so the order of the blocks
// matters. Before the valid message, each sends a bad one that must leave the state as it was.
TEST(KobuApp, TheSinkBoundsEveryTableNotification)
{
    CNotifySink sink;
    CGameStateCore state;
    sink.SetGameState(&state);
    state.MarkGameStarted();
    // -1 is no chair, so a rejected call shows as a banker still at -1.
    state.SetBanker(-1);

    CallStateInfo call = {};
    call.Caller = 2;
    call.CallCard = 80;
    call.Shown = 2;
    std::vector<uint8_t> body = BodyOf(call);
    sink.OnServerNotify(NTF_CALL_STATE, body.data(), static_cast<int>(body.size()) - 1);
    EXPECT_EQ(state.GetBanker(), -1);
    // Chairs run from 0 to 3, so 4 is the first value out of range; the body is whole, leaving the
    // chair as the only reason to refuse it.
    call.Caller = 4;
    body = BodyOf(call);
    sink.OnServerNotify(NTF_CALL_STATE, body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(state.GetBanker(), -1);
    call.Caller = 2;
    body = BodyOf(call);
    sink.OnServerNotify(NTF_CALL_STATE, body.data(), static_cast<int>(body.size()));
    EXPECT_EQ(state.GetBanker(), 2);
    EXPECT_EQ(state.GetLastCaller(), 2);
    EXPECT_EQ(state.GetCallCard(), 80);
    EXPECT_EQ(state.GetCardsShown(), 2);
    EXPECT_TRUE(state.IsCallingPhase());

    TrumpDecidedInfo trump = {};
    trump.Banker = 1;
    trump.Caller = 1;
    trump.CallCard = 81;
    trump.TrumpSuit = 2;
    trump.Shown = 0;
    // The bottom becomes 10 to 15, so index 5 must read 15; the later bottom message replaces
    // these with 20 to 25.
    for (int i = 0; i < 6; ++i) {
        trump.Bottom[i] = 10 + i;
    }
    body = BodyOf(trump);
    sink.OnServerNotify(NTF_TRUMP_DECIDED, body.data(), static_cast<int>(body.size()) - 4);
    EXPECT_TRUE(state.IsCallingPhase());
    sink.OnServerNotify(NTF_TRUMP_DECIDED, body.data(), static_cast<int>(body.size()));
    EXPECT_FALSE(state.IsCallingPhase());
    EXPECT_TRUE(state.IsBottomPhase());
    EXPECT_EQ(state.GetBanker(), 1);
    // No copies shown is taken as one.
    EXPECT_EQ(state.GetCardsShown(), 1);
    EXPECT_EQ(state.GetTrumpSuit(), 2);
    EXPECT_EQ(state.GetBottom()[5], 15);

    BottomCardsInfo bottom = {};
    for (int i = 0; i < 6; ++i) {
        bottom.Bottom[i] = 20 + i;
    }
    body = BodyOf(bottom);
    sink.OnServerNotify(NTF_BOTTOM_CARDS, body.data(), 27);
    EXPECT_TRUE(state.IsBottomPhase());
    sink.OnServerNotify(NTF_BOTTOM_CARDS, body.data(), static_cast<int>(body.size()));
    EXPECT_FALSE(state.IsBottomPhase());
    // Neither calling, bottom nor idle means the hand is in its play phase.
    EXPECT_FALSE(state.IsIdle());
    EXPECT_EQ(state.GetBottom()[0], 20);

    // A play: its chairs, its count and its plays-in-trick bounded.
    struct PlayCase {
        int chair;
        int next;
        int plays;
        int count;
        int length;  // -1: header and count cards
        bool stored;
    };
    const PlayCase cases[] = {
        {0, 1, 1, 2, -1, true},  {5, 1, 1, 2, -1, false},  {0, -1, 1, 2, -1, false}, {0, 1, 0, 2, -1, false},
        {0, 1, 5, 2, -1, false}, {0, 1, 2, 46, -1, false}, {0, 1, 2, 2, 87, false},
    };
    for (const PlayCase& c : cases) {
        // A new state for each case starts with no plays in the trick, so a non-zero count can
        // only come from this message.
        CGameStateCore fresh;
        CNotifySink freshSink;
        freshSink.SetGameState(&fresh);
        // Always sized for 46 cards, so the case with too many cards has real bytes behind it and
        // must be refused for its count, not its length.
        std::vector<uint8_t> play(CARDS_PLAYED_HEADER + 4 * 46, 0);
        // Writes a 32-bit value at a byte offset in the body; memcpy avoids any alignment demand.
        auto put = [&play](int offset, int32_t value) { std::memcpy(play.data() + offset, &value, 4); };
        put(4, c.chair);
        put(8, c.next);
        put(20, 30);
        put(60, c.plays);
        put(80, c.count);
        for (int i = 0; i < 46; ++i) {
            put(CARDS_PLAYED_HEADER + 4 * i, 40 + i);
        }
        // Two cards give the header plus 8 bytes. The explicit 87 is too short for them: the count
        // ends at byte 84, so two cards need at least 92.
        const int length = c.length >= 0 ? c.length : CARDS_PLAYED_HEADER + 4 * (c.count > 0 ? c.count : 0);
        freshSink.OnServerNotify(NTF_CARDS_PLAYED, play.data(), length);
        EXPECT_EQ(fresh.GetPlaysInTrick() != 0, c.stored)
            << c.chair << " " << c.next << " " << c.plays << " " << c.count;
    }

    // The result ends the hand.
    GameResultInfo result = {};
    body = BodyOf(result);
    sink.OnServerNotify(NTF_GAME_RESULT, body.data(), static_cast<int>(body.size()) - 1);
    // The cut result must not end the hand; only the whole one makes the state idle.
    EXPECT_FALSE(state.IsIdle());
    sink.OnServerNotify(NTF_GAME_RESULT, body.data(), static_cast<int>(body.size()));
    EXPECT_TRUE(state.IsIdle());
}

}  // namespace
