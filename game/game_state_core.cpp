/*
 * Holds the table snapshot and applies the game's events to it, without any window. A full
 * snapshot or a game start sets the base, the Mark methods move the table through calling, burying
 * and playing, and StoreSeatCards enters each play into the current trick. A fence made by
 * ExpectNextPlay lets only the expected play in until it arrives or the fence is ended. Layout
 * functions turn the stored values into glyph and panel positions for a drawing class.
 */
#include "game_state_core.h"

#include <cstring>

#include "card_layout.h"
#include "game_records.h"
#include "rule_table.h"
#include "seat_map.h"

namespace {

// Indexed by level, so entry 0 is blank and the names run one ahead of the index: level 1 is ２,
// level 9 is １０ and level 13 is Ａ.
const char* const kLevelNames[LEVEL_MAX + 1] = {
    " ", "２", "３", "４", "５", "６", "７", "８", "９", "１０", "Ｊ", "Ｑ", "Ｋ", "Ａ",
};

constexpr int kLevelTenRemainder = 9;

void PlanLevelGlyphs(int value, int x, int y, std::vector<GlyphPlace>& out)
{
    // The remainder brings any value into 0..13; a negative one is lifted by 14, so -1 becomes 13.
    int r = value % 14;
    if (r < 0) {
        r += 14;
    }
    // Ten has no glyph of its own: it is drawn as 1 and 0, set 6 pixels to either side of x.
    if (r == kLevelTenRemainder) {
        out.push_back({1, x - 6, y});
        out.push_back({0, x + 6, y});
        return;
    }
    // Below ten the glyph is one more than the level, so level 1 uses glyph 2. Above ten they
    // agree, because ten's missing glyph takes up the difference: level 10 uses glyph 10.
    out.push_back({r < kLevelTenRemainder ? r + 1 : r, x, y});
}

void PlanDecimalGlyphs(int value, int x, int y, std::vector<GlyphPlace>& out)
{
    // The magnitude as unsigned, so INT_MIN has one too.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[16];
    int count = 0;
    // Digits come out lowest first, 305 as 5, 0, 3, and are placed in reverse below. The loop runs
    // at least once, so 0 still gives a glyph. The sign is not drawn.
    do {
        digits[count++] = static_cast<char>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (int i = 0; i < count; ++i) {
        out.push_back({digits[count - 1 - i], x + GLYPH_STEP * i, y});
    }
}

InfoPanelNumber LevelNumber(int level, int x, int y, int strip)
{
    // A level of 0 is displayed as 1 without changing the snapshot.
    return {true, level == 0 ? 1 : level, true, x, y, strip};
}

}  // namespace

std::vector<GlyphPlace> PlanNumberGlyphs(int value, bool levelMode, int x, int y)
{
    std::vector<GlyphPlace> out;
    if (levelMode) {
        PlanLevelGlyphs(value, x, y, out);
    } else {
        PlanDecimalGlyphs(value, x, y, out);
    }
    return out;
}

int NumberStripIndex(int strip)
{
    return (strip >= 0 && strip <= 2) ? strip : 2;
}

// All-zero flags mean a new object reports itself idle until a snapshot or an event arrives.
CGameStateCore::CGameStateCore()
{
    std::memset(&m_snapshot, 0, sizeof(m_snapshot));
}

BOOL CGameStateCore::LoadSnapshot(const uint8_t* body, int length)
{
    // A refused body leaves the previous snapshot whole. The time-out count, quit requests and
    // fence are kept in either case.
    if (body == nullptr || length < SNAPSHOT_SIZE) {
        return FALSE;
    }
    std::memcpy(&m_snapshot, body, SNAPSHOT_SIZE);
    return TRUE;
}

void CGameStateCore::SetBottom(const int* bottom)
{
    for (int i = 0; i < 6; ++i) {
        m_snapshot.Bottom[i] = bottom[i];
    }
}

int CGameStateCore::GetChairLevel(int chair) const
{
    if (chair < 0 || chair >= MAX_CHAIRS) {
        return 0;
    }
    return m_snapshot.Levels[chair];
}

void CGameStateCore::SetLevels(const int* levels)
{
    for (int i = 0; i < MAX_CHAIRS; ++i) {
        m_snapshot.Levels[i] = levels[i];
    }
}

int CGameStateCore::GetQuitRequests(int chair) const
{
    return IsValidChair(chair) ? m_quitRequests[chair] : 0;
}

void CGameStateCore::SetQuitRequests(int chair, int count)
{
    if (IsValidChair(chair)) {
        m_quitRequests[chair] = count;
    }
}

void CGameStateCore::AddQuitRequest(int chair)
{
    if (IsValidChair(chair)) {
        ++m_quitRequests[chair];
    }
}

bool CGameStateCore::AutoHostOnTimeout(bool lookerOn)
{
    // Only a player's time-out is counted; a looker-on or a zero setting leaves the counter alone.
    if (lookerOn || m_snapshot.nStartValue84 == 0) {
        return false;
    }
    ++m_timeoutCount;
    return true;
}

BOOL CGameStateCore::IsIdle() const
{
    return m_snapshot.dwTableFlags == 0;
}

BOOL CGameStateCore::IsCallingPhase() const
{
    const DWORD flags = static_cast<DWORD>(m_snapshot.dwTableFlags);
    // The later phase wins when both bits are set, so a table marked calling and burying is not in
    // the calling phase.
    return (flags & TABLE_CALLING) && !(flags & TABLE_BURYING);
}

BOOL CGameStateCore::IsBottomPhase() const
{
    const DWORD flags = static_cast<DWORD>(m_snapshot.dwTableFlags);
    return (flags & TABLE_BURYING) && !(flags & TABLE_PLAYING);
}

void CGameStateCore::MarkGameStarted()
{
    // The whole word is replaced, which drops bits of the previous hand; the next two steps keep
    // bits they do not name.
    m_snapshot.dwTableFlags = static_cast<int32_t>(TABLE_RUNNING | TABLE_CALLING);
}

void CGameStateCore::MarkTrumpDecided()
{
    // The calling bit is cleared as burying is set, so the phase tests see one phase at a time.
    DWORD flags = static_cast<DWORD>(m_snapshot.dwTableFlags) & ~TABLE_CALLING;
    m_snapshot.dwTableFlags = static_cast<int32_t>(flags | TABLE_RUNNING | TABLE_BURYING);
}

void CGameStateCore::MarkBottomBuried()
{
    // Both earlier phase bits are cleared, so this also works when the trump step was not applied
    // here.
    DWORD flags = static_cast<DWORD>(m_snapshot.dwTableFlags) & ~(TABLE_CALLING | TABLE_BURYING);
    m_snapshot.dwTableFlags = static_cast<int32_t>(flags | TABLE_RUNNING | TABLE_PLAYING);
}

void CGameStateCore::MarkIdle()
{
    m_snapshot.dwTableFlags = 0;
    // An expectation from the finished game would otherwise refuse plays of the next one.
    EndPlayFence();
}

void CGameStateCore::ExpectNextPlay()
{
    const int plays = m_snapshot.nPlaysInTrick;
    // With chair 2 in turn and 1 play made, the fence waits for chair 2 with a play count of 2. An
    // invalid chair or a count outside 0..3 gives -1 as the fence chair.
    m_fenceChair = IsValidChair(m_snapshot.nCurrentChair) && plays >= 0 && plays <= 3 ? m_snapshot.nCurrentChair : -1;
    m_fencePlays = plays + 1;
}

const char* CGameStateCore::LevelName(int level)
{
    if (level < 0 || level > LEVEL_MAX) {
        return "";
    }
    return kLevelNames[level];
}

// Start must not be null. The table flags and the trick's stored plays are not touched here;
// MarkGameStarted sets the flags.
void CGameStateCore::ApplyGameStart(const GameStartInfo* start)
{
    EndPlayFence();
    TableSnapshotInfo& s = m_snapshot;
    s.nGameNumber = start->nGameNumber;
    s.nTargetLevel = start->nTargetLevel;
    s.nSilverRate = start->nSilverRate;
    s.nBaseScore = start->nBaseScore;
    s.nBanker = start->nBanker;
    s.nCurrentChair = start->nCurrentChair;
    s.nFirstDealChair = start->nFirstDealChair;
    s.nFirstPlayChair = start->nFirstPlayChair;
    s.nTrumpSuit = start->nTrumpSuit;
    s.nLevel = start->nLevel;
    std::memcpy(s.Levels, start->Levels, sizeof(s.Levels));
    s.nMoveSeconds = start->nMoveSeconds;
    s.nCallTrumpSeconds = start->nCallTrumpSeconds;
    s.nStartValue80 = start->nStartValue80;
    s.nStartValue84 = start->nStartValue84;
    s.nStartValue88 = start->nStartValue88;
    s.nClientLevelChange = start->nLastLevelChange;
    s.bAnyBit4000 = start->bAnyBit4000;
    std::memcpy(s.Hand, start->Hand, sizeof(s.Hand));
    std::memcpy(s.Bottom, start->Bottom, sizeof(s.Bottom));
    // This needs the suit and level assigned above. The count of 0 keeps the panel from showing
    // call faces until a call is recorded.
    s.nCalledCard = MakeCardCode(s.nTrumpSuit, s.nLevel);
    s.nCalledCount = 0;
    m_timeoutCount = 0;
    for (int& count : m_quitRequests) {
        count = 0;
    }
}

int CGameStateCore::PlaySlot(int playsInTrick)
{
    // C++ keeps the dividend's sign, as the slot formula does.
    const long long slot = (static_cast<long long>(playsInTrick) + 3) % 4;
    return (slot >= 0 && slot < 4) ? static_cast<int>(slot) : -1;
}

BOOL CGameStateCore::StoreSeatCards(const CardsPlayedInfo* info)
{
    // A trick holds four plays at most.
    const int slot = (info->PlaysInTrick >= 0 && info->PlaysInTrick <= 4) ? PlaySlot(info->PlaysInTrick) : -1;
    // Everything is checked before anything is stored, so a refused play leaves both the snapshot
    // and the fence unchanged.
    if (slot < 0 || !IsValidChair(info->Chair) || info->Count < 0 || info->Count > HAND_LIST_LEN) {
        return FALSE;
    }
    if (IsPlayFenced()) {
        // While fenced, a play must match in chair and count; the first match lifts the fence and
        // later plays pass without this test.
        if (info->Chair != m_fenceChair || info->PlaysInTrick != m_fencePlays) {
            return FALSE;
        }
        EndPlayFence();
    }
    m_snapshot.nPlaysInTrick = info->PlaysInTrick;
    int32_t* cards = m_snapshot.PlayCards[slot];
    // All 45 entries are written, so cards of a longer earlier play in this slot cannot remain. An
    // invalid code becomes -1 in its place, without moving the others up.
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        const int code = i < info->Count ? info->Cards[i] : NO_CARD;
        cards[i] = IsValidCardCode(code) ? code : NO_CARD;
    }
    m_snapshot.PlayTypes[slot] = info->PlayType;
    m_snapshot.PlayChair[slot] = info->Chair;
    return TRUE;
}

int CGameStateCore::FilterPlaySuit(CRuleTable& rules, const int* source, int* dest, int suit) const
{
    // Dest is cleared before source is read, so the two must be separate arrays of 45 entries.
    // Matches are packed at the front in source order.
    ClearCardList(dest);
    int count = 0;
    for (int i = 0; i < HAND_LIST_LEN; ++i) {
        const int card = source[i];
        if (!IsValidCardCode(card)) {
            continue;
        }
        // The rules decide the suit under the current trump and level, so a card may count under a
        // suit other than its printed one.
        if (rules.GetPlaySuit(card, m_snapshot.nTrumpSuit, m_snapshot.nLevel) == suit) {
            dest[count++] = card;
        }
    }
    return count;
}

void CGameStateCore::PrepareForEntry()
{
    if (m_snapshot.nLevel == 0) {
        m_snapshot.nLevel = 1;
    }
    if (IsBottomPhase() && m_snapshot.nCalledCount == 0) {
        m_snapshot.nCalledCount = 1;
    }
}

InfoPanelPlan CGameStateCore::PlanInfoPanel(int screenHeight) const
{
    InfoPanelPlan plan = {};
    plan.PictureW = 132;
    plan.PictureH = 88;
    // A screen exactly 600 high moves the numbers and the label 27 pixels right: the base score
    // goes from x 78 to 105.
    const int x = screenHeight == 600 ? 27 : 0;
    plan.BaseScore = {m_snapshot.nBaseScore != 0, m_snapshot.nBaseScore, false, x + 78, 18, 0};
    plan.LabelX = x + 3;
    plan.LabelY = 88;
    plan.LabelW = 126;
    plan.LabelH = 29;
    const int banker = m_snapshot.nBanker;
    // Without a valid banker both levels keep Shown false from the zeroed plan, and Levels is not
    // read.
    if (IsValidChair(banker)) {
        plan.BankerLevel = LevelNumber(m_snapshot.Levels[banker], x + 45, 93, 1);
        // The other level is taken from the next chair, wrapping from chair 3 to chair 0.
        plan.OtherLevel = LevelNumber(m_snapshot.Levels[(banker + 1) % 4], x + 103, 93, 0);
    }
    plan.CallImage = GetCardImageIndex(m_snapshot.nCalledCard);
    // A card has three copies: no more faces than that.
    int copies = m_snapshot.nCalledCount;
    // The limit also protects CallX, which is filled for three faces only.
    copies = copies < 0 ? 0 : (copies > 3 ? 3 : copies);
    // A called card without an image gives no faces, whatever the count.
    plan.CallCopies = plan.CallImage < 0 ? 0 : copies;
    for (int i = 0; i < 3; ++i) {
        plan.CallX[i] = 50 + 14 * i;
    }
    plan.CallY = 50;
    plan.CallW = 16;
    plan.CallH = 30;
    return plan;
}
