// CGameStateCore: the client's copy of the table snapshot with its named
// accessors, the phase predicates, the level names, the copies of the game
// start and of a chair's play, the follow-hint card filter, and the plans of
// the info panel and its numbers. The Windows shell adds the pictures and
// draws from these plans.
#pragma once

#include <cstdint>
#include <vector>

#include "board_base.h"
#include "records.h"

class CRuleTable;
struct CardsPlayedInfo;

constexpr int SNAPSHOT_SIZE = static_cast<int>(sizeof(TableSnapshotInfo));
constexpr int LEVEL_MAX = 13;

// One glyph of a number: the cell of the digit strip and where it goes.
struct GlyphPlace {
    int Glyph;
    int X;
    int Y;
    bool operator==(const GlyphPlace&) const = default;
};

// Cells of the digit strips.
constexpr int GLYPH_WIDTH = 13;
constexpr int GLYPH_HEIGHT = 20;
constexpr int GLYPH_STEP = 12;

// The glyphs of a value drawn at (x, y). Level mode: the level's name (0..9
// digits, 10..13 J, Q, K, A; level 9 is "1", "0"); number mode: the decimal
// digits, 12 pixels apart (of a negative value its magnitude).
std::vector<GlyphPlace> PlanNumberGlyphs(int value, bool levelMode, int x, int y);
// The strip drawn: 0..2, any other index means 2.
int NumberStripIndex(int strip);

// The info panel in the table view's top-left corner.
struct InfoPanelNumber {
    bool Shown;
    int Value;
    bool LevelMode;
    int X;
    int Y;
    int Strip;
};
struct InfoPanelPlan {
    int PictureX, PictureY, PictureW, PictureH;  // the info picture
    InfoPanelNumber BaseScore;
    int LabelX, LabelY, LabelW, LabelH;  // the banker label
    InfoPanelNumber BankerLevel;
    InfoPanelNumber OtherLevel;
    int CallImage;  // face picture of the call card, -1 none
    int CallCopies;
    int CallX[3];  // the call card's small faces, CallY for each
    int CallY;
    int CallW, CallH;
};
constexpr int INFO_PANEL_RIGHT = 187;
constexpr int INFO_PANEL_BOTTOM = 107;

class CGameStateCore : public CBoardBase {
public:
    CGameStateCore();

    // ---- the snapshot buffer (written whole by the enter and table-data replies) ----
    uint8_t* GetSnapshotBuffer() { return reinterpret_cast<uint8_t*>(&m_snapshot); }
    int GetSnapshotSize() const { return SNAPSHOT_SIZE; }
    const TableSnapshotInfo& GetSnapshot() const { return m_snapshot; }
    TableSnapshotInfo& GetSnapshot() { return m_snapshot; }
    // Takes the first SNAPSHOT_SIZE bytes of a body: FALSE (nothing
    // changed) for a shorter one.
    BOOL LoadSnapshot(const uint8_t* body, int length);

    // ---- accessors ----
    int GetGameNumber() const { return m_snapshot.nGameNumber; }
    int GetBaseScore() const { return m_snapshot.nBaseScore; }
    int GetBanker() const { return m_snapshot.nBanker; }
    void SetBanker(int chair) { m_snapshot.nBanker = chair; }
    int GetCurrentChair() const { return m_snapshot.nCurrentChair; }
    int GetTableFlags() const { return m_snapshot.dwTableFlags; }
    void SetTableFlags(int flags) { m_snapshot.dwTableFlags = flags; }
    int GetFirstDealChair() const { return m_snapshot.nFirstDealChair; }
    int GetTrumpSuit() const { return m_snapshot.nTrumpSuit; }
    void SetTrumpSuit(int suit) { m_snapshot.nTrumpSuit = suit; }
    int GetLevel() const { return m_snapshot.nLevel; }
    void SetLevel(int level) { m_snapshot.nLevel = level; }
    int GetMoveSeconds() const { return m_snapshot.nMoveSeconds; }
    int GetCallSeconds() const { return m_snapshot.nCallTrumpSeconds; }
    int GetBottomSeconds() const { return m_snapshot.nStartValue80; }
    int GetAutoHost() const { return m_snapshot.nStartValue84; }
    int IsLeaveBlocked() const { return m_snapshot.bAnyBit4000; }
    int GetLastCaller() const { return m_snapshot.nCaller; }
    void SetLastCaller(int chair) { m_snapshot.nCaller = chair; }
    int GetCallCard() const { return m_snapshot.nCalledCard; }
    void SetCallCard(int card) { m_snapshot.nCalledCard = card; }
    int GetCardsShown() const { return m_snapshot.nCalledCount; }
    void SetCardsShown(int copies) { m_snapshot.nCalledCount = copies; }
    int GetLastLevelChange() const { return m_snapshot.nClientLevelChange; }
    int GetRedFiveFlag() const { return m_snapshot.bRedFiveInRecord; }
    void SetRedFiveFlag(int flag) { m_snapshot.bRedFiveInRecord = flag; }
    int GetDealFinished() const { return m_snapshot.nClientDealFinished; }
    void SetDealFinished(int flag) { m_snapshot.nClientDealFinished = flag; }
    int GetPlaysInTrick() const { return m_snapshot.nPlaysInTrick; }
    BOOL IsTrickEmpty() const { return m_snapshot.nPlaysInTrick == 0; }
    const int32_t* GetBottom() const { return m_snapshot.Bottom; }
    void SetBottom(const int* bottom);
    // The level of a chair 0..7 (0 outside).
    int GetChairLevel(int chair) const;
    void SetLevels(const int* levels);
    // Quit requests made by a chair in this hand (0 outside 0..3): kept
    // beside the snapshot, so that no snapshot or enter reply lowers them;
    // a game start clears them.
    int GetQuitRequests(int chair) const;
    void SetQuitRequests(int chair, int count);
    void AddQuitRequest(int chair);
    int GetTimeoutCount() const { return m_timeoutCount; }
    void RaiseTimeoutCount() { ++m_timeoutCount; }
    // The own clock ran out: true (and the time-out counted) when the view
    // is to switch to hosted mode; never for a looker-on or without the
    // table's host-on-time-out flag.
    bool AutoHostOnTimeout(bool lookerOn);

    // ---- phases ----
    BOOL IsIdle() const;
    BOOL IsCallingPhase() const;
    BOOL IsBottomPhase() const;
    // The phase words of a live hand, as a snapshot of the same hand has
    // them: the game start (calling), the trump decided (the banker takes
    // the bottom), the bottom buried (play), the hand over (idle).
    void MarkGameStarted();
    void MarkTrumpDecided();
    void MarkBottomBuried();
    void MarkIdle();

    // ---- names ----
    // " " for level 0, "２" .. "Ａ" for 1..13, "" outside 0..13.
    static const char* LevelName(int level);

    // ---- copies from notifications ----
    void ApplyGameStart(const GameStartInfo* start);
    // FALSE (nothing stored) for a chair outside 0..3, a count outside 0..45
    // or a play number outside 0..4, and for a play older than a re-fetched
    // table (below).
    BOOL StoreSeatCards(const CardsPlayedInfo* info);
    // After the table was fetched again, plays told before the fetch may
    // still wait in the queue: until the play the fetched table waits for
    // (its current chair at the next place of the trick) comes, or my own
    // play is accepted, every other play notice is out of date.
    void ExpectNextPlay();
    void EndPlayFence() { m_fenceChair = -1; }
    bool IsPlayFenced() const { return m_fenceChair >= 0; }
    // The slot of a play in the trick, (plays + 3) mod 4 with the dividend's
    // sign: -1 when that gives no slot 0..3.
    static int PlaySlot(int playsInTrick);
    // The cards of source (45 entries) whose effective suit under the
    // snapshot's trump suit and level is suit, into dest (45 entries, the
    // rest -1); returns their count.
    int FilterPlaySuit(CRuleTable& rules, const int* source, int* dest, int suit) const;

    // ---- the info panel ----
    // Level 0 becomes 1, and in the bottom phase no copies shown become 1
    // (when the game is entered).
    void PrepareForEntry();
    // The panel's elements for a screen of this height.
    InfoPanelPlan PlanInfoPanel(int screenHeight) const;

private:
    TableSnapshotInfo m_snapshot;
    int m_fenceChair = -1;  // the chair whose play ends the fence; -1: none
    int m_fencePlays = 0;   // and that play's place in the trick (1..4)
    int m_timeoutCount = 0;
    int m_quitRequests[4] = {};
};
