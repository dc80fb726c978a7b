// Fuzzes the table with arbitrary request bodies from the seats (calls,
// passes, burying, plays, automatic plays, records for any chair, the end of
// a hand) and the client's card checks with arbitrary lists, trump suits and
// levels: nothing may crash or read or write out of bounds, and the hands'
// count tables must keep matching the deal list.
#include "records.h"
#include "rule_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the input bytes into a seed and then a run of table operations, all drawn from one Input
// cursor. Each step picks one of nine actions, and CheckHands then compares the count tables with
// the deal list before the next step. Plays go through the helper Play, which follows the engine's
// order of check, remove, record, score and pass the turn. A broken expectation calls abort, so
// the fuzzer reports it like a crash.
class FuzzPlayer : public CRulePlayer {};

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at;
    // Past the end of the input this yields 0 and leaves the cursor alone, so a step that has
    // begun can finish on zeros.
    int Byte() { return at < size ? data[at++] : 0; }
    int Int()
    {
        // The first byte is the lowest: bytes 1, 1, 0, 0 give 257.
        int v = 0;
        for (int i = 0; i < 4; ++i)
            v |= Byte() << (8 * i);
        return v;
    }
    // Fills a record: each int is either a small value (a likely chair, card
    // or count) or raw bytes.
    void Record(unsigned char* out, int bytes)
    {
        for (int i = 0; i + 4 <= bytes; i += 4) {
            int mode = Byte();
            // Bit 0 of mode takes a raw int. Otherwise bit 1 gives -2..167, the card codes plus a
            // few invalid values on both sides, and neither bit gives -1..6 for chairs and counts.
            int v = (mode & 1) ? Int() : (mode & 2) ? (Byte() % 170) - 2 : (Byte() % 8) - 1;
            std::memcpy(out + i, &v, 4);
        }
    }
};

// Recounts the held cards from the deal list and compares the result with the whole HandCounts
// table, so a stray count for an unused chair or face also aborts.
void CheckHands(CRuleTable& t)
{
    CardCounts counts[MAX_CHAIRS];
    std::memset(counts, 0, sizeof(counts));
    for (const DealItem& item : t.DealList) {
        if (item.nState == CARD_HELD) {
            if (item.nOwner < 0 || item.nOwner >= MAX_CHAIRS)
                abort();
            ++counts[item.nOwner][GetCardFaceOf(item.nCard)];
        }
    }
    if (std::memcmp(counts, t.HandCounts, sizeof(counts)) != 0)
        abort();
}

// Carries out one play if CheckPlay allows it. The cards argument must point to PLAY_LIST_LEN ints
// whatever count says, because the whole list is copied below.
void Play(CRuleTable& t, int chair, const int* cards, int count)
{
    int out[PLAY_LIST_LEN];
    int verdict = t.CheckPlay(chair, cards, count, 0, out);
    // A verdict of -1 means that out names other cards to be played instead; with none named,
    // nothing is played.
    if (verdict == -1) {
        int n = CountValid(out, PLAY_LIST_LEN);
        if (n == 0)
            return;
        verdict = t.CheckPlay(chair, out, n, 0, out);
        if (verdict != 1)
            abort();  // the cards named instead must be playable
        cards = out;
    }
    if (verdict != 1)
        return;
    int play[PLAY_LIST_LEN];
    std::memcpy(play, cards, sizeof(play));
    // The cards leave the hand before the play is recorded and scored, and only then do the turn
    // state and the player on turn move on.
    t.RemovePlayedCards(chair, play);
    t.RecordPlay(chair, play, 0);
    t.AddTrickPoints(0, play, 0);
    t.NextTurnState();
    t.NextPlayer();
    if (t.nPlaysInTrick == 0)
        t.CheckGameOver(0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size, 0};
    CRuleTable t;
    // The seed comes from the input too, so a failing input brings its own seed when it is run
    // again.
    t.SetRandomSeed(static_cast<uint32_t>(in.Int()));
    for (int c = 0; c < 4; ++c) {
        FuzzPlayer* player = new FuzzPlayer;
        // SeatPlayer puts the record into the table's player map, and the table deletes it from
        // there.
        player->nUserId = 10 + c;
        t.SeatPlayer(c, player);
    }
    int failed = -1;
    // With four chairs seated, score limits of a million either way and a million games allowed, a
    // refusal here counts as a failure.
    if (t.StartGame(&failed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1000000, 1000000, 1000000, 1000000) != 1)
        abort();
    unsigned char record[8480];
    int playing = 0;
    // Ends when the input is used up, or after 400 steps so that a long input cannot run on.
    for (int steps = 0; steps < 400 && in.at < in.size; ++steps) {
        unsigned char req[360];
        std::memset(req, 0, sizeof(req));
        switch (in.Byte() % 9) {
        case 0:
            in.Record(req, 48);
            t.CallTrump(req);
            break;
        case 1:
            if (in.Byte() & 1) {
                // every chair passes
                for (int c = 0; c < 4; ++c) {
                    // The chair of the request sits at byte 12.
                    std::memcpy(req + 12, &c, 4);
                    t.CallTrump(req);
                }
            }
            // Runs whether or not the chairs have passed, so it is also tried with calls still
            // open.
            t.DecideTrump();
            break;
        case 2:
            in.Record(req, 160);
            // Arbitrary numbers seldom name six cards the banker holds, so half of the requests
            // carry real ones from byte 16 on.
            if (in.Byte() & 1) {
                // the banker's first six cards
                int hand[PLAY_LIST_LEN];
                t.GetHandCards(t.nBanker, hand, PLAY_LIST_LEN);
                std::memcpy(req + 16, hand, 6 * sizeof(int));
            }
            t.BuryAndStartPlay(req);
            break;
        case 3: {
            int cards[PLAY_LIST_LEN];
            in.Record(reinterpret_cast<unsigned char*>(cards), sizeof(cards));
            Play(t, t.GetCurrentChair(), cards, in.Byte() % 8);
            break;
        }
        case 4: {
            // Gives -1..4, one chair beyond the four seats on either side.
            int chair = (in.Byte() % 6) - 1;
            std::memcpy(req + 12, &chair, 4);
            t.MakeAutoPlay(req);
            int count, cards[PLAY_LIST_LEN];
            // The answer comes back in the request itself: the count at byte 100 and 64 cards from
            // byte 104, which end exactly at byte 360, the size of req.
            std::memcpy(&count, req + 100, 4);
            std::memcpy(cards, req + 104, sizeof(cards));
            if (count < 0 || count > PLAY_LIST_LEN || CountValid(cards, PLAY_LIST_LEN) != count)
                abort();
            int checked[PLAY_LIST_LEN];
            // Legality is demanded when the chair leads or when the count equals the lead's; an
            // answer of another length skips this check and still goes to Play.
            if (count > 0 && (t.nPlaysInTrick == 0 || count == t.nLeadCount) &&
                t.CheckPlay(chair, cards, count, 0, checked) != 1)
                abort();  // an automatic play is always legal
            Play(t, chair, cards, count);
            break;
        }
        case 5: {
            // The chair is a raw int here, so the fill functions also meet chairs far out of
            // range.
            int chair = in.Int();
            int noHand = in.Byte() & 1;
            t.FillTableData(record, static_cast<int>(sizeof(TableSnapshotInfo)), chair, noHand);
            t.FillGameStart(record, static_cast<int>(sizeof(GameStartInfo)), chair, noHand);
            t.FillState(record, static_cast<int>(sizeof(record)), chair, noHand);
            break;
        }
        case 6: {
            // Ends the hand at whatever phase it has reached and starts the next one on the same
            // table.
            GameResultInfo result;
            std::memset(&result, 0, sizeof(result));
            t.FillResult(&result, 0, 0);
            t.EndGame(&result, 0);
            t.StartGame(&failed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1000000, 1000000, 1000000, 1000000);
            break;
        }
        case 7: {
            // the client's checks with values from outside
            int hand[PLAY_LIST_LEN], play[PLAY_LIST_LEN], lead[PLAY_LIST_LEN], out[PLAY_LIST_LEN];
            in.Record(reinterpret_cast<unsigned char*>(hand), sizeof(hand));
            in.Record(reinterpret_cast<unsigned char*>(play), sizeof(play));
            in.Record(reinterpret_cast<unsigned char*>(lead), sizeof(lead));
            // Trump runs over -1..6 and level over -1..14, so both include values below and above
            // the valid ones.
            int trump = (in.Byte() % 8) - 1, level = (in.Byte() % 16) - 1;
            // Gives 0..64, the empty and the full list included; the wanted count for
            // SelectFollowCards goes up to 69, past the list length.
            int n = in.Byte() % (PLAY_LIST_LEN + 1);
            t.GetLeadType(play, n, trump, level);
            t.GetListSuit(play, n, trump, level);
            t.IsThrowSafe(play, hand, n, trump, level);
            int ledSuit = t.GetPlaySuit(lead[0], trump, level);
            t.CheckFollow(hand, n, play, CountValid(play, n), ledSuit, CountValid(lead, n), lead, trump, level);
            t.SelectFollowCards(hand, n, out, ledSuit, in.Byte() % 70, lead, trump, level);
            break;
        }
        default: {
            int wanted = in.Byte() % 70;
            int hand[PLAY_LIST_LEN], lead[PLAY_LIST_LEN], out[PLAY_LIST_LEN];
            in.Record(reinterpret_cast<unsigned char*>(hand), sizeof(hand));
            in.Record(reinterpret_cast<unsigned char*>(lead), sizeof(lead));
            // A second table with pattern following and ace-two wrap added to its rule flags. It
            // needs no players and no deal, as both calls below take their cards as arguments.
            CRuleTable pattern(kobu_config::TableId, kobu_config::DepositBase, kobu_config::DepositFactor, 4,
                               kobu_config::RuleFlags | RULE_FOLLOW_PATTERN | RULE_ACE_TWO_WRAP, 0, 3, 162, 3, 45, 6,
                               59, 14, 17, kobu_config::TractorLengths, 30, 4, 2, 400, 0, 100, 5, 40, 60, 120, 1, 13);
            pattern.SelectFollowCards(hand, PLAY_LIST_LEN, out, SUIT_HEARTS, wanted, lead, SUIT_SPADES, 7);
            // The selection just made is fed back as the play; the verdict is not looked at, only
            // that the call gets through.
            pattern.CheckFollow(hand, PLAY_LIST_LEN, out, CountValid(out, PLAY_LIST_LEN), SUIT_HEARTS,
                                CountValid(lead, PLAY_LIST_LEN), lead, SUIT_SPADES, 7);
            break;
        }
        }
        CheckHands(t);
        playing += (t.dwTableFlags & TABLE_PLAYING) ? 1 : 0;
    }
    if (getenv("RULES_FUZZ_TRACE"))
        fprintf(stderr, "steps in play: %d, game %d, trick plays %d\n", playing, t.nGameNumber, t.nPlaysInTrick);
    return 0;
}
