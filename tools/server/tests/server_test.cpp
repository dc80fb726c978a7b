// The server end to end over 127.0.0.1: the framework's dialogue, whole
// hands with test seats and automatic seats, refused and corrected plays,
// two hands in a row, a dropped seat that comes back.
#include "server_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace kobu_proto;

// The steps share one running server and build on each other: client a keeps chair 0 and b keeps
// chair 1 to the end, so later steps rely on both being seated and on no hand having begun.
TEST_F(ServerFixture, FrameworkDialogue)
{
    StartServer(TestSettings());
    // NewClient only connects; the entry is left out on purpose so that the table request below
    // arrives from a connection that has no chair yet.
    std::unique_ptr<CTestClient> a = NewClient(101, 0);
    int code = 0;
    CBody reply;
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code, &reply));
    EXPECT_EQ(RC_OK, code);
    // The size is asserted before the fields are read, so a reply of another length ends the test
    // here.
    ASSERT_EQ(VERSION_REPLY_SIZE, reply.Size());
    EXPECT_EQ(12, reply.Get(0));
    EXPECT_EQ(0, reply.Get(4));

    // Before entering, table requests are refused with a reply.
    ASSERT_TRUE(a->Request(REQ_GET_TABLE_DATA, a->Identity(TABLE_REQUEST_SIZE), true, &code, &reply));
    EXPECT_EQ(RC_FAILED, code);

    // Entering an idle table: accepted with no snapshot (nothing to restore).
    ASSERT_TRUE(a->EnterGame(&code, &reply));
    EXPECT_EQ(RC_ENTER_OK, code);
    EXPECT_EQ(0, reply.Size());
    std::unique_ptr<CTestClient> b = Seat(102, 1);

    // The same chair twice, and the same user twice, are refused.
    std::unique_ptr<CTestClient> dup = NewClient(103, 1);
    ASSERT_TRUE(dup->EnterGame(&code, &reply));
    EXPECT_EQ(RC_ENTER_FAILED, code);
    // Chair 2 is free, so the only thing against this entry is user 101 already sitting in chair
    // 0. That gives RC_EXISTS, where a taken chair gives RC_ENTER_FAILED.
    std::unique_ptr<CTestClient> same = NewClient(101, 2);
    ASSERT_TRUE(same->EnterGame(&code, &reply));
    EXPECT_EQ(RC_EXISTS, code);
    // No user id, a negative one, a chair outside the table.
    const int badEntries[][2] = {{0, 2}, {-3, 2}, {104, 4}, {104, -1}};
    // Each pair has one thing wrong with it: chair 2 is still free for the two bad user ids, and
    // user 104 is new to the table for the two bad chairs. The chairs run from 0 to 3, so 4 is the
    // first one past the end.
    for (const auto& e : badEntries) {
        std::unique_ptr<CTestClient> bad = NewClient(e[0], e[1]);
        ASSERT_TRUE(bad->EnterGame(&code, &reply));
        EXPECT_EQ(RC_ENTER_FAILED, code) << e[0] << " " << e[1];
    }

    // RC_OK here means that no hand is running; DroppedSeatIsPlayedAndGetsItsSnapshotBack gets
    // RC_GAME_RUNNING for the same request in the middle of a hand.
    ASSERT_TRUE(a->Request(REQ_QUERY_GAME_RUNNING, a->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_OK, code);
    ASSERT_TRUE(a->Request(REQ_GET_TABLE_DATA, a->Identity(TABLE_REQUEST_SIZE), true, &code, &reply));
    EXPECT_EQ(RC_OK, code);
    EXPECT_EQ(static_cast<int>(sizeof(TableSnapshotInfo)), reply.Size());

    // Requests that do not wait get nothing back; the chat goes to the others.
    ASSERT_TRUE(a->Request(REQ_HEARTBEAT, a->Identity(HEARTBEAT_SIZE), false));
    CBody chat = a->Identity(CHAT_SIZE);
    chat.SetText(off::ChatText, "hello", off::ChatTextSize);
    ASSERT_TRUE(a->Request(REQ_CHAT, chat, false));
    CBody got;
    ASSERT_TRUE(b->NextNotify(REQ_CHAT, &got));
    EXPECT_EQ(101, got.Get(0));
    EXPECT_STREQ("hello", std::string(got.GetText(off::ChatText, off::ChatTextSize).data(), 5).c_str());
    // A round trip after the heartbeat and the chat: no reply came for either.
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    EXPECT_EQ(0, a->StrayReplies());
    EXPECT_FALSE(a->NextNotify(REQ_CHAT, nullptr, 200));  // not echoed to the speaker
    // A text without its terminator, in a longer body: relayed as a record
    // whose text ends within its field.
    CBody loud = a->Identity(200);
    // Fills the body from the start of the text to its last byte, so there is no zero byte
    // anywhere for the server to find as the end of the text.
    for (int i = 0; i < 200 - off::ChatText; ++i) {
        loud.Data()[off::ChatText + i] = 'x';
    }
    ASSERT_TRUE(a->Request(REQ_CHAT, loud, false));
    ASSERT_TRUE(b->NextNotify(REQ_CHAT, &got));
    // 200 bytes went in, but the relayed record has the fixed size; the text is cut to one less
    // than its field, which leaves the last byte for the terminator.
    ASSERT_EQ(CHAT_SIZE, got.Size());
    EXPECT_EQ(off::ChatTextSize - 1, static_cast<int>(got.GetText(off::ChatText, off::ChatTextSize).size()));

    // Unknown ids, short bodies and another chair's identity are refused.
    struct Case {
        int type;
        CBody body;
        int code;
    } cases[] = {
        {123456, CBody(8), RC_UNSUPPORTED},
        {REQ_GET_TABLE_DATA, CBody(8), RC_FAILED},
        {REQ_CALL_TRUMP, a->Identity(12), RC_FAILED},
        {REQ_PLAY_CARDS, a->Identity(40), RC_FAILED},
    };
    // All four are sent by a seated player, so the refusals come from the request itself: an
    // unknown id gives RC_UNSUPPORTED, while a known id with a body that is too short gives
    // RC_FAILED.
    for (Case& c : cases) {
        ASSERT_TRUE(a->Request(c.type, c.body, true, &code)) << c.type;
        EXPECT_EQ(c.code, code) << c.type;
    }
    CBody other = a->Identity(TABLE_REQUEST_SIZE);
    // The user id stays that of a, but chair 1 belongs to b, so the two no longer match the seat
    // of this connection.
    other.Set(off::Chair, 1);
    ASSERT_TRUE(a->Request(REQ_GET_TABLE_DATA, other, true, &code));
    EXPECT_EQ(RC_FAILED, code);

    // A looker-on watching chair 0 may not call.
    std::unique_ptr<CTestClient> looker = NewClient(900, 0, true);
    // A looker-on shares the chair number of the player being watched, so chair 0 being taken is
    // no obstacle. Unlike a player entering the idle table, a looker-on gets a full snapshot in
    // the reply.
    ASSERT_TRUE(looker->EnterGame(&code, &reply));
    EXPECT_EQ(RC_ENTER_OK, code);
    EXPECT_EQ(static_cast<int>(sizeof(TableSnapshotInfo)), reply.Size());
    CBody call = looker->Identity(CALL_TRUMP_SIZE);
    call.Set(off::CallCopies, 0);
    ASSERT_TRUE(looker->Request(REQ_CALL_TRUMP, call, true, &code));
    EXPECT_EQ(RC_FAILED, code);

    // The over-limit notices reach everybody at the table.
    server->PostNotice(NTF_USER_ROUNDS_OVER_LIMIT, 101, 500, nullptr);
    server->PostNotice(NTF_TABLE_OVER_TEXT, 0, 0, "over");
    ASSERT_TRUE(b->NextNotify(NTF_USER_ROUNDS_OVER_LIMIT, &got));
    EXPECT_EQ(101, got.Get(0));
    EXPECT_EQ(500, got.Get(12));
    ASSERT_TRUE(looker->NextNotify(NTF_TABLE_OVER_TEXT, &got));
    EXPECT_EQ('o', got.Data()[8]);

    // A leave for another user is not trusted; one's own leave is relayed.
    CBody leave(LEAVE_TABLE_SIZE);
    leave.Set(off::LeaveUserId, 102);
    leave.Set(off::LeaveChair, 1);
    leave.Set(off::LeaveOther, 1);
    // The leave in the name of b goes first and the real one second on the same connection. Once
    // the notice of the real one has arrived, a notice caused by the first would already be in b's
    // list, so the count of one below shows that none was sent.
    ASSERT_TRUE(a->Request(REQ_LEAVE_TABLE, leave, false));
    leave.Set(off::LeaveUserId, 101);
    leave.Set(off::LeaveChair, 0);
    leave.Set(off::LeaveOther, 0);
    ASSERT_TRUE(a->Request(REQ_LEAVE_TABLE, leave, false));
    ASSERT_TRUE(b->NextNotify(NTF_PLAYER_LEFT, &got));
    EXPECT_EQ(101, got.Get(off::LeftUserId));
    EXPECT_EQ(0, got.Get(off::LeftChair));
    EXPECT_EQ(0, got.Get(off::LeftForced));
    // Notifications() still holds the notices that NextNotify has handed out, so the one taken
    // above is counted here too.
    EXPECT_EQ(1u, std::count_if(b->Notifications().begin(), b->Notifications().end(),
                                [](const WireMessage& m) { return m.nType == NTF_PLAYER_LEFT; }));
}

// The good seat is taken before the three bad connections are made and is asked for a round trip
// after them, which shows that the server and the other connections outlive each failure.
TEST_F(ServerFixture, BadGreetingAndBrokenFramesCloseOnlyThatConnection)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> good = Seat(101, 0);
    CTestClient wrong(settings.Key);
    // With false the client does not send the usual greeting, so the one built below is the first
    // thing the server reads.
    ASSERT_TRUE(wrong.Connect(server->GetPort(), false));
    std::string greeting;
    // The length 7 is the six characters of the text and its terminating zero.
    CWireStream::BuildGreeting("Hello!", 7, greeting);
    ASSERT_TRUE(wrong.SendRaw(greeting));
    EXPECT_TRUE(wrong.WaitClosed(2000));

    CTestClient broken(settings.Key);
    ASSERT_TRUE(broken.Connect(server->GetPort()));
    // Read as a little-endian word these four bytes are 0x7fffffff, far beyond any frame; the
    // server closes the connection instead of waiting for that many bytes.
    ASSERT_TRUE(broken.SendRaw(std::string("\xff\xff\xff\x7f", 4)));  // length word out of step
    EXPECT_TRUE(broken.WaitClosed(2000));

    // A client with another key: its frames decode to nothing, no reply.
    uint8_t otherKey[16] = {1};
    CTestClient stranger(otherKey);
    ASSERT_TRUE(stranger.Connect(server->GetPort()));
    int code = 0;
    // Request returns false when no reply comes within its time, here 300 ms. The connection is
    // not expected to close, only to stay silent.
    EXPECT_FALSE(stranger.Request(REQ_CHECK_VERSION, CBody(), true, &code, nullptr, 300));

    ASSERT_TRUE(good->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    EXPECT_EQ(RC_OK, code);
}

// A reply frame on a side that awaits none is dropped and counted like any
// bad frame; the message after it in the same bytes still comes out.
TEST(WireStream, ASideThatAwaitsNoRepliesDropsReplyFrames)
{
    const uint8_t key[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    CWireStream sender(key, false);
    std::string bytes;
    // Encode adds its frame to the end of the string, so after both calls one buffer holds the
    // reply frame followed by the message. It returns 0 on failure.
    ASSERT_NE(0, sender.Encode(FRAME_REPLY, 5, 1, RC_OK, nullptr, 0, bytes));
    ASSERT_NE(0, sender.Encode(FRAME_MESSAGE, 0, 1, REQ_CHECK_VERSION, nullptr, 0, bytes));
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const unsigned size = static_cast<unsigned>(bytes.size());

    // The third argument says whether this side awaits replies. It is false here, as on the
    // server, and left to its default for the client below, which takes both frames from the same
    // bytes.
    CWireStream server(key, false, false);
    std::vector<WireMessage> got;
    // Feed returns the number of messages it delivered, so the dropped reply frame shows only in
    // DroppedFrames().
    EXPECT_EQ(1, server.Feed(data, size, got));
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(FRAME_MESSAGE, got[0].nKind);
    EXPECT_EQ(REQ_CHECK_VERSION, got[0].nType);
    EXPECT_EQ(1, server.DroppedFrames());

    CWireStream client(key, false);
    got.clear();
    EXPECT_EQ(1, client.Feed(data, size, got));
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(FRAME_REPLY, got[0].nKind);
    EXPECT_EQ(0, client.DroppedFrames());
}

// The server awaits no replies from clients, so a reply frame is a bad frame:
// dropped without an answer, whatever it asks for; the connection goes on.
TEST_F(ServerFixture, AReplyFrameFromAClientIsDropped)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> a = Seat(151, 0);
    // A second stream with the same key builds the frames, because the client's own Request sends
    // ordinary messages only. SendRaw then puts the bytes on the connection of a as they are.
    CWireStream encoder(settings.Key, false);
    std::string bytes;
    const CBody ask = a->Identity(TABLE_REQUEST_SIZE);
    // Both forms are sent, one that asks for an answer and one that does not, since neither may be
    // treated as a request.
    for (int needsReply : {1, 0}) {
        ASSERT_NE(0, encoder.Encode(FRAME_REPLY, 999, needsReply, REQ_GET_TABLE_DATA, ask.Data(), ask.Size(), bytes));
    }
    ASSERT_TRUE(a->SendRaw(bytes));
    int code = 0;
    // The server reads a connection in order, so this answer shows that the two frames before it
    // have been dealt with. The pump afterwards leaves time for a stray answer to turn up; a sits
    // alone, so no notice is due either.
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    EXPECT_EQ(RC_OK, code);
    EXPECT_TRUE(a->Pump(200));
    EXPECT_EQ(0, a->StrayReplies());
    EXPECT_TRUE(a->Notifications().empty());
}

// No chair is left to the server here, so the driver makes every call and play, and each seat's
// list of notices can be checked against the complete hand.
TEST_F(ServerFixture, FourTestSeatsPlayAWholeHand)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> seats[4];
    for (int i = 0; i < 4; ++i) {
        seats[i] = Seat(201 + i, i);
    }
    // Everyone must be seated before the first Ready. The server plays the chairs without a
    // client, so a lone seat that is ready gets its hand at once, as in
    // OneTestSeatAgainstThreeAutomaticSeats.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(seats[i]->Ready());
    }
    std::map<int, CTestClient*> all;
    for (int i = 0; i < 4; ++i) {
        all[i] = seats[i].get();
    }
    CHandDriver driver(all);
    GameResultInfo result;
    ASSERT_TRUE(driver.PlayHand(&result));
    EXPECT_EQ(1, result.nGameNumber);
    EXPECT_EQ(driver.nBanker, result.nBanker);

    for (int i = 0; i < 4; ++i) {
        // Each seat saw the three other ready marks, then the hand in order.
        std::vector<int> order;
        int ready = 0, played = 0, tricks = 0;
        for (const WireMessage& m : seats[i]->Notifications()) {
            if (m.nType == REQ_READY) {
                ++ready;
                // The body starts with the user id of the player who is ready. A seat is not told
                // of its own mark, hence three marks and never its own id.
                EXPECT_NE(201 + i, GetLE32s(m.Body.data()));
                continue;
            }
            if (m.nType == NTF_CARDS_PLAYED) {
                ++played;
            }
            if (m.nType == NTF_TRICK_WON) {
                ++tricks;
            }
            // Runs of the same type are folded into one entry, so the list shows the phases of the
            // hand and the checks below need not know how many plays lie between two tricks.
            if (order.empty() || order.back() != m.nType) {
                order.push_back(m.nType);
            }
        }
        EXPECT_EQ(3, ready);
        // The driver leads singles, so 39 cards a chair make 39 tricks of four plays. A seat
        // learns of its own play from the reply and of the other three by notice: 3 * 39 = 117.
        EXPECT_EQ(3 * 39, played);  // every play but its own
        EXPECT_EQ(39, tricks);
        ASSERT_GE(order.size(), 4u);
        EXPECT_EQ(NTF_GAME_START, order[0]);
        EXPECT_EQ(NTF_TRUMP_DECIDED, order[1]);
        EXPECT_EQ(NTF_BOTTOM_CARDS, order[2]);
        EXPECT_EQ(NTF_GAME_RESULT, order.back());
        // The last trick is announced before the result, so a client can finish the trick first.
        EXPECT_EQ(NTF_TRICK_WON, order[order.size() - 2]);
        EXPECT_EQ(0, seats[i]->StrayReplies());
    }
}

TEST_F(ServerFixture, OneTestSeatAgainstThreeAutomaticSeats)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> me = Seat(301, 2);
    ASSERT_TRUE(me->Ready());
    // Chairs missing from the map are automatic for the driver: it only follows what the server
    // plays for 0, 1 and 3 and acts for chair 2 alone.
    CHandDriver driver({{2, me.get()}});
    GameResultInfo result;
    ASSERT_TRUE(driver.PlayHand(&result));
    EXPECT_EQ(1, result.nGameNumber);
    int code = 0;
    ASSERT_TRUE(me->Request(REQ_QUERY_GAME_RUNNING, me->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_OK, code);  // the hand is over
}

TEST_F(ServerFixture, TwoHandsCarryLevelsAndBanker)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> me = Seat(401, 0);
    ASSERT_TRUE(me->Ready());
    GameResultInfo first;
    {
        // A driver holds the hands, the lead and the trick counts of a single hand, so the second
        // hand gets a new one; only the result is carried out of this block for comparison.
        CHandDriver driver({{0, me.get()}});
        ASSERT_TRUE(driver.PlayHand(&first));
    }
    ASSERT_TRUE(me->Ready());
    CHandDriver second({{0, me.get()}});
    GameResultInfo result;
    ASSERT_TRUE(second.PlayHand(&result));
    // Start is indexed by chair, and chair 0 is the only test seat, so this is the one entry that
    // was received.
    const GameStartInfo& start = second.Start[0];
    EXPECT_EQ(2, start.nGameNumber);
    EXPECT_EQ(first.nNextBanker, start.nBanker);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first.LevelsAfter[i], start.Levels[i]) << i;
    }
    // The level being played is the one the new banker's chair has reached, not a value of its
    // own.
    EXPECT_EQ(first.LevelsAfter[first.nNextBanker], start.nLevel);
    EXPECT_EQ(2, result.nGameNumber);
}

TEST_F(ServerFixture, RefusedPlaysAndACorrectedThrow)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> seats[4];
    for (int i = 0; i < 4; ++i) {
        seats[i] = Seat(501 + i, i);
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(seats[i]->Ready());
    }
    std::map<int, CTestClient*> all;
    for (int i = 0; i < 4; ++i) {
        all[i] = seats[i].get();
    }
    CHandDriver driver(all);
    bool tried = false, corrected = false;
    // Runs when a test seat is to lead. Returning false lets the driver make its normal lead,
    // which works after the refused attempts because none of them changes a hand; returning true
    // means the play was made here and next and complete are set.
    driver.OnLead = [&](int chair, CHandDriver& d, int* next, int* complete) {
        if (tried) {
            return false;
        }
        // Set before anything is tried, so the hook does its work on the first lead only and
        // leaves the rest of the hand to the driver.
        tried = true;
        CTestClient& c = *d.Client(chair);
        CTestClient& other = *d.Client((chair + 1) % 4);
        const int t = d.nTrump, l = d.nLevel;
        int code = 0;
        CBody reply;
        // Out of turn, a card not held, the same card twice: refused.
        EXPECT_TRUE(
            other.Request(REQ_PLAY_CARDS, PlayBody(other, other.nChair, {d.Hand[other.nChair][0]}), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {d.Hand[other.nChair][0]}), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {d.Hand[chair][0], d.Hand[chair][0]}), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        // A lead of two suits has no cards to play instead: a plain refusal
        // that nobody else is shown.
        bool mixed = false;
        for (int a : d.Hand[chair]) {
            for (int b : d.Hand[chair]) {
                // The suits are compared as the rules see them for this trump and level, not as
                // printed on the card. Once a mixed pair has been sent, the flag makes the loops
                // run out without sending another.
                if (mixed || d.Rules.GetPlaySuit(a, t, l) == d.Rules.GetPlaySuit(b, t, l)) {
                    continue;
                }
                mixed = true;
                reply = CBody();
                EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {a, b}), true, &code, &reply));
                EXPECT_EQ(RC_FAILED, code);
                EXPECT_EQ(0, reply.Size());
            }
        }
        EXPECT_TRUE(mixed);
        for (int o = 0; o < 4; ++o) {
            if (o != chair) {
                // A notice that must not come can only be waited for; this costs 200 ms for each
                // of the other three chairs.
                EXPECT_FALSE(d.Client(o)->NextNotify(NTF_SHOW_CARDS, nullptr, 200)) << o;
            }
        }
        // A throw of two plain cards of one suit that another chair beats.
        for (int a : d.Hand[chair]) {
            for (int b : d.Hand[chair]) {
                // Taking only pairs in which a has the lower face makes b the stronger card, so it
                // is enough to ask below whether somebody can beat b.
                if (a == b || d.Rules.IsTrumpGroup(GetCardSuit(a), GetCardRank(a), t, l) ||
                    d.Rules.GetPlaySuit(a, t, l) != d.Rules.GetPlaySuit(b, t, l) ||
                    d.Rules.GetCardFace(a) >= d.Rules.GetCardFace(b)) {
                    continue;
                }
                bool beaten = false;
                for (int o = 0; o < 4; ++o) {
                    for (int x : d.Hand[o]) {
                        // Only cards of the same play suit count: a trump in another hand does not
                        // make the throw fail.
                        if (o != chair && d.Rules.GetPlaySuit(x, t, l) == d.Rules.GetPlaySuit(a, t, l) &&
                            d.Rules.CompareCardFaces(x, b, 1, 0, t, l) > 0) {
                            beaten = true;
                        }
                    }
                }
                // The rules take a list of 64 slots in which -1 marks an empty one, so the two
                // cards are put in front of the padding.
                int list[64];
                for (int i = 0; i < 64; ++i) {
                    list[i] = -1;
                }
                list[0] = a;
                list[1] = b;
                // The rules engine has to agree that the pair is a throw; otherwise the server
                // would judge the lead in another way and send no correction.
                if (!beaten || d.Rules.GetLeadType(list, 64, t, l) != PLAY_THROW) {
                    continue;
                }
                EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {a, b}), true, &code, &reply));
                EXPECT_EQ(RC_PLAY_CORRECTED, code);
                if (code != RC_PLAY_CORRECTED) {
                    return false;
                }
                const int n = reply.Get(off::CorrCount);
                EXPECT_EQ(1, n);
                const int must = reply.Get(off::CorrCards);
                EXPECT_TRUE(std::find(d.Hand[chair].begin(), d.Hand[chair].end(), must) != d.Hand[chair].end());
                // The correction may name either card of the throw, and it is compared by face
                // because several copies of a card share one.
                EXPECT_TRUE(d.Rules.GetCardFace(must) == d.Rules.GetCardFace(a) ||
                            d.Rules.GetCardFace(must) == d.Rules.GetCardFace(b));
                for (int o = 0; o < 4; ++o) {
                    if (o == chair) {
                        continue;
                    }
                    CBody shown;
                    // The others are shown the two cards that were attempted, not the single that
                    // must replace them.
                    EXPECT_TRUE(d.Client(o)->NextNotify(NTF_SHOW_CARDS, &shown));
                    EXPECT_EQ(chair, shown.Get(off::CpChair));
                    EXPECT_EQ(2, shown.Get(off::CpCount));
                }
                // Until then no other play is taken, not even a plain single.
                const int other = d.Rules.GetCardFace(must) == d.Rules.GetCardFace(a) ? b : a;
                EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {other}), true, &code));
                EXPECT_EQ(RC_FAILED, code);
                // The corrected play is accepted.
                EXPECT_TRUE(c.Request(REQ_PLAY_CARDS, PlayBody(c, chair, {must}), true, &code, &reply));
                EXPECT_EQ(RC_OK, code);
                *next = reply.Get(0);
                *complete = reply.Get(4);
                corrected = true;
                // Played brings the driver's hands and lead up to date and takes the other seats'
                // notices of this play. Without it the driver would go on with a card that has
                // already left the hand.
                return d.Played(chair, {must}, *next, *complete);
            }
        }
        // Reached when the leader holds no such throw. The driver then leads as usual, and since
        // tried is set there is no second attempt: corrected stays false and the test fails at its
        // end.
        return false;
    };
    GameResultInfo result;
    ASSERT_TRUE(driver.PlayHand(&result));
    EXPECT_TRUE(tried);
    EXPECT_TRUE(corrected);
}

TEST_F(ServerFixture, DroppedSeatIsPlayedAndGetsItsSnapshotBack)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> stay = Seat(601, 1);
    std::unique_ptr<CTestClient> drop = Seat(602, 3);
    ASSERT_TRUE(stay->Ready());
    ASSERT_TRUE(drop->Ready());
    // Both seats wait for the start, so the connection is closed during a hand; the chair is then
    // kept for its player.
    ASSERT_TRUE(stay->NextNotify(NTF_GAME_START, nullptr, 5000));
    ASSERT_TRUE(drop->NextNotify(NTF_GAME_START, nullptr, 5000));
    drop->Close();
    CBody state;
    ASSERT_TRUE(stay->NextNotify(NTF_OFFLINE_STATE, &state));
    // The offline marks are four-byte values by chair: chair 3 is at 4 * 3 = 12, and chair 1,
    // which stayed, is at 4.
    EXPECT_EQ(1, state.Get(off::OsOffline + 12));
    EXPECT_EQ(0, state.Get(off::OsOffline + 4));

    int code = 0;
    ASSERT_TRUE(stay->Request(REQ_QUERY_GAME_RUNNING, stay->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_GAME_RUNNING, code);

    // Somebody else may not take the dropped chair; its player may.
    std::unique_ptr<CTestClient> thief = NewClient(699, 3);
    CBody snap;
    ASSERT_TRUE(thief->EnterGame(&code, &snap));
    EXPECT_EQ(RC_ENTER_FAILED, code);
    // The player is the right one but the chair is not. User 602 still belongs to chair 3 while
    // away, so the answer is RC_EXISTS, as for a user who sits at the table.
    std::unique_ptr<CTestClient> elsewhere = NewClient(602, 0);
    ASSERT_TRUE(elsewhere->EnterGame(&code, &snap));
    EXPECT_EQ(RC_EXISTS, code);
    std::unique_ptr<CTestClient> back = Seat(602, 3, &snap);
    // The size must match before the bytes are copied into the structure below.
    ASSERT_EQ(static_cast<int>(sizeof(TableSnapshotInfo)), snap.Size());
    TableSnapshotInfo info;
    memcpy(&info, snap.Data(), sizeof info);
    EXPECT_EQ(1, info.nGameNumber);
    int held = 0;
    for (int c : info.Hand) {
        // Empty slots of the hand are negative, so counting the rest gives the number of cards
        // held, which has to agree with the snapshot's own count for chair 3.
        if (c >= 0) {
            ++held;
        }
    }
    EXPECT_EQ(info.HandCount[3], held);
    // 39 cards are a whole hand, so the chair has not played any card by the time its player
    // returns.
    EXPECT_GE(held, 39);
    // The notice of the drop was taken above, so this is the next one, sent because the player
    // came back.
    ASSERT_TRUE(stay->NextNotify(NTF_OFFLINE_STATE, &state));
    EXPECT_EQ(0, state.Get(off::OsOffline + 12));

    // Resuming gets the table's offline state.
    ASSERT_TRUE(back->Request(REQ_RESUME, back->Identity(TABLE_REQUEST_SIZE), false));
    ASSERT_TRUE(back->NextNotify(NTF_OFFLINE_STATE, &state));
    EXPECT_EQ(0, state.Get(off::OsOffline + 12));
}

TEST_F(ServerFixture, LogsEveryMessageInAndOut)
{
    CServerSettings s = TestSettings();
    s.bLog = true;
    ::testing::internal::CaptureStdout();
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(1201, 2);
    int code = 0;
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    ASSERT_TRUE(a->Request(REQ_HEARTBEAT, a->Identity(HEARTBEAT_SIZE), false));
    // Being answered, this request shows that the heartbeat before it has been read and logged;
    // without it the server could be stopped too early.
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    server->Stop();
    // The server's thread must have ended before the captured text is taken, or lines could still
    // be on their way. TearDown then finds the thread no longer joinable and skips its own join.
    thread.join();
    std::string out = ::testing::internal::GetCapturedStdout();
    // Messages are numbered from 1 on each connection: 1 is the entry, 2 and 4 are the version
    // checks and 3 is the heartbeat. The entry comes in with chair -1, and its reply already shows
    // chair 2, since the seat is given in between.
    EXPECT_NE(std::string::npos, out.find("in  conn=1 chair=-1 kind=1 msg=1 id=200110 len=208")) << out;
    EXPECT_NE(std::string::npos, out.find("out conn=1 chair=2 kind=2 msg=1 id=200500 len=0")) << out;
    EXPECT_NE(std::string::npos, out.find("in  conn=1 chair=2 kind=1 msg=3 id=201020 len=16")) << out;
    EXPECT_NE(std::string::npos, out.find("out conn=1 chair=2 kind=2 msg=4 id=10 len=28")) << out;
    EXPECT_EQ(std::string::npos, out.find("msg=3 id=10 ")) << out;  // no reply to the heartbeat
}

// --log-time: every line of the log ends with the milliseconds since the
// server started, never decreasing, so a script can measure the spacing of
// what came in.
TEST_F(ServerFixture, LogTimeEndsEachLineWithItsMilliseconds)
{
    CServerSettings s = TestSettings();
    const char* argv[] = {"srv", "--log", "--log-time", "1"};
    std::string error;
    // The arguments are parsed on top of the test settings, so the key and the zero delays set
    // there remain in force.
    ASSERT_TRUE(ParseServerArgs(4, argv, s, error)) << error;
    ASSERT_TRUE(s.bLogTime);
    ::testing::internal::CaptureStdout();
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(1202, 1);
    ASSERT_TRUE(a->Request(REQ_HEARTBEAT, a->Identity(HEARTBEAT_SIZE), false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(a->Request(REQ_HEARTBEAT, a->Identity(HEARTBEAT_SIZE), false));
    int code = 0;
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));  // both heartbeats were read
    server->Stop();
    thread.join();
    std::string out = ::testing::internal::GetCapturedStdout();

    std::vector<long long> heartbeats;
    long long last = -1;
    int lines = 0;
    // Takes the text line by line; whatever follows the last newline is not looked at.
    for (size_t begin = 0, end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
        const std::string line = out.substr(begin, end - begin);
        // A match at position 0 means that the line starts with the word. Other output caught
        // along with the log is passed over and need not carry a time.
        if (line.rfind("in ", 0) != 0 && line.rfind("out", 0) != 0 && line.rfind("conn=", 0) != 0) {
            continue;
        }
        ++lines;
        const size_t at = line.rfind(" ms=");
        ASSERT_NE(std::string::npos, at) << line;
        // The marker is four characters long. Everything after it must be digits, which also
        // proves that the time is the last thing on the line.
        const std::string digits = line.substr(at + 4);
        ASSERT_FALSE(digits.empty()) << line;
        ASSERT_EQ(std::string::npos, digits.find_first_not_of("0123456789")) << line;
        const long long ms = std::stoll(digits);
        EXPECT_GE(ms, last) << line;
        last = ms;
        if (line.find(" id=201020 ") != std::string::npos) {
            heartbeats.push_back(ms);
        }
    }
    // Six lines at the least: the entry and its reply, two heartbeats without one, and the version
    // check and its reply.
    EXPECT_GE(lines, 6) << out;
    ASSERT_EQ(2u, heartbeats.size()) << out;
    EXPECT_GE(heartbeats[1] - heartbeats[0], 300) << out;
}

// --no-reply: the named request is handled but never answered, so clients
// can meet their time-outs; every other request is answered as before.
TEST_F(ServerFixture, NoReplyLeavesOneRequestUnanswered)
{
    CServerSettings s = TestSettings();
    const char* argv[] = {"srv", "--no-reply", "201130"};
    std::string error;
    ASSERT_TRUE(ParseServerArgs(3, argv, s, error)) << error;
    // The option takes the request by its number, and this ties the number above to the constant
    // used below.
    EXPECT_EQ(REQ_QUERY_GAME_RUNNING, s.nNoReplyType);
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(1301, 1);
    int code = -1;
    // The client gives up after 500 ms. The next request goes over the same connection and is
    // answered, so the silence concerns this request only.
    EXPECT_FALSE(a->Request(REQ_QUERY_GAME_RUNNING, a->Identity(TABLE_REQUEST_SIZE), true, &code, nullptr, 500));
    ASSERT_TRUE(a->Request(REQ_CHECK_VERSION, CBody(), true, &code));
    EXPECT_EQ(RC_OK, code);
    // No late reply to the muted request comes in behind.
    EXPECT_TRUE(a->Pump(200));
    EXPECT_EQ(0, a->StrayReplies());
}
