// The table records built by the rules object: the snapshot one chair may
// see, the start of a game and the owner's full state dump (the result of a
// game is in game_result.h). Every field is a 32-bit little-endian int at a
// fixed byte offset; bytes no field names stay 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "trump_game_rule.h"

#pragma pack(push, 4)

// The whole table as one chair may see it (reply to the table-data request).
struct TableSnapshotInfo {
    // Readers find the fields by byte offset, so fields must not be moved, inserted or resized
    // without changing the layout on both sides.
    int32_t nGameNumber;             // 0
    int32_t nTargetLevel;            // 4
    int32_t nSilverRate;             // 8
    int32_t nBaseScore;              // 12
    int32_t nBanker;                 // 16
    int32_t nCurrentChair;           // 20
    int32_t dwTableFlags;            // 24
    int32_t nFirstDealChair;         // 28
    int32_t nFirstPlayChair;         // 32
    int32_t nTrumpSuit;              // 36
    int32_t nLevel;                  // 40
    int32_t nMoveSeconds;            // 44
    int32_t nCallTrumpSeconds;       // 48
    int32_t nStartValue80;           // 52
    int32_t nStartValue84;           // 56
    int32_t nStartValue88;           // 60
    int32_t bAnyBit4000;             // 64
    // This and the next two fields are filled even when nobody has called. Then they hold chair 0
    // and one card of the trump suit at the current level, so chair 0 here does not prove that a
    // call was made.
    int32_t nCaller;                 // 68
    int32_t nCalledCard;             // 72
    int32_t nCalledCount;            // 76
    // The server side leaves this at 0.
    int32_t nClientLevelChange;      // 80: the client's own
    int32_t bRedFiveInRecord;        // 84
    int32_t nClientDealFinished;     // 88: the client's own
    int32_t nPlaysInTrick;           // 92
    // Index i is the place of a play in the table's list, not a chair. PlayChair[i], PlayTypes[i]
    // and PlayCards[i] belong together.
    int32_t PlayChair[4];            // 96
    int32_t PlayTypes[4];            // 112
    // 4 rows of 45 ints take 720 bytes, so the next field starts at 128 + 720 = 848.
    int32_t PlayCards[4][45];        // 128
    int32_t Bottom[6];               // 848
    // Only the first nDefenderPointCards entries are cards. The rest are 0, which would read as a
    // valid card code, so the count has to be used.
    int32_t DefenderPointCards[36];  // 872
    int32_t nDefenderPointCards;     // 1016
    int32_t PointsWon[4];            // 1020
    int32_t HeartFivesTaken[4];      // 1036
    int32_t DiamondFivesTaken[4];    // 1052
    int32_t HeartFivesLost[4];       // 1068
    int32_t DiamondFivesLost[4];     // 1084
    int32_t Levels[8];               // 1100
    int32_t ClientQuitRequests[4];   // 1132: the client's own
    // The counts are filled for all four chairs, also when the cards in Hand are held back.
    int32_t HandCount[4];            // 1148
    // NO_CARD fills the list when the hand is not to be shown or the chair is not seated.
    int32_t Hand[45];                // 1164
    // The first index is the chair and the second the game number. 4 * 100 ints take 1600 bytes,
    // and 1344 + 1600 = 2944.
    int32_t History[4][100];         // 1344
    // Sum of the changes entered in History for each chair.
    int32_t Totals[4];               // 2944
};

// One chair's view at the start of a game.
struct GameStartInfo {
    int32_t nGameNumber;        // 0
    int32_t nTargetLevel;       // 4
    int32_t nSilverRate;        // 8
    int32_t nBaseScore;         // 12
    int32_t nBanker;            // 16
    int32_t nCurrentChair;      // 20
    // dwTableFlags is not part of this record, so the fields from here on no longer share their
    // offsets with the snapshot: this one is at 24 and not at 28.
    int32_t nFirstDealChair;    // 24
    int32_t nFirstPlayChair;    // 28
    int32_t nTrumpSuit;         // 32
    int32_t nLevel;             // 36
    int32_t Levels[8];          // 40
    int32_t nMoveSeconds;       // 72
    int32_t nCallTrumpSeconds;  // 76
    int32_t nStartValue80;      // 80
    int32_t nStartValue84;      // 84
    int32_t nStartValue88;      // 88
    // The level change of the hand scored before this game.
    int32_t nLastLevelChange;   // 92
    int32_t bAnyBit4000;        // 96
    int32_t Hand[45];           // 100
    // The last 24 bytes: 280 + 24 = 304, the size checked below.
    int32_t Bottom[6];          // 280
};

// The owner's dump of the whole table state.
struct TableStateInfo {
    // the generic table
    int32_t nDepositBase;         // 0
    int32_t nDepositFactor;       // 4
    int32_t nChairCount;          // 8
    int32_t dwRuleFlags;          // 12
    int32_t nMaxChairCounter;     // 16
    int32_t ChairData[8];         // 20
    int32_t ChairAttributes[8];   // 52
    int32_t bAllBit2;             // 84
    int32_t bSilverGame;          // 88
    int32_t bAllBit4000;          // 92
    int32_t nStartRateArg;        // 96
    int32_t nMinSilver;           // 100
    int32_t nFeeUnit;             // 104
    int32_t nLossCap;             // 108
    int32_t nLossFeePercent;      // 112
    // Not set by the fill methods, so it goes out as 0. It holds the place that keeps nRoundCount
    // at 120.
    int32_t Reserved116;          // 116
    int32_t nRoundCount;          // 120
    int32_t nGameNumber;          // 124
    int32_t nBanker;              // 128
    int32_t Teams[8];             // 132
    int32_t Dice[4];              // 164
    int32_t dwTableFlags;         // 180
    int32_t nCurrentChair;        // 184
    int32_t ChairTimeUsed[8];     // 188
    int32_t ChairArray4[8];       // 220
    int32_t ChairArray5[8];       // 252
    int32_t ChairStatus[8];       // 284
    int32_t nBaseScore;           // 316
    int32_t nSilverRate;          // 320
    int32_t nGameOverCode;        // 324
    int32_t PointsWon[8];         // 328
    int32_t ChairUnits[8];        // 360
    int32_t ChairActionCount[8];  // 392
    // Milliseconds since the current turn's start tick, or 0 when no valid chair has the turn or
    // no tick is set.
    int32_t nTurnMs;              // 424
    int32_t nLastEndFlags;        // 428
    int32_t bHasChairMark;        // 432
    // These 8 bytes end the generic part at 444. CGameRule::FillState writes only up to here, so a
    // new generic field also needs a change of GENERIC_STATE_SIZE.
    int32_t Reserved436[2];       // 436
    // the card game
    int32_t nCardCount;             // 444
    int32_t nDeckCount;             // 448
    int32_t nMaxHandCards;          // 452
    int32_t nBottomCards;           // 456
    int32_t nFaceSlots;             // 460
    int32_t nFaceStride;            // 464
    int32_t nParam14;               // 468
    int32_t TractorLengths[16];     // 472
    int32_t nMoveSeconds;           // 536
    int32_t nStartValue84;          // 540
    int32_t nStartValue88;          // 544
    int32_t nBidEndValue;           // 548
    int32_t nBidMin;                // 552
    int32_t nBidDefault;            // 556
    int32_t nFirstDealChair;        // 560
    int32_t nFirstPlayChair;        // 564
    int32_t Bottom[32];             // 568
    // One row of 64 places for each of 8 chairs, 2048 bytes in all. At most the row of the asking
    // chair holds cards; the others are NO_CARD.
    int32_t Hands[8][64];           // 696
    // Limited to the size of the bid list when filled, so it can serve as a loop limit.
    int32_t nBidCount;              // 2744
    // The field after it starts at 3644, so 32 bids take 896 bytes and one BidRecord must be 28
    // bytes.
    BidRecord Bids[32];             // 2748
    int32_t nCurrentBid;            // 3644
    int32_t nDealStartValue;        // 3648
    int32_t nMarkedDealIndex;       // 3652
    int32_t nMarkedCard;            // 3656
    int32_t nTrickPoints;           // 3660
    int32_t PointCardsWon[8][64];   // 3664
    // Tells how many entries of the matching row in PointCardsWon count.
    int32_t PointCardsWonCount[8];  // 5712
    int32_t nPlaysInTrick;          // 5744
    int32_t Reserved5748[4];        // 5748
    // the trump game
    int32_t nTargetLevel;        // 5764
    int32_t nCallTrumpSeconds;   // 5768
    int32_t nStartValue80;       // 5772
    int32_t nTrumpSuit;          // 5776
    int32_t nLevel;              // 5780
    int32_t Levels[8];           // 5784
    int32_t nCallAnswers;        // 5816
    int32_t nLastCaller;         // 5820
    // Eight calls fill the 256 bytes from 5824 to 6080, so a CallRecord must be 32 bytes. Changing
    // that struct elsewhere moves the fields behind it.
    CallRecord Calls[8];         // 5824
    int32_t nDecidingCallCount;  // 6080
    int32_t nWinningPlay;        // 6084
    int32_t nLeadCount;          // 6088
    int32_t nLedSuit;            // 6092
    // 64 ints that stay 0 and keep PlayChair at 6352.
    int32_t Reserved6096[64];    // 6096
    int32_t PlayChair[8];        // 6352
    int32_t PlayTypes[8];        // 6384
    // The rows are wider here than in the snapshot, 64 places and not 45, so the two arrays cannot
    // be copied as one block.
    int32_t PlayCards[8][64];    // 6416
    // Ends the struct at 8464 + 16 = 8480.
    int32_t Reserved8464[4];     // 8464
};

#pragma pack(pop)

// Checks an offset while compiling, so a moved field stops the build. The text is joined from the
// names, for example "TableSnapshotInfo.Hand offset".
#define YAT_RECORD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "." #field " offset")

// The size check also catches a change behind the last checked offset, such as a longer Totals.
static_assert(sizeof(TableSnapshotInfo) == 2960, "TableSnapshotInfo size");
YAT_RECORD_AT(TableSnapshotInfo, nCaller, 68);
YAT_RECORD_AT(TableSnapshotInfo, bRedFiveInRecord, 84);
YAT_RECORD_AT(TableSnapshotInfo, nPlaysInTrick, 92);
YAT_RECORD_AT(TableSnapshotInfo, PlayChair, 96);
YAT_RECORD_AT(TableSnapshotInfo, PlayTypes, 112);
YAT_RECORD_AT(TableSnapshotInfo, PlayCards, 128);
YAT_RECORD_AT(TableSnapshotInfo, Bottom, 848);
YAT_RECORD_AT(TableSnapshotInfo, DefenderPointCards, 872);
YAT_RECORD_AT(TableSnapshotInfo, nDefenderPointCards, 1016);
YAT_RECORD_AT(TableSnapshotInfo, PointsWon, 1020);
YAT_RECORD_AT(TableSnapshotInfo, HeartFivesTaken, 1036);
YAT_RECORD_AT(TableSnapshotInfo, DiamondFivesTaken, 1052);
YAT_RECORD_AT(TableSnapshotInfo, HeartFivesLost, 1068);
YAT_RECORD_AT(TableSnapshotInfo, DiamondFivesLost, 1084);
YAT_RECORD_AT(TableSnapshotInfo, Levels, 1100);
YAT_RECORD_AT(TableSnapshotInfo, ClientQuitRequests, 1132);
YAT_RECORD_AT(TableSnapshotInfo, HandCount, 1148);
YAT_RECORD_AT(TableSnapshotInfo, Hand, 1164);
YAT_RECORD_AT(TableSnapshotInfo, History, 1344);
YAT_RECORD_AT(TableSnapshotInfo, Totals, 2944);

// The order of fields differs from the snapshot, so this record needs its own checks.
static_assert(sizeof(GameStartInfo) == 304, "GameStartInfo size");
YAT_RECORD_AT(GameStartInfo, nLevel, 36);
YAT_RECORD_AT(GameStartInfo, Levels, 40);
YAT_RECORD_AT(GameStartInfo, nMoveSeconds, 72);
YAT_RECORD_AT(GameStartInfo, nLastLevelChange, 92);
YAT_RECORD_AT(GameStartInfo, bAnyBit4000, 96);
YAT_RECORD_AT(GameStartInfo, Hand, 100);
YAT_RECORD_AT(GameStartInfo, Bottom, 280);

// The size depends on BidRecord and CallRecord too, which are defined outside this header.
static_assert(sizeof(TableStateInfo) == 8480, "TableStateInfo size");
YAT_RECORD_AT(TableStateInfo, ChairData, 20);
YAT_RECORD_AT(TableStateInfo, bAllBit2, 84);
YAT_RECORD_AT(TableStateInfo, nStartRateArg, 96);
YAT_RECORD_AT(TableStateInfo, nRoundCount, 120);
YAT_RECORD_AT(TableStateInfo, Teams, 132);
YAT_RECORD_AT(TableStateInfo, Dice, 164);
YAT_RECORD_AT(TableStateInfo, dwTableFlags, 180);
YAT_RECORD_AT(TableStateInfo, ChairTimeUsed, 188);
YAT_RECORD_AT(TableStateInfo, ChairArray4, 220);
YAT_RECORD_AT(TableStateInfo, ChairStatus, 284);
YAT_RECORD_AT(TableStateInfo, nBaseScore, 316);
YAT_RECORD_AT(TableStateInfo, PointsWon, 328);
YAT_RECORD_AT(TableStateInfo, nTurnMs, 424);
YAT_RECORD_AT(TableStateInfo, nLastEndFlags, 428);
// This offset has to stay equal to GENERIC_STATE_SIZE in records.cpp.
YAT_RECORD_AT(TableStateInfo, nCardCount, 444);
YAT_RECORD_AT(TableStateInfo, TractorLengths, 472);
YAT_RECORD_AT(TableStateInfo, nMoveSeconds, 536);
YAT_RECORD_AT(TableStateInfo, Bottom, 568);
YAT_RECORD_AT(TableStateInfo, Hands, 696);
YAT_RECORD_AT(TableStateInfo, nBidCount, 2744);
YAT_RECORD_AT(TableStateInfo, Bids, 2748);
// Together with the check of Bids this fixes the size of the bid list, and with it that of
// BidRecord.
YAT_RECORD_AT(TableStateInfo, nCurrentBid, 3644);
YAT_RECORD_AT(TableStateInfo, PointCardsWon, 3664);
YAT_RECORD_AT(TableStateInfo, PointCardsWonCount, 5712);
YAT_RECORD_AT(TableStateInfo, nPlaysInTrick, 5744);
YAT_RECORD_AT(TableStateInfo, nTargetLevel, 5764);
YAT_RECORD_AT(TableStateInfo, Levels, 5784);
YAT_RECORD_AT(TableStateInfo, nCallAnswers, 5816);
YAT_RECORD_AT(TableStateInfo, Calls, 5824);
// Does the same for Calls and CallRecord.
YAT_RECORD_AT(TableStateInfo, nDecidingCallCount, 6080);
YAT_RECORD_AT(TableStateInfo, PlayChair, 6352);
YAT_RECORD_AT(TableStateInfo, PlayTypes, 6384);
YAT_RECORD_AT(TableStateInfo, PlayCards, 6416);
