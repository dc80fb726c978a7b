// CRuleTable: the rules object of this game variant (three decks, four
// chairs, the heart and diamond "5"s and the "3"s as special trumps, red-five
// counters, per-chair score history).
//
// Where the operations live:
//   rule_table.cpp    construction, reset, teams, bankers, trump classes,
//                     trump order and adjacency of this variant, filters,
//                     GetCount, BuildDeck
//   records.cpp       the records, the result (scored once per hand) and
//                     StartGame, which opens the next hand's result
//   hand_end.cpp      the end of hand, levels and red fives
//   trump_tricks.cpp  RecordPlay (red fives), CheckGameOver
//   trump_calls.cpp   DecideTrump, the bottom multiplier, the trump suits
//   trump_follow.cpp  GetListSuit, CountFaceInList
//   trump_play.cpp    IsThrowSafe
#pragma once

#include "trump_game_rule.h"

// This game's configuration (the 27 construction arguments).
namespace kobu_config {
constexpr int TableId = -1;
constexpr int DepositBase = -1;
constexpr int DepositFactor = 1;
constexpr int ChairCount = 4;
constexpr DWORD RuleFlags = 0x45C0;
constexpr int Option6 = 0;
constexpr int MaxChairCounter = 3;
constexpr int CardCount = 162;
constexpr int DeckCount = 3;
constexpr int MaxHandCards = 45;
constexpr int BottomCards = 6;
constexpr int FaceSlots = 59;
constexpr int FaceStride = 14;
constexpr int Param14 = 17;
extern const int TractorLengths[16];  // {0, 0, 2, 2, 0, ...}
constexpr int MoveSeconds = 30;
constexpr int StartValue84 = 4;
constexpr int StartValue88 = 2;
constexpr int BidEndValue = 400;
constexpr int BidMin = 0;
constexpr int BidDefault = 100;
constexpr int CallTrumpSeconds = 5;
constexpr int StartValue80 = 40;
constexpr int PointsPerLevel = 60;
constexpr int DefenderWinPoints = 120;
constexpr int LowestLevel = 1;
constexpr int HighestLevel = 13;
}  // namespace kobu_config

class CRuleTable : public CTrumpGameRule {
public:
    // A table with this game's configuration.
    CRuleTable();
    CRuleTable(int nTableId, int nDepositBase, int nDepositFactor, int nChairCount, DWORD dwRuleFlags, int nOption6,
               int nMaxChairCounter, int nCardCount, int nDeckCount, int nMaxHandCards, int nBottomCards,
               int nFaceSlots, int nFaceStride, int nParam14, const int* pTractorLengths, int nMoveSeconds,
               int nStartValue84, int nStartValue88, int nBidEndValue, int nBidMin, int nBidDefault,
               int nCallTrumpSeconds, int nStartValue80, int nPointsPerLevel, int nDefenderWinPoints, int nLowestLevel,
               int nHighestLevel);

    // ---- overrides ----
    ~CRuleTable() override;
    void Reset(int full) override;
    int SetupGame() override;
    int StartGame(int* failedChair, int p1StartRateArg, int p2MinSilver, int p3FeeUnit, int p4LossCap,
                  int p5LossFeePercent, int p6WinCap, int p7FeeMode, int p8FeeAmount, int p9RateCap, int p10PlayTimeCap,
                  int p11BaseScore, int p12MinScore, int p13MaxScore, int p14MaxPlayerGames,
                  int p15MaxTableGames) override;  // records.cpp: opens a new result
    int GetTableDataSize() override;
    int FillTableData(void* record, int size, int chair, int noHand) override;
    int GetGameStartSize() override;
    int FillGameStart(void* record, int size, int chair, int noHand) override;
    int GetResultSize() override;
    int FillResult(GameResultInfo* result, int contextA, int contextB) override;
    int CheckRoundEnd(GameResultInfo* result) override;
    int AssignTeams() override;
    BOOL IsSameTeam(int a, int b) override;
    int GetFirstBanker() override;
    int GetNextBanker(GameResultInfo* result) override;
    int CalcLevelUnits(GameResultInfo* result, int ignoredA, int ignoredB, int* units) override;
    int CalcScores(GameResultInfo* result, int ignored, int* scoreChanges, int* silverChanges) override;
    int GetSuit(int code) override;
    int GetRank(int code) override;
    int RecordPlay(int chair, const int* cards, int type) override;
    int CheckGameOver(int ignoredA, int ignoredB, int ignoredC) override;
    int GetBottomMultiplier() override;
    int ApplyLevelChange(GameResultInfo* result, int ignored, int* won, int* wraps) override;
    int GetLevelSteps(GameResultInfo* result, int ignored, int* won) override;
    int RaiseLevel(int chair, int steps, int* wraps) override;
    BOOL IsMustPlayLevel(int level) override;
    int GetInitialTrumpSuit() override;
    int GetNewTrumpSuit() override;
    int DecideTrump() override;
    BOOL IsTrump(int s, int r, int flag, int t, int l) override;
    int CompareTrumps(int s1, int r1, int s2, int r2, int c, int d, int t, int l) override;
    BOOL AreTrumpsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l) override;

    // ---- slot order ----
    virtual int GetListSuit(const int* list, int n, int t, int l);
    virtual int GetTrumpClass(int s, int r, int flag, int t, int l);
    virtual int FilterTrumpCounts(const int* counts, int* out, int t, int l);
    virtual int FilterTrumpList(const int* list, int* out, int t, int l);
    virtual int FilterSuitCounts(const int* counts, int* out, int ignored, int s, int t, int l);
    virtual int FilterSuitList(const int* list, int* out, int max, int s, int t, int l);
    virtual int CountFaceInList(const int* list, int n, int face);
    virtual int GetCount(const int* counts, int face);
    virtual BOOL IsLevelCard(int s, int r, int flag, int t, int l);
    virtual BOOL IsSpecialThree(int s, int r, int flag, int t, int l);
    virtual BOOL IsJoker(int s, int r, int flag, int t, int l);
    virtual BOOL IsHeartFive(int s, int r, int flag, int t, int l);
    virtual BOOL IsDiamondFive(int s, int r, int flag, int t, int l);
    virtual int BuildDeck(const int (*hands)[HAND_LIST_LEN], const int* bottom);

    // ---- plain operations ----
    BOOL IsThrowSafe(const int* throwList, const int* othersList, int n, int t, int l);
    int CountRedFives(const int* bottom, int* diamondFives);
    int LowerLevel(int chair, int steps);
    void RedFiveLevelSteps(int* deltas);
    void RedFiveScore(int* scores);

    void ResetRuleTable(int full);

    // ---- main state ----
    int HeartFivesTaken[4];
    int DiamondFivesTaken[4];
    int HeartFivesLost[4];
    int DiamondFivesLost[4];
    int History[4][100];
    int Totals[4];
    int nLastLevelChange;
    int bRedFiveInRecord;
    int bRedFiveSeen;

    // The result of the hand once built (records.cpp): a hand is scored once.
    int bResultBuilt = 0;
    GameResultInfo LastResult = {};
};
