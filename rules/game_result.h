// The result record of one game (876 bytes) and the scoring frame's row,
// header and summary records. Bytes 0..559 are the generic part built by the
// generic table level; 560..875 belong to this game.
#pragma once

#include "yat_types.h"

#include <cstddef>

#pragma pack(push, 4)

// Fixes the memory layout of four plain data records: the full result of a game, one chair's
// stored row, the stored header and the table summary. Every field is an int or a char array whose
// length is a multiple of four, so under the packing of 4 they follow each other without gaps. The
// asserts after each record stop the build when a field is moved or resized. Chair arrays keep
// their full length whatever nChairCount says.
struct GameResultInfo {
    int nGameOver;             // 0
    // The values are bits and can be combined, so 3 means both ends at once; CGameRule::EndGame
    // keeps a copy in nLastEndFlags.
    int nEndFlags;             // 4: 1 match end, 2 round of levels ended
    int nChairCount;           // 8
    int nGameNumber;           // 12
    int nBanker;               // 16
    int Teams[8];              // 20
    int nBankerKept;           // 52
    int LevelUnits[8];         // 56
    int PointsWon[8];          // 88
    int ChairUnits[8];         // 120
    int nBaseScore;            // 152
    int nSilverRate;           // 156
    int ScoreBefore[8];        // 160
    int SilverBefore[8];       // 192
    int UnitsTimesBase[8];     // 224
    int UnitsTimesRate[8];     // 256
    int ScoreChange[8];        // 288
    int SilverChange[8];       // 320
    int Fees[8];               // 352
    int ScoreLevelAfter[8];    // 384
    // Eight titles of 16 bytes take 128 bytes, which puts the next field at 416 + 128 = 544.
    char LevelTitles[8][16];   // 416
    int nOwnerSilverRate;      // 544
    int Reserved548[3];        // 548
    int nLevelChange;          // 560
    int Reserved564[4];        // 564
    int nDefenderPoints;       // 580
    int bDefendersWonLast;     // 584
    int nBottomMultiplier;     // 588
    int nBottomPoints;         // 592
    // 32 ints take 128 bytes, so LevelsAfter follows at 596 + 128 = 724.
    int Bottom[32];            // 596
    int LevelsAfter[8];        // 724
    int nNextBanker;           // 756
    int Reserved760[4];        // 760
    int bRedFive;              // 776
    // From here on the chair arrays have four places, not eight; index 4 would already lie in the
    // next array.
    int RedFiveBonus[4];       // 780
    int HeartFivesTaken[4];    // 796
    int DiamondFivesTaken[4];  // 812
    int HeartFivesLost[4];     // 828
    int DiamondFivesLost[4];   // 844
    int Reserved860[4];        // 860
};

// The total size alone would miss two swapped fields of equal length, which is why the offsets
// below are pinned as well.
static_assert(sizeof(GameResultInfo) == 876, "GameResultInfo is 876 bytes");
static_assert(offsetof(GameResultInfo, Teams) == 20, "layout");
static_assert(offsetof(GameResultInfo, nBankerKept) == 52, "layout");
static_assert(offsetof(GameResultInfo, LevelUnits) == 56, "layout");
static_assert(offsetof(GameResultInfo, nBaseScore) == 152, "layout");
static_assert(offsetof(GameResultInfo, ScoreBefore) == 160, "layout");
static_assert(offsetof(GameResultInfo, ScoreChange) == 288, "layout");
static_assert(offsetof(GameResultInfo, SilverChange) == 320, "layout");
static_assert(offsetof(GameResultInfo, Fees) == 352, "layout");
static_assert(offsetof(GameResultInfo, ScoreLevelAfter) == 384, "layout");
static_assert(offsetof(GameResultInfo, LevelTitles) == 416, "layout");
static_assert(offsetof(GameResultInfo, nOwnerSilverRate) == 544, "layout");
static_assert(offsetof(GameResultInfo, nLevelChange) == 560, "layout");
static_assert(offsetof(GameResultInfo, nDefenderPoints) == 580, "layout");
static_assert(offsetof(GameResultInfo, Bottom) == 596, "layout");
static_assert(offsetof(GameResultInfo, LevelsAfter) == 724, "layout");
static_assert(offsetof(GameResultInfo, nNextBanker) == 756, "layout");
static_assert(offsetof(GameResultInfo, bRedFive) == 776, "layout");
static_assert(offsetof(GameResultInfo, RedFiveBonus) == 780, "layout");
static_assert(offsetof(GameResultInfo, HeartFivesTaken) == 796, "layout");
static_assert(offsetof(GameResultInfo, DiamondFivesLost) == 844, "layout");

// One chair's row of a result as the owner stores it (29 ints).
struct PlayerRow {
    // The number behind each field is its place counted in ints, not in bytes.
    int nUserId;           // 0
    int nTableId;          // 1
    int nDepositBase;      // 2
    int nChair;            // 3
    int nHeaderValue;      // 4
    int nBaseScore;        // 5
    int nSilverRate;       // 6
    int nScoreBefore;      // 7
    int nSilverBefore;     // 8
    int nMinutes;          // 9
    int nSeconds;          // 10
    int nOne;              // 11: always 1
    int nZero;             // 12: always 0
    int bScoreUp;          // 13
    int bScoreDown;        // 14
    int bScoreSame;        // 15
    int nScoreChange;      // 16
    int nSilverChange;     // 17
    int nScoreLevelAfter;  // 18
    // The 16 bytes fill four int places, so the fee comes at place 23 and not 20.
    char szTitle[16];      // 19..22
    int nFee;              // 23
    int Reserved[5];       // 24..28
};
static_assert(sizeof(PlayerRow) == 29 * 4, "player row is 29 ints");
static_assert(offsetof(PlayerRow, szTitle) == 19 * 4, "layout");
// Place 23 lies right behind the title, so this also catches a change in the title's length.
static_assert(offsetof(PlayerRow, nFee) == 23 * 4, "layout");

// Header of a result as the owner stores it.
struct ResultHeader {
    int nChairCount;  // 0
    int nTableId;     // 1
    int nValue;       // 2: the caller's value
    int nReserved3;   // 3
    int dwFlags;      // 4: 0x1 a chair lacks attribute 0x4, 0x2 win cap reached
    // Pads the five fields above to the eight ints that the assert demands.
    int Reserved[3];
};
static_assert(sizeof(ResultHeader) == 32, "result header is 8 ints");

// Bits for dwFlags of ResultHeader; both can be set together, giving 3.
enum : int {
    RESULT_HDR_NOT_ALL_SILVER = 0x1,
    RESULT_HDR_WIN_CAP = 0x2,
};

// One chair of the table summary (13 ints).
struct ChairSummaryEntry {
    int nUserId;
    int nChair;
    int nScore;
    int nSilver;
    int nScoreLevel;
    // Twice as long as the titles in the other records: 32 bytes are eight ints, and with the five
    // above that makes 13.
    char szTitle[32];
};
static_assert(sizeof(ChairSummaryEntry) == 52, "summary entry is 13 ints");

// Five leading words and eight entries of 13 words make 109 words, or 436 bytes.
struct ChairSummary {
    int nChairCount;              // word 0
    int Reserved[4];              // words 1..4
    // Entry 2 starts at word 5 + 26 = 31, which is byte 124.
    ChairSummaryEntry Chairs[8];  // word 5 + 13 * i
};
static_assert(offsetof(ChairSummary, Chairs) == 20, "layout");

#pragma pack(pop)
