// The table's side roads: a fixed deck, calls and counter-calls, time-outs,
// looking at cards, quitting and leaving during a hand.
#include "server_fixture.h"
#include "test_support.h"

#include <algorithm>
#include <cstdio>

using namespace kobu_proto;

namespace {

// The body is copied into a GameStartInfo, so it must hold at least sizeof info bytes. Negative
// slots carry no card and are left out, so the size of the result is the number of cards shown to
// that client: 39 for a player in the fixed-deck test, zero for a looker-on.
std::vector<int> HandOf(const CBody& start)
{
    GameStartInfo info;
    memcpy(&info, start.Data(), sizeof info);
    std::vector<int> hand;
    for (int c : info.Hand) {
        if (c >= 0) {
            hand.push_back(c);
        }
    }
    return hand;
}

// With copies at 0 the body is a pass: the call fields stay as Identity left them and the card is
// not looked at, hence the CallBody(c, 0, 0) calls below. Otherwise suit and rank are worked out
// from the card, so the three fields agree and a refusal comes from the card or the number of
// copies, not from a body that contradicts itself.
CBody CallBody(const CTestClient& c, int card, int copies)
{
    CBody b = c.Identity(CALL_TRUMP_SIZE);
    if (copies > 0) {
        b.Set(off::CallCard, card);
        b.Set(off::CallSuit, GetCardSuit(card));
        b.Set(off::CallRank, GetCardRank(card));
        b.Set(off::CallCopies, copies);
    }
    return b;
}

}  // namespace

// With the deck in rising order a card's number is also its place, so the deal can be checked by
// arithmetic. 162 cards less the six of the bottom leave 156, or 39 for each of the four chairs.
TEST_F(ServerFixture, FixedDeckDealsTheFileOrder)
{
    std::string total;
    for (int i = 0; i < 162; ++i) {
        total += std::to_string(i) + "|";
    }
    std::string path = ScratchFolder("server_deck") + "deck.ini";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fprintf(f, "[Card]\nMade=1\nTotal=%s\n", total.c_str());
    fclose(f);
    CServerSettings s = TestSettings();
    std::string error;
    ASSERT_TRUE(LoadTestDeck(path.c_str(), s.FixedDeck, error)) << error;
    StartServer(s);
    std::unique_ptr<CTestClient> seats[4];
    for (int i = 0; i < 4; ++i) {
        seats[i] = Seat(701 + i, i);
    }
    // All four chairs are taken before the first one reports ready. Other tests here get a hand
    // with just one or two seated players, so a ready sent too early could start the deal while a
    // seat is still to be filled.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(seats[i]->Ready());
    }
    for (int i = 0; i < 4; ++i) {
        CBody start;
        ASSERT_TRUE(seats[i]->NextNotify(NTF_GAME_START, &start, 5000));
        std::vector<int> hand = HandOf(start);
        // The order of the slots in the notice is not what is checked here. Once sorted, hand[0]
        // is the card the chair got in the first round.
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(39u, hand.size());
        // Dealt round by round from the file's order: every fourth card.
        for (size_t k = 0; k < hand.size(); ++k) {
            EXPECT_EQ(hand[0] + 4 * static_cast<int>(k), hand[k]) << i;
        }
        // With the step of four above, a lowest card of 0 to 3 keeps the whole hand within the
        // dealt part: from 3 the last card is 3 + 4 * 38 = 155, just below the bottom at 156.
        EXPECT_LT(hand[0], 4);
        // The bottom (the last six places) is nobody's to see at the start.
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(-1, start.Get(280 + 4 * k)) << i;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Nobody calls. Once all four chairs have passed, the trump is decided all the same and a
        // banker is named.
        ASSERT_TRUE(seats[i]->Request(REQ_CALL_TRUMP, CallBody(*seats[i], 0, 0), true));
    }
    for (int i = 0; i < 4; ++i) {
        CBody td;
        ASSERT_TRUE(seats[i]->NextNotify(NTF_TRUMP_DECIDED, &td));
        // Only the banker's own copy of the notice is compared with the deck; the other chairs'
        // copies are passed over.
        if (td.Get(off::TdBanker) != i) {
            continue;
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(156 + k, td.Get(off::TdBottom + 4 * k));  // the last six places
        }
    }
}

TEST_F(ServerFixture, CallsCounterCallsAndTheDecidedTrump)
{
    // Deals until one chair holds a level card and another two copies of one.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        // The fixture's server is taken down by hand so that each seed gets a fresh one. The
        // clients of the round before are gone by then, as seats is local to the loop body.
        TearDown();
        CServerSettings s = TestSettings();
        s.nSeed = seed;
        StartServer(s);
        std::unique_ptr<CTestClient> seats[4];
        std::vector<int> hands[4];
        int level = 0;
        for (int i = 0; i < 4; ++i) {
            seats[i] = Seat(801 + i, i);
        }
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(seats[i]->Ready());
        }
        for (int i = 0; i < 4; ++i) {
            CBody start;
            ASSERT_TRUE(seats[i]->NextNotify(NTF_GAME_START, &start, 5000));
            hands[i] = HandOf(start);
            // The level is read at byte 36 and compared with GetCardRank below. The four notices
            // belong to one hand, so keeping the last one read is enough.
            level = start.Get(36);
        }
        int single = -1, singleChair = -1, pairCard = -1, pairChair = -1;
        // The search ends at the first chair with two copies of a level card. The test a < b takes
        // a pair once and keeps a card from being matched with itself; a < 156 leaves the numbers
        // 156 to 161 out.
        for (int i = 0; i < 4 && pairChair < 0; ++i) {
            for (int a : hands[i]) {
                for (int b : hands[i]) {
                    if (a < b && GetCardFaceOf(a) == GetCardFaceOf(b) && GetCardRank(a) == level && a < 156) {
                        pairCard = a;
                        pairChair = i;
                    }
                }
            }
        }
        for (int i = 0; i < 4 && pairChair >= 0 && singleChair < 0; ++i) {
            // A chair without a copy of the pair's card, so that card is one it does not hold.
            if (i == pairChair || std::any_of(hands[i].begin(), hands[i].end(),
                                              [&](int a) { return GetCardFaceOf(a) == GetCardFaceOf(pairCard); })) {
                continue;
            }
            // The first level card of the first fitting chair is kept. Its face differs from that
            // of pairCard, since chairs with a copy of that card were skipped above.
            for (int a : hands[i]) {
                if (a < 156 && GetCardRank(a) == level && singleChair < 0) {
                    single = a;
                    singleChair = i;
                }
            }
        }
        // This deal lacks one of the two hands, so the next seed is tried.
        if (pairChair < 0 || singleChair < 0) {
            continue;
        }

        CTestClient& one = *seats[singleChair];
        CTestClient& two = *seats[pairChair];
        int code = 0;
        // Not a level card, a card not held, more copies than held: refused.
        int plain = -1;
        for (int a : hands[singleChair]) {
            if (a < 156 && GetCardRank(a) != level) {
                plain = a;
            }
        }
        // Request is true when the reply arrives, even if the server says no; the verdict is in
        // code. So a refused call needs both checks, the ASSERT on the request and RC_FAILED in
        // code.
        ASSERT_TRUE(one.Request(REQ_CALL_TRUMP, CallBody(one, plain, 1), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        ASSERT_TRUE(one.Request(REQ_CALL_TRUMP, CallBody(one, pairCard, 1), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        ASSERT_TRUE(one.Request(REQ_CALL_TRUMP, CallBody(one, single, 3), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        // The first call stands, a stronger one overrides it, a weaker one not.
        ASSERT_TRUE(one.Request(REQ_CALL_TRUMP, CallBody(one, single, 1), true, &code));
        EXPECT_EQ(RC_OK, code);
        // Two copies beat one. The single call that was accepted a moment ago is refused after
        // this one, so strength is measured against the call that stands.
        ASSERT_TRUE(two.Request(REQ_CALL_TRUMP, CallBody(two, pairCard, 2), true, &code));
        EXPECT_EQ(RC_OK, code);
        ASSERT_TRUE(one.Request(REQ_CALL_TRUMP, CallBody(one, single, 1), true, &code));
        EXPECT_EQ(RC_FAILED, code);
        // Each call goes to everybody but its caller, who shows it from the reply.
        for (int i = 0; i < 4; ++i) {
            // The caller of the single gets just the pair's notice and the caller of the pair just
            // the single's, while the other two chairs get both, in the order the calls were made.
            CBody cs;
            if (i != singleChair) {
                ASSERT_TRUE(seats[i]->NextNotify(NTF_CALL_STATE, &cs));
                EXPECT_EQ(singleChair, cs.Get(off::CsCaller));
                EXPECT_EQ(1, cs.Get(off::CsShown));
            }
            if (i != pairChair) {
                ASSERT_TRUE(seats[i]->NextNotify(NTF_CALL_STATE, &cs));
                EXPECT_EQ(pairChair, cs.Get(off::CsCaller));
                EXPECT_EQ(pairCard, cs.Get(off::CsCallCard));
                EXPECT_EQ(2, cs.Get(off::CsShown));
                EXPECT_NE(0, cs.Get(off::CsRestartClock));
            }
            // No call notice may be left now: the four refused calls were told to nobody. The wait
            // of 50 ms gives a stray one time to arrive.
            EXPECT_FALSE(seats[i]->NextNotify(NTF_CALL_STATE, nullptr, 50)) << i;
            EXPECT_FALSE(seats[i]->NextNotify(NTF_TRUMP_DECIDED, nullptr, 0));  // nobody passed yet
        }
        // All four pass, the two callers included. A pass does not withdraw a call: the pair's
        // chair is still named as caller below, with two cards shown.
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(seats[i]->Request(REQ_CALL_TRUMP, CallBody(*seats[i], 0, 0), true));
        }
        for (int i = 0; i < 4; ++i) {
            CBody td;
            ASSERT_TRUE(seats[i]->NextNotify(NTF_TRUMP_DECIDED, &td));
            EXPECT_EQ(pairChair, td.Get(off::TdBanker));  // the first hand's caller is banker
            EXPECT_EQ(pairChair, td.Get(off::TdCaller));
            EXPECT_EQ(GetCardSuit(pairCard), td.Get(off::TdTrumpSuit));
            EXPECT_EQ(2, td.Get(off::TdShown));
        }
        // One fitting deal is enough; FAIL is reached only if seeds 1 to 39 give none.
        return;
    }
    FAIL() << "no deal with a single and a pair of level cards";
}

TEST_F(ServerFixture, ATimedOutChairIsPlayedByTheServer)
{
    // The limits are cut to one second so that the idle chair's time runs out well within the 5000
    // ms given to each wait.
    CServerSettings s = TestSettings();
    s.nMoveSeconds = 1;
    s.nBottomSeconds = 1;
    s.nCallSeconds = 1;
    s.nGraceMs = 200;
    StartServer(s);
    std::unique_ptr<CTestClient> idle = Seat(901, 0);
    ASSERT_TRUE(idle->Ready());
    // The seat never answers: the server passes, buries and plays for it.
    ASSERT_TRUE(idle->NextNotify(NTF_TRUMP_DECIDED, nullptr, 5000));
    ASSERT_TRUE(idle->NextNotify(NTF_BOTTOM_CARDS, nullptr, 5000));
    CBody played;
    bool mine = false;
    // Chair 0 need not lead, so the plays of other chairs are read past. With four chairs its turn
    // comes within the first four plays, one trick; eight leaves room to spare.
    for (int i = 0; i < 8 && !mine; ++i) {
        ASSERT_TRUE(idle->NextNotify(NTF_CARDS_PLAYED, &played, 5000));
        mine = played.Get(off::CpChair) == 0;
    }
    EXPECT_TRUE(mine);
}

TEST_F(ServerFixture, AnotherPlayerAsksTheServerToPlayForASlowChair)
{
    CServerSettings s = TestSettings();
    s.nMoveSeconds = 1;
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(911, 0);
    std::unique_ptr<CTestClient> b = Seat(912, 2);
    ASSERT_TRUE(a->Ready());
    ASSERT_TRUE(b->Ready());
    std::map<int, CTestClient*> both{{0, a.get()}, {2, b.get()}};
    CHandDriver driver(both);
    // Lead through the hand until chair 0 or 2 is to lead, then let it wait.
    bool asked = false;
    // Returning false leaves the lead to the driver. A lead made in here has to fill in next and
    // complete and hand them to Played, so that the driver can go on from the right chair.
    driver.OnLead = [&](int chair, CHandDriver& d, int* next, int* complete) {
        if (asked) {
            return false;
        }
        // Set before the requests, so that the wait of over a second happens at one lead only and
        // the rest of the hand is played as usual.
        asked = true;
        CTestClient& other = *d.Client(chair == 0 ? 2 : 0);
        // An empty list of cards sent for another's chair asks the server to play for it. The same
        // body is sent early and late, so only the time that has passed can explain the two
        // different answers.
        CBody req = PlayBody(other, chair, {});
        int code = 0;
        // EXPECT and not ASSERT: the lambda returns a bool, and gtest's ASSERT macros leave with a
        // plain return, which does not compile in such a function.
        EXPECT_TRUE(other.Request(REQ_PLAY_CARDS, req, true, &code));
        EXPECT_EQ(RC_FAILED, code);  // its time is not over yet
        // 1100 ms is just past the nMoveSeconds of 1 set above.
        usleep(1100 * 1000);
        EXPECT_TRUE(other.Request(REQ_PLAY_CARDS, req, true, &code));
        EXPECT_EQ(RC_OK, code);
        // The slow chair itself is told what was played for it.
        CBody mine;
        EXPECT_TRUE(d.Client(chair)->NextNotify(NTF_CARDS_PLAYED, &mine));
        EXPECT_EQ(chair, mine.Get(off::CpChair));
        EXPECT_EQ(1, mine.Get(off::CpCount));
        // The count was checked to be 1, so the first card slot is the whole play.
        std::vector<int> cards{mine.Get(off::CpCards)};
        *next = mine.Get(off::CpNextChair);
        *complete = mine.Get(off::CpTrickComplete);
        // Its hand and the others' notices follow the server's play.
        return d.Played(chair, cards, *next, *complete);
    };
    GameResultInfo result;
    ASSERT_TRUE(driver.PlayHand(&result));
    // Without this the test would also pass if the lead never came to chair 0 or 2.
    EXPECT_TRUE(asked);
}

// A resume on one's own turn restarts the client's clock (NTF_TURN); the
// server's turn starts again with it, so the others cannot have the server
// play for that chair until its seconds have passed once more.
TEST_F(ServerFixture, AResumeOnOnesOwnTurnRestartsTheServersTurnClock)
{
    CServerSettings s = TestSettings();
    s.nMoveSeconds = 1;
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(921, 1);
    std::unique_ptr<CTestClient> b = Seat(922, 3);
    ASSERT_TRUE(a->Ready());
    ASSERT_TRUE(b->Ready());
    CHandDriver driver({{1, a.get()}, {3, b.get()}});
    bool resumed = false;
    driver.OnLead = [&](int chair, CHandDriver& d, int* next, int* complete) {
        if (resumed) {
            return false;
        }
        resumed = true;
        CTestClient& slow = *d.Client(chair);
        CTestClient& other = *d.Client(chair == 1 ? 3 : 1);
        // The same wait as in the test above, after which the other player's request was granted
        // there. So the refusal below can only come from the resume.
        usleep(1100 * 1000);  // the slow chair's second is over
        // The resume is sent without waiting for a reply, so NTF_TURN is the sign that it was
        // handled. It is read before the other client asks, because the two use separate
        // connections and the server could otherwise see that request first.
        EXPECT_TRUE(slow.Request(REQ_RESUME, slow.Identity(TABLE_REQUEST_SIZE), false));
        CBody turn;
        EXPECT_TRUE(slow.NextNotify(NTF_TURN, &turn));
        EXPECT_EQ(chair, turn.Get(0));
        int code = 0;
        EXPECT_TRUE(other.Request(REQ_PLAY_CARDS, PlayBody(other, chair, {}), true, &code));
        EXPECT_EQ(RC_FAILED, code);  // its clock runs again
        // The chair plays itself.
        std::vector<int> cards = d.Choose(chair);
        CBody reply;
        // The chair that plays learns the next chair and the end of the trick from its reply, at
        // bytes 0 and 4; the test above took them from the notice.
        EXPECT_TRUE(slow.Request(REQ_PLAY_CARDS, PlayBody(slow, chair, cards), true, &code, &reply));
        EXPECT_EQ(RC_OK, code);
        *next = reply.Get(0);
        *complete = reply.Get(4);
        // Played is called only when the server took the cards, so the driver does not count cards
        // as gone that are still in the hand.
        return code == RC_OK && d.Played(chair, cards, *next, *complete);
    };
    GameResultInfo result;
    ASSERT_TRUE(driver.PlayHand(&result));
    EXPECT_TRUE(resumed);
}

TEST_F(ServerFixture, LookersOnAskToSeeCards)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> player = Seat(1001, 1);
    // The last argument makes this client a looker-on. It shares chair 1 with the player it
    // watches.
    std::unique_ptr<CTestClient> looker = NewClient(1900, 1, true);
    int code = 0;
    ASSERT_TRUE(looker->EnterGame(&code, nullptr));
    ASSERT_EQ(RC_ENTER_OK, code);
    ASSERT_TRUE(player->Ready());
    CBody start;
    ASSERT_TRUE(looker->NextNotify(NTF_GAME_START, &start, 5000));
    EXPECT_TRUE(HandOf(start).empty());  // a looker-on sees no cards
    ASSERT_TRUE(player->NextNotify(NTF_GAME_START, &start, 5000));
    std::vector<int> hand = HandOf(start);

    ASSERT_TRUE(looker->Request(REQ_ASK_LOOK, looker->Identity(TABLE_REQUEST_SIZE), false));
    CBody ask;
    // The request reaches the player under its own number. Its first field holds the asker's user
    // id, which the answer has to name.
    ASSERT_TRUE(player->NextNotify(REQ_ASK_LOOK, &ask));
    EXPECT_EQ(1900, ask.Get(0));
    CBody answer = player->Identity(LOOK_ANSWER_SIZE);
    answer.Set(off::AnswerUser, 1900);
    answer.Set(off::AnswerFlag, 1);
    ASSERT_TRUE(player->Request(REQ_LOOK_ANSWER, answer, true, &code));
    EXPECT_EQ(RC_OK, code);
    CBody result, cards;
    // A yes brings the looker-on two notices, the result and the cards. The cards are compared
    // slot by slot without sorting, so they must come in the order of the player's own start
    // notice.
    ASSERT_TRUE(looker->NextNotify(NTF_LOOK_RESULT, &result));
    EXPECT_EQ(1, result.Get(off::AnswerFlag));
    ASSERT_TRUE(looker->NextNotify(NTF_LOOK_CARDS, &cards));
    EXPECT_EQ(1, cards.Get(off::LcChair));
    ASSERT_EQ(static_cast<int>(hand.size()), cards.Get(off::LcCount));
    for (size_t i = 0; i < hand.size(); ++i) {
        EXPECT_EQ(hand[i], cards.Get(off::LcCards + 4 * static_cast<int>(i)));
    }
    // Answering for a watcher who is not there finds nobody.
    answer.Set(off::AnswerUser, 4242);
    // Only the user id differs from the answer accepted above, so RC_NOT_FOUND comes from that id.
    ASSERT_TRUE(player->Request(REQ_LOOK_ANSWER, answer, true, &code));
    EXPECT_EQ(RC_NOT_FOUND, code);
}

TEST_F(ServerFixture, LookersOnNeverSeeTheBottom)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> player = Seat(1001, 1);
    // The banker is not known until the trump is decided, so a looker-on is put at each chair
    // beforehand and the one that matters is picked later. Three of these chairs have no player
    // client.
    std::unique_ptr<CTestClient> lookers[4];
    for (int chair = 0; chair < 4; ++chair) {
        lookers[chair] = NewClient(1900 + chair, chair, true);
        int code = 0;
        ASSERT_TRUE(lookers[chair]->EnterGame(&code, nullptr));
        ASSERT_EQ(RC_ENTER_OK, code);
    }
    ASSERT_TRUE(player->Ready());
    ASSERT_TRUE(player->NextNotify(NTF_GAME_START, nullptr, 5000));
    ASSERT_TRUE(player->Request(REQ_CALL_TRUMP, CallBody(*player, 0, 0), true));
    CBody decided;
    ASSERT_TRUE(player->NextNotify(NTF_TRUMP_DECIDED, &decided, 5000));
    const int banker = decided.Get(off::TdBanker);
    // The banker becomes an index into lookers next, so its range is checked first.
    ASSERT_TRUE(banker >= 0 && banker < 4);
    // The banker's own snapshot holds its bottom; the one of the looker-on
    // who watches the banker does not.
    int code = 0;
    CBody snap;
    ASSERT_TRUE(lookers[banker]->Request(REQ_GET_TABLE_DATA, lookers[banker]->Identity(TABLE_REQUEST_SIZE), true, &code,
                                         &snap));
    ASSERT_EQ(RC_OK, code);
    // The offsets of Bottom are meaningful only in a full snapshot, so the size is checked before
    // they are read.
    ASSERT_EQ(static_cast<int>(sizeof(TableSnapshotInfo)), snap.Size());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(-1, snap.Get(offsetof(TableSnapshotInfo, Bottom) + 4 * i)) << i;
    }
    // Chair 1 is the only one with a player client that can ask for the banker's own view, so this
    // half runs only in a deal that makes it banker.
    if (banker == 1) {
        ASSERT_TRUE(player->Request(REQ_GET_TABLE_DATA, player->Identity(TABLE_REQUEST_SIZE), true, &code, &snap));
        EXPECT_GE(snap.Get(offsetof(TableSnapshotInfo, Bottom)), 0);
    }
}

TEST_F(ServerFixture, AgreedQuitAndLeavingEndTheHand)
{
    StartServer(TestSettings());
    std::unique_ptr<CTestClient> a = Seat(1101, 0);
    std::unique_ptr<CTestClient> b = Seat(1102, 1);
    ASSERT_TRUE(a->Ready());
    ASSERT_TRUE(b->Ready());
    ASSERT_TRUE(b->NextNotify(NTF_GAME_START, nullptr, 5000));
    // The question goes from a to b and the answer back from b to a; after a yes both are told
    // that chair 0 has left.
    CBody quit = a->Identity(QUIT_REQUEST_SIZE);
    quit.SetText(off::QuitReason, "tired", off::QuitReasonSize);
    ASSERT_TRUE(a->Request(REQ_ASK_QUIT, quit, false));
    CBody got;
    ASSERT_TRUE(b->NextNotify(REQ_ASK_QUIT, &got));
    EXPECT_EQ(1101, got.Get(0));
    EXPECT_EQ('t', got.Data()[off::QuitReason]);
    // Answering for oneself or for nobody is refused.
    CBody answer = b->Identity(QUIT_ANSWER_SIZE);
    // Naming b's own id instead of the asker's gives RC_NOT_FOUND and leaves the question open:
    // the corrected answer after it is still accepted.
    answer.Set(off::AnswerUser, 1102);
    answer.Set(off::AnswerFlag, 1);
    int code = 0;
    ASSERT_TRUE(b->Request(REQ_QUIT_ANSWER, answer, true, &code));
    EXPECT_EQ(RC_NOT_FOUND, code);
    answer.Set(off::AnswerUser, 1101);
    ASSERT_TRUE(b->Request(REQ_QUIT_ANSWER, answer, true, &code));
    EXPECT_EQ(RC_OK, code);
    ASSERT_TRUE(a->NextNotify(REQ_QUIT_ANSWER, &got));
    EXPECT_EQ(1, got.Get(off::AnswerFlag));
    // The one who quits is told of its own leaving too. LeftForced is 0 here because the other
    // player agreed; the leave during the next hand gives 1.
    for (CTestClient* c : {a.get(), b.get()}) {
        ASSERT_TRUE(c->NextNotify(NTF_PLAYER_LEFT, &got));
        EXPECT_EQ(0, got.Get(off::LeftChair));
        EXPECT_EQ(0, got.Get(off::LeftForced));
    }
    ASSERT_TRUE(b->Request(REQ_QUERY_GAME_RUNNING, b->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_OK, code);
    // The requester has left the table: its connection is answered no more.
    ASSERT_TRUE(a->Request(REQ_GET_TABLE_DATA, a->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_FAILED, code);

    // The table goes on: a new hand, then a forced leave during it.
    a->Close();
    // Chair 0 stays empty; b and a newcomer at chair 2 are enough for the next hand.
    std::unique_ptr<CTestClient> c = Seat(1103, 2);
    ASSERT_TRUE(b->Ready());
    ASSERT_TRUE(c->Ready());
    CBody start;
    ASSERT_TRUE(b->NextNotify(NTF_GAME_START, &start, 5000));
    EXPECT_EQ(2, start.Get(0));
    // This body is filled field by field and not taken from Identity. The request is sent without
    // waiting for a reply, so the notice to b is what shows that it was handled.
    CBody leave(LEAVE_TABLE_SIZE);
    leave.Set(off::LeaveUserId, 1103);
    leave.Set(off::LeaveChair, 2);
    ASSERT_TRUE(c->Request(REQ_LEAVE_TABLE, leave, false));
    // The notice of the first leave was read in the loop above, so this one is about the newcomer.
    ASSERT_TRUE(b->NextNotify(NTF_PLAYER_LEFT, &got));
    EXPECT_EQ(1103, got.Get(off::LeftUserId));
    EXPECT_EQ(1, got.Get(off::LeftForced));
    ASSERT_TRUE(b->Request(REQ_QUERY_GAME_RUNNING, b->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_OK, code);
    // After leaving, the connection's requests are refused.
    ASSERT_TRUE(c->Request(REQ_GET_TABLE_DATA, c->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_FAILED, code);
}

TEST_F(ServerFixture, GameStartCarriesTheTableSettings)
{
    // The four values differ from each other, so two fields swapped on the way would show.
    // nBottomSeconds arrives in nStartValue80 and nAutoHost in nStartValue84.
    CServerSettings s = TestSettings();
    s.nMoveSeconds = 17;
    s.nCallSeconds = 6;
    s.nBottomSeconds = 33;
    s.nAutoHost = 0;
    StartServer(s);
    std::unique_ptr<CTestClient> a = Seat(1301, 0);
    std::unique_ptr<CTestClient> b = Seat(1302, 1);
    ASSERT_TRUE(a->Ready());
    ASSERT_TRUE(b->Ready());
    CBody start;
    ASSERT_TRUE(a->NextNotify(NTF_GAME_START, &start, 5000));
    GameStartInfo info;
    memcpy(&info, start.Data(), sizeof info);
    EXPECT_EQ(17, info.nMoveSeconds);
    EXPECT_EQ(6, info.nCallTrumpSeconds);
    EXPECT_EQ(33, info.nStartValue80);
    EXPECT_EQ(0, info.nStartValue84);
    EXPECT_EQ(1, info.nGameNumber);
    // The snapshot says the same; a second ready during the hand is refused
    // and not relayed.
    int code = 0;
    CBody snap;
    ASSERT_TRUE(a->Request(REQ_GET_TABLE_DATA, a->Identity(TABLE_REQUEST_SIZE), true, &code, &snap));
    TableSnapshotInfo t;
    memcpy(&t, snap.Data(), sizeof t);
    EXPECT_EQ(17, t.nMoveSeconds);
    EXPECT_EQ(33, t.nStartValue80);
    ASSERT_TRUE(b->Request(REQ_READY, b->Identity(TABLE_REQUEST_SIZE), true, &code));
    EXPECT_EQ(RC_FAILED, code);
    // The first ready of b was sent before the start notice, yet is still waiting after that was
    // read, as NextNotify picks by type. It is taken out first; otherwise the next check would
    // find it and mistake it for a relay of the second ready.
    ASSERT_TRUE(a->NextNotify(REQ_READY, nullptr));  // the ready before the hand
    EXPECT_FALSE(a->NextNotify(REQ_READY, nullptr, 200));
}
