/*
 * Walks one rules table through a hand by calling its methods directly, in the order a hand needs
 * them. Requests are zeroed byte records whose fields are written at fixed offsets; a result of 1
 * from the table becomes true. The steps share the one table and depend on its phase, so a hand is
 * started, called or passed, buried and then played before it can end. The snapshot and start
 * records are filled from whatever state the table is in at that moment.
 */
#include "table_fixture.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "yat_le.h"

namespace {

// Stores four little-endian bytes; the cast keeps a negative value's bits, so -1 becomes four FF
// bytes. The caller must leave four bytes of room after offset.
void PutInt(unsigned char* record, int offset, int value)
{
    PutLE32(record + offset, static_cast<uint32_t>(value));
}

class CFixturePlayer : public CRulePlayer {};

}  // namespace

CTableFixture::CTableFixture(uint32_t seed)
{
    m_table.SetRandomSeed(seed);
    for (int c = 0; c < 4; ++c) {
        CFixturePlayer* player = new CFixturePlayer;
        player->nUserId = 1000 + c;
        player->nScore = 100;
        player->nSilver = 1000;
        m_table.SeatPlayer(c, player);
    }
}

bool CTableFixture::Start()
{
    int failed = -1;
    return m_table.StartGame(&failed, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, INT_MIN, INT_MAX, INT_MAX, INT_MAX) == 1;
}

bool CTableFixture::Call(int chair, int card, int copies)
{
    unsigned char req[48] = {};
    PutInt(req, 12, chair);
    PutInt(req, 16, card);
    PutInt(req, 20, GetCardSuit(card));
    PutInt(req, 24, GetCardRank(card));
    PutInt(req, 28, copies);
    return m_table.CallTrump(req) == 1;
}

bool CTableFixture::PassAll()
{
    for (int c = 0; c < 4; ++c) {
        // A pass is a record with only the chair set, so card and copies stay 0.
        unsigned char pass[48] = {};
        PutInt(pass, 12, c);
        m_table.CallTrump(pass);
    }
    return m_table.DecideTrump() == 1;
}

bool CTableFixture::Bury()
{
    CRuleTable& t = m_table;
    int hand[HAND_LIST_LEN];
    int n = t.GetHandCards(t.nBanker, hand, HAND_LIST_LEN);
    // The sort is not stable, so equal cards fall back to their ids; the six buried cards are then
    // the same on every run.
    std::sort(hand, hand + n, [&](int a, int b) {
        int cmp = t.CompareCardsBySuit(a, b, t.nTrumpSuit, t.nLevel);
        return cmp != 0 ? cmp < 0 : a < b;
    });
    unsigned char req[160] = {};
    // The list has 32 slots: the last begins at byte 16 + 4 * 31 = 140. The 26 slots after the six
    // cards get NO_CARD.
    for (int i = 0; i < 32; ++i) {
        PutInt(req, 16 + 4 * i, i < 6 ? hand[i] : NO_CARD);
    }
    return t.BuryAndStartPlay(req) == 1;
}

bool CTableFixture::PlayOne()
{
    CRuleTable& t = m_table;
    const int chair = t.GetCurrentChair();
    unsigned char req[104 + 4 * PLAY_LIST_LEN] = {};
    PutInt(req, 12, chair);
    // The table writes its choice into the same record: the count at byte 100, the cards from byte
    // 104. CheckPlay must take it before the hand is touched.
    if (t.MakeAutoPlay(req) != 1) {
        return false;
    }
    int cards[PLAY_LIST_LEN];
    std::memcpy(cards, req + 104, sizeof(cards));
    const int count = GetLE32s(req + 100);
    int out[PLAY_LIST_LEN];
    if (t.CheckPlay(chair, cards, count, 0, out) != 1) {
        return false;
    }
    const int type = t.GetPlayType(cards, PLAY_LIST_LEN, t.nTrumpSuit, t.nLevel);
    t.RemovePlayedCards(chair, cards);
    t.RecordPlay(chair, cards, type);
    t.AddTrickPoints(0, cards, 0);
    t.NextTurnState();
    t.NextPlayer();
    // Read after the turn has moved on: zero means that a trick has just been closed, the only
    // point at which the end of the game is checked.
    if (t.nPlaysInTrick == 0) {
        t.CheckGameOver(0, 0, 0);
    }
    return true;
}

bool CTableFixture::PlayHandOut()
{
    // The cap of 180 plays turns a game that does not finish into false instead of an endless
    // loop.
    for (int i = 0; i < 4 * 45 && m_table.nGameOverCode != 1; ++i) {
        if (!PlayOne()) {
            return false;
        }
    }
    if (m_table.nGameOverCode != 1) {
        return false;
    }
    GameResultInfo result = {};
    m_table.EndGame(&result, 0);
    return true;
}

TableSnapshotInfo CTableFixture::Snapshot(int chair)
{
    TableSnapshotInfo info = {};
    m_table.FillTableData(&info, sizeof(info), chair, 0);
    return info;
}

GameStartInfo CTableFixture::StartInfo(int chair)
{
    GameStartInfo info = {};
    m_table.FillGameStart(&info, sizeof(info), chair, 0);
    return info;
}
