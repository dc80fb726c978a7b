// CGameRule: the generic table level of the rules object - users, chairs and
// teams, the turn clock, the phase bits, the start checks, the end of a game,
// time-outs and the scoring frame.
//
// Where the operations live:
//   game_rule.cpp      users, chairs, teams, turn clock, start and end
//   game_scoring.cpp   base score, silver rate, caps, fees, levels, titles,
//                      player rows and summaries
//   records.cpp        the records (sizes and fills of the state, table data,
//                      game start and result)
//   hand_end.cpp       CheckRoundEnd, CalcLevelUnits, IsBankerKept, CalcScores
#pragma once

#include "cards.h"
#include "game_result.h"
#include "game_utils.h"
#include "yat_lock.h"

#include <map>

// The owner's player record. The owner derives its own type; the engine
// reads and writes these fields and deletes records through the destructor.
class CRulePlayer {
public:
    virtual ~CRulePlayer() {}

    int nUserId = 0;
    int nLooker = 0;  // 0 for a seated player
    int nScore = 0;
    int nSilver = 0;
    int nScoreLevel = 0;
    int nPlayTime = 0;     // minutes, running total
    int nGamesPlayed = 0;  // games played at this table
    int nSeed1 = 0;
    int nSeed2 = 0;  // also GetUserValue
};

typedef std::map<int, CRulePlayer*> CRulePlayerMap;

class CGameRule {
public:
    CGameRule(int nTableId, int nDepositBase, int nDepositFactor, int nChairCount, DWORD dwRuleFlags, int nOption6,
              int nMaxChairCounter);

    // ---- slot order ----
    virtual ~CGameRule();
    virtual void Reserved1();
    virtual void Reset(int full);
    virtual void ResetAll();
    virtual void RemoveUser(int userId, int chair);
    virtual void RemoveUserEverywhere(int userId, int alsoPlayers);
    virtual BOOL IsPlayer(int userId);
    virtual BOOL IsLooker(int userId);
    virtual BOOL IsValidChair(int chair);
    virtual CRulePlayer* FindPlayer(int userId);
    virtual CRulePlayer* FindLooker(int userId);
    virtual int SetupGame();
    virtual int PrepareGame();
    virtual int RollTableDice();
    virtual int StartGame(int* failedChair, int p1StartRateArg, int p2MinSilver, int p3FeeUnit, int p4LossCap,
                          int p5LossFeePercent, int p6WinCap, int p7FeeMode, int p8FeeAmount, int p9RateCap,
                          int p10PlayTimeCap, int p11BaseScore, int p12MinScore, int p13MaxScore, int p14MaxPlayerGames,
                          int p15MaxTableGames);
    virtual int EndGame(GameResultInfo* result, int context);
    virtual int SetChairReady(int chair);
    virtual int GetStateSize();
    virtual int FillState(void* record, int size, int chair, int noHand);
    virtual int GetTableDataSize();
    virtual int FillTableData(void* record, int size, int chair, int noHand);
    virtual int GetGameStartSize();
    virtual int FillGameStart(void* record, int size, int chair, int noHand);
    virtual int GetResultSize();
    virtual int FillResult(GameResultInfo* result, int contextA, int contextB);
    virtual int CheckMatchEnd(GameResultInfo* result, int ignored);
    virtual int CheckRoundEnd(GameResultInfo* result);
    virtual int CanContinue();

    virtual int CountTeams();
    virtual int CountTeamChairs(int team);
    virtual int CountOtherChairs(int team);
    virtual int NextChairInTeam(int chair, int team);
    virtual int NextChairNotInTeam(int chair, int team);
    virtual int AssignTeams();
    virtual int Reserved34();
    virtual BOOL IsSameTeam(int a, int b);
    virtual int InitRoundCount();
    virtual int UpdateRoundCount(GameResultInfo* result);
    virtual int GetCurrentChair();
    virtual int SetCurrentChair(int chair);
    virtual void RestartTurnClock();
    virtual int GetNextChair(int chair);
    virtual int GetPrevChair(int chair);
    virtual int GiveTurnToBanker();
    virtual int GetFirstBanker();
    virtual int GetNextBanker(GameResultInfo* result);
    virtual int GetResultGameOver(GameResultInfo* result);
    virtual int GetResultFlags(GameResultInfo* result);

    virtual DWORD SetTableFlags(DWORD bits);
    virtual DWORD ClearTableFlags(DWORD bits);
    virtual void SetTableState(DWORD value);
    virtual DWORD EnterRunningState();
    virtual DWORD TouchTableState();
    virtual DWORD SetHoldFlag();
    virtual DWORD ClearHoldFlag();
    virtual int CalcLevelUnits(GameResultInfo* result, int ignoredA, int ignoredB, int* units);
    virtual BOOL IsBankerKept(GameResultInfo* result);
    virtual int Reserved57();
    virtual int Reserved58();
    virtual int CountChairAction(int chair);
    virtual void SetEndCode(int ignored, int flag);
    virtual void SetEndCodeTwo();

    virtual int GetBaseScore(int explicitScore);
    virtual int GetSilverRate(int argument);
    virtual int GetScoreLevel(int score, int factor);
    virtual void FillScoreLevels(const int* scores, const int* changes, int* out);
    virtual int GetBaseScoreByLevel();
    virtual int GetSilverFactor();
    virtual int FillLevelTitles(GameResultInfo* result, int ignored, const CTitleMap& titles);
    virtual void StoreSilverRate(GameResultInfo* result);
    virtual int SumOverChairs(const int* values);
    virtual int CapLosses(const int* held, int* changes);
    virtual int TakeFees(int* changes, int* fees);
    virtual int GetFeeCapPercent();
    virtual int CheckSilverBalance(int* changes, int* fees, int totalFee);
    virtual void ApplyResultToPlayers(GameResultInfo* result);
    virtual void ApplyNoChangeResult(GameResultInfo* result);
    virtual int FillPlayerRows(GameResultInfo* result, int a, PlayerRow* rows);
    virtual int GetPlayTime(int* seconds, int* minutes);
    virtual int CalcScores(GameResultInfo* result, int ignored, int* scoreChanges, int* silverChanges);
    virtual int AddScoreChanges(GameResultInfo* result);

    virtual BOOL IsMatchOver(int ignored, int rounds);
    virtual BOOL IsChairRecent(int chair, int seconds);
    virtual int FindTimedOutChair(int defaultChair, int seconds);
    virtual int GetPairSign(int a, int b, int x);
    virtual int Negate(int x);
    virtual int CapChairLoss(int chair, int units, int* fee);
    virtual int SplitAmount(int chair, int fromChair, int amount);
    virtual int FillChairSummary(ChairSummary* out, const CTitleMap& titles);
    virtual BOOL IsFeeFree();
    virtual BOOL AnyChairLacksBit4();
    virtual BOOL IsWinCapReached(GameResultInfo* result);
    virtual BOOL AnyChairHasBit400();
    virtual BOOL AnyChairHasBit80000();
    virtual BOOL AnyChairHasBit200();
    virtual int AnyChairMarked();
    virtual BOOL HasChairMark();
    virtual int Reserved97();
    virtual int CompleteResult(GameResultInfo* result, int a, int b, int noChange, const CTitleMap& titles);
    virtual int FillResultHeader(GameResultInfo* result, int a, int ignored, int value, ResultHeader* header,
                                 PlayerRow* rows);
    virtual void AddPlayerTotals(const PlayerRow* rows);
    virtual int GetUserValue(int userId);
    virtual BOOL IsWithinStartGrace(int seconds);

    // ---- plain helpers (not in the table) ----

    // The table's clock (milliseconds); tests inject their own.
    void SetClock(RuleClockFn clock, void* context);
    DWORD Now() const;
    // The table's random generator; tests fix its seed.
    void SetRandomSeed(uint32_t seed);
    int RandomInt(int n);
    // Chair c's seated player record, or null (also for an invalid chair).
    CRulePlayer* ChairPlayerOf(int chair) const;
    // Seats a player: the record goes into Players (owned), ChairPlayer and
    // ChairUsers. Any earlier record of the same user is deleted first; a
    // player seated again elsewhere leaves its old chair.
    BOOL SeatPlayer(int chair, CRulePlayer* player);

    // ---- configuration words 1..7 ----
    int nTableId;
    int nDepositBase;
    int nDepositFactor;
    int nChairCount;
    DWORD dwRuleFlags;
    int nOption6;
    int nMaxChairCounter;

    // ---- main state ----
    CYatLock Lock;                          // for owners that share the table
    CRulePlayerMap Players;                 // owns the records
    CRulePlayerMap ChairUsers[MAX_CHAIRS];  // per chair, not owning
    CRulePlayer* ChairPlayer[MAX_CHAIRS];
    int ChairData[MAX_CHAIRS];
    int ChairAttributes[MAX_CHAIRS];
    int ChairMarks[MAX_CHAIRS];
    int bAllBit2;
    int bSilverGame;
    int bAllBit4000;
    int Reserved[4];  // Reserved[2] gates IsChairRecent

    // start parameters
    int nStartRateArg;
    int nMinSilver;
    int nFeeUnit;
    int nLossCap;
    int nLossFeePercent;
    int nWinCap;
    int nFeeMode;
    int nFeeAmount;
    int nRateCap;
    int nPlayTimeCap;
    int nMinScore;
    int nMaxScore;

    int nRoundCount;
    int nGameNumber;
    int nBanker;
    int Teams[MAX_CHAIRS];  // -1 none
    int nLastEndFlags;
    DWORD ChairTicks[MAX_CHAIRS];
    char GameId[32];
    int Dice[4];  // two pairs
    DWORD dwTableFlags;
    DWORD dwTableFlagsTick;
    int nCurrentChair;    // -1 none
    DWORD dwTurnTick;     // when the current turn began
    DWORD dwAccountTick;  // when time began to count for it
    DWORD GameStartTick;

    // the six per-chair arrays
    int ChairTimeUsed[MAX_CHAIRS];  // ms
    int ChairCallExcluded[MAX_CHAIRS];
    int ChairArray3[MAX_CHAIRS];
    int ChairArray4[MAX_CHAIRS];
    int ChairArray5[MAX_CHAIRS];
    int ChairStatus[MAX_CHAIRS];

    int nBaseScore;
    int nSilverRate;
    int nGameOverCode;
    int PointsWon[MAX_CHAIRS];
    int ChairUnits[MAX_CHAIRS];
    int ChairActionCount[MAX_CHAIRS];

    // Level-only part of Reset (the virtual Reset runs the parents first).
    void ResetGameRule(int full);

protected:
    BOOL ValidChair(int chair) const { return chair >= 0 && chair < nChairCount; }
    void DeleteAllPlayers();

    RuleClockFn m_clock;
    void* m_clockContext;
    CRuleRandom m_random;
};
