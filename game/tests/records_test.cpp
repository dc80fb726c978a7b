/*
 * Checks the builders of request bodies and the readers of reply and notification records at the
 * level of single bytes. A builder test fills an Expected image with the fields it wants and hands
 * both to ExpectBytes, which compares size and then content. A reader test makes a body with Ints
 * or by copying fields to fixed offsets, then tries sizes just below and at the limit before it
 * looks at the decoded fields. Fields are four-byte integers copied in the host's byte order. The
 * tests share constants and helpers but no changing state, so they may run in any order.
 */
#include "game_records.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "rule_table.h"

namespace {

// All four values differ, so a builder that swaps two identity fields cannot match the expected
// bytes.
const RequestIdentity kOwn = {5001, 12, 34, 2};
const char kMachine[] = "00e04c1a2b3c";

// An expected body: zeros with named ints.
struct Expected {
    // Starts as zeros, so a byte no test names must be zero in the built body too.
    std::vector<uint8_t> bytes;
    explicit Expected(int size) : bytes(size, 0) {}
    // Offsets are in bytes and are not checked: offset + 4 must stay within the size given to the
    // constructor. Returning the object lets calls be chained.
    Expected& Put(int offset, int value)
    {
        std::memcpy(bytes.data() + offset, &value, 4);
        return *this;
    }
    // The 16 bytes that open the bodies compared here: user, room, table and chair, in that order.
    Expected& Identity(const RequestIdentity& id)
    {
        return Put(0, id.UserId).Put(4, id.RoomId).Put(8, id.TableId).Put(12, id.Chair);
    }
    // Copies no terminator; the zero fill supplies it as long as the text is shorter than its
    // field.
    Expected& Text(int offset, const char* text)
    {
        std::memcpy(bytes.data() + offset, text, std::strlen(text));
        return *this;
    }
};

// The size check is an ASSERT, which leaves this function at once, so the loop never indexes past
// the shorter of the two. It does not stop the calling test, which goes on to its next check.
void ExpectBytes(const RequestBody& body, const Expected& expected)
{
    ASSERT_EQ(body.size(), expected.bytes.size());
    for (size_t i = 0; i < body.size(); ++i) {
        EXPECT_EQ(body[i], expected.bytes[i]) << "byte " << i;
    }
}

// Lays the values end to end, so value k sits at byte offset 4 * k; the reader tests count on this
// to aim at a field.
std::vector<uint8_t> Ints(std::initializer_list<int> values)
{
    std::vector<uint8_t> out(values.size() * 4);
    int i = 0;
    for (int v : values) {
        std::memcpy(out.data() + 4 * i++, &v, 4);
    }
    return out;
}

}  // namespace

// The same identity goes into two sizes: 32 bytes with a zero tail, and 16 bytes with nothing
// after the chair.
TEST(GameRecords, IdentityBodies)
{
    ExpectBytes(BuildIdentityBody(kOwn), Expected(32).Identity(kOwn));
    ExpectBytes(BuildOfflineTimeoutBody(kOwn), Expected(16).Identity(kOwn));
}

// A count of 0 makes the call a pass whatever card and flag come with it. Offset 24 holds 1
// because that is the rank of code 0: 0 % 13 + 1.
TEST(GameRecords, PassSendsCardZeroRankOne)
{
    const Expected pass = Expected(48).Identity(kOwn).Put(16, 0).Put(20, 0).Put(24, 1).Put(28, 0).Put(36, 0);
    ExpectBytes(BuildCallTrumpBody(kOwn, 0, 0, 0), pass);
    // a pass never carries the deal flag or a card
    ExpectBytes(BuildCallTrumpBody(kOwn, 94, 0, 1), pass);
}

TEST(GameRecords, CallCarriesTheDealFlag)
{
    // two heart "5"s (94 is the second copy): suit 2, rank 4
    const Expected during = Expected(48).Identity(kOwn).Put(16, 94).Put(20, 2).Put(24, 4).Put(28, 2);
    // Code 94 is 2 * 39 + 13 + 3: suit 2, second copy, rank 3 + 1 = 4. The count of 2 goes to
    // offset 28, and the flag at offset 36 stays zero.
    ExpectBytes(BuildCallTrumpBody(kOwn, 94, 2, 0), during);
    Expected after = during;
    // Only the flag differs between the two calls; the card, suit, rank and count must not move.
    after.Put(36, 1);
    ExpectBytes(BuildCallTrumpBody(kOwn, 94, 2, 1), after);
}

// The body is 104 bytes plus four for each card, so three cards give 116. The table, chair and
// user are repeated at offsets 20, 24 and 28, the machine id starts at 32, the play type is at 80,
// the count at 100 and the codes from 104.
TEST(GameRecords, PlayOfThreeCopies)
{
    CRuleTable rules;
    int selected[45];
    for (int& v : selected) {
        v = -1;
    }
    // Codes 13 apart within one suit are copies of the same card: 5, 18 and 31 all have rank 6 of
    // suit 0.
    selected[0] = 5;
    selected[1] = 18;
    selected[2] = 31;
    // Settles first that the rules see these cards as a triple, so a mismatch at offset 80 below
    // points to the builder and not to the rules.
    ASSERT_EQ(rules.GetPlayType(selected, 45, SUIT_SPADES, RANK_10), PLAY_TRIPLE);
    const RequestBody body = BuildPlayCardsBody(kOwn, kMachine, selected, rules, SUIT_SPADES, RANK_10);
    Expected e(116);
    e.Identity(kOwn).Put(20, 34).Put(24, 2).Put(28, 5001).Text(32, kMachine);
    e.Put(80, PLAY_TRIPLE).Put(100, 3).Put(104, 5).Put(108, 18).Put(112, 31);
    ExpectBytes(body, e);
}

TEST(GameRecords, PlayWithoutCardsAndWithGaps)
{
    CRuleTable rules;
    int selected[45];
    for (int& v : selected) {
        v = -1;
    }
    // With each place at -1 the body ends after the count, at 104 bytes, and the play type and
    // count are both zero.
    ExpectBytes(BuildPlayCardsBody(kOwn, kMachine, selected, rules, 0, 1),
                Expected(104).Identity(kOwn).Put(20, 34).Put(24, 2).Put(28, 5001).Text(32, kMachine));
    // a code outside the deck is no card
    selected[0] = 7;
    // 999 must neither be sent nor be counted: the size is 104 + 4 = 108, not 112, and the type is
    // that of the single card 7.
    selected[1] = 999;
    const RequestBody one = BuildPlayCardsBody(kOwn, kMachine, selected, rules, 0, 1);
    ASSERT_EQ(one.size(), 108u);
    // Looks at the lowest byte only, which is enough for these small values on a little-endian
    // host.
    EXPECT_EQ(one[100], 1);
    EXPECT_EQ(one[104], 7);
    EXPECT_EQ(one[80], PLAY_SINGLE);
}

// The id's area runs from offset 32 up to the play type at 80. Thirty-one characters fill 32..62,
// so byte 63 is the terminator and the rest stays zero even though the given id has 60 characters.
TEST(GameRecords, MachineIdIsCutTo31Characters)
{
    const std::string longId(60, 'a');
    int none[45];
    for (int& v : none) {
        v = -1;
    }
    CRuleTable rules;
    const RequestBody body = BuildPlayCardsBody(kOwn, longId.c_str(), none, rules, 0, 1);
    for (int i = 32; i < 63; ++i) {
        EXPECT_EQ(body[i], 'a') << i;
    }
    for (int i = 63; i < 80; ++i) {
        EXPECT_EQ(body[i], 0) << i;
    }
}

// The leading identity carries the user and chair being played for, 7003 at chair 0, with the
// sender's room and table. The sender's own table, chair and user follow at 20, 24 and 28, so the
// two people in the request stay apart.
TEST(GameRecords, AutoPlayNamesTheChairInTurn)
{
    const RequestBody body = BuildAutoPlayBody(kOwn, 7003, 0, kMachine);
    Expected e(104);
    e.Put(0, 7003).Put(4, 12).Put(8, 34).Put(12, 0);
    e.Put(20, 34).Put(24, 2).Put(28, 5001).Text(32, kMachine);
    ExpectBytes(body, e);
}

// The six bottom codes fill offsets 16..39 and the other 120 bytes of the bury body are zero. Both
// answers share one 40-byte shape: the user being answered at 16 and the answer at 20.
TEST(GameRecords, BuryLookAndQuitBodies)
{
    const int bottom[6] = {1, 2, 3, 40, 41, 160};
    Expected bury(160);
    bury.Identity(kOwn);
    for (int i = 0; i < 6; ++i) {
        bury.Put(16 + 4 * i, bottom[i]);
    }
    ExpectBytes(BuildBuryBottomBody(kOwn, bottom), bury);
    ExpectBytes(BuildLookAnswerBody(kOwn, 9001, 1), Expected(40).Identity(kOwn).Put(16, 9001).Put(20, 1));
    ExpectBytes(BuildQuitAnswerBody(kOwn, 5002, 0), Expected(40).Identity(kOwn).Put(16, 5002).Put(20, 0));
    ExpectBytes(BuildQuitRequestBody(kOwn, "bye"), Expected(80).Identity(kOwn).Text(16, "bye"));
}

// The reason has 64 bytes, offsets 16..79, and the last one is kept for the terminator, which
// leaves 63 for text.
TEST(GameRecords, QuitReasonIsCutAt63BytesOnACharacterBoundary)
{
    const std::string ascii(100, 'x');
    const RequestBody body = BuildQuitRequestBody(kOwn, ascii.c_str());
    ASSERT_EQ(body.size(), 80u);
    for (int i = 16; i < 79; ++i) {
        EXPECT_EQ(body[i], 'x') << i;
    }
    EXPECT_EQ(body[79], 0);
    // 62 ASCII bytes then a two-byte GBK character: it does not fit whole
    const std::string gbk = std::string(62, 'y') + "\xC4\xE3";
    // 62 + 2 = 64 bytes is one more than fits, so the whole character goes and the text ends after
    // 62 bytes.
    const RequestBody cut = BuildQuitRequestBody(kOwn, gbk.c_str());
    EXPECT_EQ(cut[16 + 61], 'y');
    // A cut at byte 63 would leave the character's first half here, and a reader would join it to
    // whatever byte follows.
    EXPECT_EQ(cut[16 + 62], 0);
    EXPECT_EQ(cut[16 + 63], 0);
}

// An accepted play answers with two integers, the next chair and whether the trick is complete, so
// eight bytes are the least a reply may have.
TEST(GameRecords, PlayReplyAccepted)
{
    const auto ok = Ints({3, 1});
    PlayReply r = ReadPlayReply(RC_OK, ok.data(), 8);
    EXPECT_EQ(r.Kind, PlayReplyKind::Accepted);
    EXPECT_EQ(r.NextChair, 3);
    EXPECT_EQ(r.TrickComplete, 1);
    // a chair outside the table is none
    const auto bad = Ints({9, 0});
    // Chair 9 does not make the reply fail; it comes out as -1, so callers must expect an accepted
    // reply that names no next chair.
    EXPECT_EQ(ReadPlayReply(RC_OK, bad.data(), 8).NextChair, -1);
    // a short body or none is a failure
    EXPECT_EQ(ReadPlayReply(RC_OK, ok.data(), 4).Kind, PlayReplyKind::Failed);
    EXPECT_EQ(ReadPlayReply(RC_OK, nullptr, 0).Kind, PlayReplyKind::Failed);
    // The result code decides before the body does: the same eight bytes that were accepted above
    // fail here.
    EXPECT_EQ(ReadPlayReply(RC_FAILED, ok.data(), 8).Kind, PlayReplyKind::Failed);
}

// A corrected play has its count at offset 16 and its codes from 20. The count is cut to what the
// body really holds and to the 45 places of a hand; a count that ends up at zero turns the reply
// into a failure.
TEST(GameRecords, PlayReplyCorrectedIsBounded)
{
    // Here count is what the body claims and codesInBody what it holds: a claim of 10 with 2 codes
    // yields 2, and 60 with 60 yields 45.
    const struct {
        const char* name;
        int count;
        int codesInBody;
        int expected;
    } cases[] = {
        {"fits", 3, 3, 3},  {"count past the body", 10, 2, 2}, {"more than a hand", 60, 60, 45}, {"negative", -5, 3, 0},
        {"empty", 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> body(20 + 4 * c.codesInBody, 0);
        std::memcpy(body.data() + 16, &c.count, 4);
        for (int i = 0; i < c.codesInBody; ++i) {
            // Keeps each code inside the deck, so that only the bounds on the count can shorten
            // the result.
            const int code = i % 100;
            std::memcpy(body.data() + 20 + 4 * i, &code, 4);
        }
        PlayReply r = ReadPlayReply(RC_PLAY_CORRECTED, body.data(), static_cast<int>(body.size()));
        EXPECT_EQ(r.Count, c.expected) << c.name;
        EXPECT_EQ(r.Kind, c.expected > 0 ? PlayReplyKind::Corrected : PlayReplyKind::Failed) << c.name;
        // Places after the count must hold -1, the mark for no card, so a caller may walk all 45
        // without looking at the count.
        for (int i = r.Count; i < 45; ++i) {
            EXPECT_EQ(r.Cards[i], -1) << c.name;
        }
    }
    // codes outside the deck are dropped; a body without its header is refused
    const auto hostile = Ints({0, 0, 0, 0, 4, 162, 12, -7, 161});
    // Of the four codes 162, 12, -7 and 161 only the second and fourth are cards. They close up
    // into places 0 and 1, and the count drops to 2.
    PlayReply r = ReadPlayReply(RC_PLAY_CORRECTED, hostile.data(), static_cast<int>(hostile.size()));
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Cards[0], 12);
    EXPECT_EQ(r.Cards[1], 161);
    // One byte short of the 20 that come before the first code.
    EXPECT_EQ(ReadPlayReply(RC_PLAY_CORRECTED, hostile.data(), 19).Kind, PlayReplyKind::Failed);
}

// A refused reply must leave the caller's snapshot as it was, so the target starts as zeros and
// the body is filled with another value.
TEST(GameRecords, SnapshotReplyTakes2960Bytes)
{
    std::vector<uint8_t> body(3000, 0x5A);
    std::vector<uint8_t> snapshot(2960, 0);
    EXPECT_FALSE(ReadSnapshotReply(RC_OK, body.data(), 2959, snapshot.data()));
    EXPECT_EQ(snapshot[0], 0);
    EXPECT_FALSE(ReadSnapshotReply(RC_FAILED, body.data(), 2960, snapshot.data()));
    EXPECT_FALSE(ReadSnapshotReply(RC_OK, nullptr, 2960, snapshot.data()));
    EXPECT_EQ(snapshot[2959], 0);
    // The target has exactly 2960 bytes: a longer body is accepted, but its last 40 bytes must not
    // be copied.
    EXPECT_TRUE(ReadSnapshotReply(RC_OK, body.data(), 3000, snapshot.data()));
    EXPECT_EQ(snapshot[0], 0x5A);
    EXPECT_EQ(snapshot[2959], 0x5A);
}

TEST(GameRecords, TimeoutsDelaysAndLookerOnRule)
{
    EXPECT_EQ(GetGameRequestTimeout(REQ_PLAY_CARDS), 10);
    // This request has no time of its own here and must agree with the general table, whatever
    // value that holds.
    EXPECT_EQ(GetGameRequestTimeout(REQ_ENTER_GAME), GetRequestTimeout(REQ_ENTER_GAME));
    EXPECT_EQ(GetGameRequestTimeout(REQ_CALL_TRUMP), 10);
    // Both delays grow by 1000 ms for each step of the argument: 3000 + 3 * 1000 = 6000 and 120000
    // + 2 * 1000 = 122000.
    EXPECT_EQ(ResumeDelayMs(0), 3000);
    EXPECT_EQ(ResumeDelayMs(3), 6000);
    EXPECT_EQ(OfflineTimeoutDelayMs(0), 120000);
    EXPECT_EQ(OfflineTimeoutDelayMs(2), 122000);
    // Someone looking on may fetch the table, ask to look and chat; the requests that act for a
    // seat are refused.
    const struct {
        int id;
        bool looker;
    } cases[] = {
        {REQ_GET_TABLE_DATA, true}, {REQ_ASK_LOOK, true},    {REQ_CHAT, true},         {REQ_READY, false},
        {REQ_LOOK_ANSWER, false},   {REQ_PLAY_CARDS, false}, {REQ_CALL_TRUMP, false},  {REQ_BURY_BOTTOM, false},
        {REQ_RESUME, false},        {REQ_ASK_QUIT, false},   {REQ_QUIT_ANSWER, false}, {REQ_OFFLINE_TIMEOUT, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookerOnMaySend(c.id), c.looker) << c.id;
    }
}

// The header is 84 bytes, with the chair at 4, the plays in the trick at 60 and the count at 80;
// the codes follow it.
TEST(GameRecords, CardsPlayedReader)
{
    std::vector<uint8_t> body(84 + 4 * 3, 0);
    const int chair = 2, plays = 4, count = 3, cards[3] = {7, 20, 33};
    std::memcpy(body.data() + 4, &chair, 4);
    std::memcpy(body.data() + 60, &plays, 4);
    std::memcpy(body.data() + 80, &count, 4);
    std::memcpy(body.data() + 84, cards, 12);
    CardsPlayedInfo info;
    ASSERT_TRUE(ReadCardsPlayed(body.data(), static_cast<int>(body.size()), info));
    EXPECT_EQ(info.Chair, 2);
    EXPECT_EQ(info.PlaysInTrick, 4);
    EXPECT_EQ(info.Cards[2], 33);
    EXPECT_EQ(info.Cards[3], -1);
    // One byte less than the header, so the count could not be trusted even if it were read.
    EXPECT_FALSE(ReadCardsPlayed(body.data(), 83, info));
    EXPECT_FALSE(ReadCardsPlayed(body.data(), 84 + 8, info));  // two of three cards
    const int tooMany = 46;
    // The body has room for all 46 codes and zero is a valid card, so the hand's limit of 45 is
    // the only ground for refusal.
    std::vector<uint8_t> big(84 + 4 * 46, 0);
    std::memcpy(big.data() + 80, &tooMany, 4);
    EXPECT_FALSE(ReadCardsPlayed(big.data(), static_cast<int>(big.size()), info));
    // A negative count refuses the whole record.
    const int negative = -1;
    std::memcpy(big.data() + 80, &negative, 4);
    EXPECT_FALSE(ReadCardsPlayed(big.data(), static_cast<int>(big.size()), info));
}

// A listed code that is not a card drops the record: codes index pictures
// and hands.
TEST(GameRecords, CountedCardsAreCards)
{
    // 162 is the first code past the deck, whose last card is 161. Even -1, which marks an empty
    // place elsewhere, is not allowed inside a counted list.
    for (int bad : {162, -1, -2, 0x7fffffff}) {
        std::vector<uint8_t> played(84 + 4 * 2, 0);
        // The valid card comes first, so a reader that checks only the first code would pass the
        // record.
        const int count = 2, cards[2] = {161, bad};
        std::memcpy(played.data() + 80, &count, 4);
        std::memcpy(played.data() + 84, cards, 8);
        CardsPlayedInfo info;
        EXPECT_FALSE(ReadCardsPlayed(played.data(), static_cast<int>(played.size()), info)) << bad;
        std::vector<uint8_t> look = Ints({0, 1, 2, 0, bad});
        LookCardsInfo looked;
        EXPECT_FALSE(ReadLookCards(look.data(), static_cast<int>(look.size()), looked)) << bad;
    }
    // The last argument of AreCardCodes says whether -1 may stand for an empty place. It excuses
    // nothing else: 162 is refused with it as well.
    const int32_t bottom[6] = {-1, 0, 161, -1, 5, 6};
    EXPECT_TRUE(AreCardCodes(bottom, 6, true));
    EXPECT_FALSE(AreCardCodes(bottom, 6, false));
    // Starts at the second element, so it covers 0 and 161, the two ends of the valid range.
    EXPECT_TRUE(AreCardCodes(bottom + 1, 2, false));
    const int32_t bad[2] = {3, 162};
    EXPECT_FALSE(AreCardCodes(bad, 2, true));
    EXPECT_TRUE(AreCardCodes(bad, 1, true)) << "only the n codes asked about";
}

// Three corrections are granted, and from the fourth on the answer stays FALSE until Reset, which
// gives the full allowance again.
TEST(GameRecords, CorrectionsAreBoundedPerTurn)
{
    CPlayCorrections corrections;
    EXPECT_TRUE(corrections.Note());
    EXPECT_TRUE(corrections.Note());
    EXPECT_TRUE(corrections.Note());
    EXPECT_FALSE(corrections.Note());
    EXPECT_FALSE(corrections.Note());
    corrections.Reset();
    EXPECT_TRUE(corrections.Note());
}

TEST(GameRecords, NotificationRecordsRefuseShortBodies)
{
    // Each value is its own position counted from 1, so a decoded value v proves that the field
    // was read from offset 4 * (v - 1).
    const auto body = Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    const int full = static_cast<int>(body.size());
    const struct {
        const char* name;
        int size;
        // The record type inside each lambda picks the reader. None of them captures anything, so
        // they convert to this plain function pointer and can share one table.
        BOOL (*read)(const uint8_t*, int);
    } cases[] = {
        {"trick won", 20,
         [](const uint8_t* b, int n) {
             TrickWonInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
        {"call state", 32,
         [](const uint8_t* b, int n) {
             CallStateInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
        {"trump decided", 48,
         [](const uint8_t* b, int n) {
             TrumpDecidedInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
        {"bottom", 28,
         [](const uint8_t* b, int n) {
             BottomCardsInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
        {"offline", 20,
         [](const uint8_t* b, int n) {
             OfflineStateInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
        {"turn", 4,
         [](const uint8_t* b, int n) {
             TurnInfo r;
             return ReadNotifyRecord(b, n, r);
         }},
    };
    for (const auto& c : cases) {
        // Each record is tried one byte short, with no body at all, at its exact size and with
        // bytes to spare; longer bodies are accepted.
        EXPECT_FALSE(c.read(body.data(), c.size - 1)) << c.name;
        EXPECT_FALSE(c.read(nullptr, c.size)) << c.name;
        EXPECT_TRUE(c.read(body.data(), c.size)) << c.name;
        EXPECT_TRUE(c.read(body.data(), full)) << c.name;
    }
    TrumpDecidedInfo decided;
    ASSERT_TRUE(ReadNotifyRecord(body.data(), full, decided));
    EXPECT_EQ(decided.Shown, 6);
    // 12 is the twelfth integer, at offset 44, so the six bottom cards end exactly at the record's
    // 48 bytes.
    EXPECT_EQ(decided.Bottom[5], 12);
    SeatCountersInfo counters;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 71, counters));
    // A refused read leaves the record as it was constructed, with its counters at zero.
    EXPECT_EQ(counters.RedFiveSeen, 0);
    ASSERT_TRUE(ReadNotifyRecord(body.data(), full, counters));
    EXPECT_EQ(counters.HeartFivesTaken[0], 2);
    EXPECT_EQ(counters.RedFiveSeen, 18);
}

// Twelve bytes come before the codes, with the chair at 4 and the count at 8, so two cards need 20
// bytes. The 99 after them is beyond the count and must not reach the record.
TEST(GameRecords, LookCardsReader)
{
    std::vector<uint8_t> body = Ints({0, 3, 2, 40, 41, 99});
    LookCardsInfo info;
    ASSERT_TRUE(ReadLookCards(body.data(), 20, info));
    EXPECT_EQ(info.Chair, 3);
    EXPECT_EQ(info.Cards[1], 41);
    EXPECT_EQ(info.Cards[2], -1);
    // 19 bytes cut into the second code and 11 into the count itself.
    EXPECT_FALSE(ReadLookCards(body.data(), 19, info));
    EXPECT_FALSE(ReadLookCards(body.data(), 11, info));
    const int tooMany = 46;
    std::memcpy(body.data() + 8, &tooMany, 4);
    EXPECT_FALSE(ReadLookCards(body.data(), static_cast<int>(body.size()), info));
}

// ---- notifications for the frame's panes ----
TEST(FrameRecords, PlayerLeftTexts)
{
    // The seven integers hold the chair at index 1, the forced flag at 2, the score at 5 and the
    // silver at 6. The name in the text comes from the caller, and a null name gives an empty one.
    struct Case {
        std::vector<uint8_t> body;
        const char* name;
        const char* text;
    } cases[] = {
        // Forced: score -30 and silver -500 are shown as amounts taken.
        {Ints({7, 2, 1, 0, 0, -30, -500}), "玩家3", "玩家3 已经强行退出，游戏结束。(扣除500两,30分)"},
        {Ints({7, 2, 0, 0, 0, -30, -500}), "玩家3", "玩家3 已经离开，游戏结束。"},
        {Ints({7, 1, 5, 0, 0, 0, 0}), "a", "a 已经强行退出，游戏结束。(扣除0两,0分)"},
        // A cost the server gives as the smallest int is still a number.
        {Ints({0, 0, 1, 0, 0, INT_MIN, INT_MIN}), "b", "b 已经强行退出，游戏结束。(扣除2147483648两,2147483648分)"},
        {Ints({0, 0, 0, 0, 0, 0, 0}), nullptr, " 已经离开，游戏结束。"},
    };
    for (const Case& c : cases) {
        PlayerLeftInfo info;
        ASSERT_TRUE(ReadNotifyRecord(c.body.data(), static_cast<int>(c.body.size()), info));
        // An unforced leave shows no amounts even when the record has them. The smallest int has
        // no positive counterpart in 32 bits, so the text must be formed in a wider type to show
        // 2147483648.
        EXPECT_EQ(FormatPlayerLeftText(c.name, info), c.text);
    }
}

TEST(FrameRecords, ShortBodiesAreRefused)
{
    // Twenty integers make 80 bytes, exactly the size of the largest record tried here, the quit
    // request.
    const auto body = Ints({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    PlayerLeftInfo left;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 27, left));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 28, left));
    EXPECT_EQ(left.Chair, 2);
    EXPECT_EQ(left.Forced, 3);
    EXPECT_EQ(left.Score, 6);
    EXPECT_EQ(left.Silver, 7);
    QuitRequestRecord request;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 79, request));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 80, request));
    QuitAnswerRecord answer;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 39, answer));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 40, answer));
    // Values 5 and 6 lie at offsets 16 and 20, the places where BuildQuitAnswerBody puts the same
    // two fields.
    EXPECT_EQ(answer.Requester, 5);
    EXPECT_EQ(answer.Agree, 6);
    RequestIdentity asker;
    EXPECT_FALSE(ReadNotifyRecord(body.data(), 15, asker));
    EXPECT_TRUE(ReadNotifyRecord(body.data(), 16, asker));
    EXPECT_EQ(asker.UserId, 1);
}
