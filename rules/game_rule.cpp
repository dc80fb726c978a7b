// The generic table level: users, chairs, teams, the turn clock, the phase
// bits, the start checks and the end of a game.
#include "game_rule.h"

#include "yat_util.h"

#include <cstring>

// Keeps the state of one table from seating to the end of a game. SeatPlayer fills the chairs,
// StartGame runs its checks and then a fixed series of steps, and EndGame chooses the next banker
// and clears what belongs to the single game. The running bit in dwTableFlags decides which clock
// the timeout methods measure, the turn's or the phase's. Many methods here are plain defaults for
// richer table levels to replace. The chair count is clamped to 1..MAX_CHAIRS so that loops over
// the chairs fit the fixed arrays.
CGameRule::CGameRule(int nTableId_, int nDepositBase_, int nDepositFactor_, int nChairCount_, DWORD dwRuleFlags_,
                     int nOption6_, int nMaxChairCounter_)
    : nTableId(nTableId_), nDepositBase(nDepositBase_), nDepositFactor(nDepositFactor_),
      nChairCount(nChairCount_ < 1 ? 1 : (nChairCount_ > MAX_CHAIRS ? MAX_CHAIRS : nChairCount_)),
      dwRuleFlags(dwRuleFlags_), nOption6(nOption6_), nMaxChairCounter(nMaxChairCounter_), m_clock(RuleSystemTick),
      m_clockContext(nullptr)
{
    memset(ChairPlayer, 0, sizeof ChairPlayer);
    // The reset reads the clock through Now(), so m_clock has to be set in the initialiser list. A
    // virtual Reset would not reach a derived class from here.
    ResetGameRule(1);
}

CGameRule::~CGameRule()
{
    // A full reset deletes the player records; by now the derived part of the object is already
    // gone.
    ResetGameRule(1);
}

void CGameRule::Reserved1() {}

void CGameRule::Reset(int full)
{
    ResetGameRule(full);
}

void CGameRule::ResetAll()
{
    Reset(1);
}

// Players owns the records, while ChairUsers and ChairPlayer only point to them, so all three are
// emptied together.
void CGameRule::DeleteAllPlayers()
{
    for (auto& entry : Players) {
        delete entry.second;
    }
    Players.clear();
    for (auto& users : ChairUsers) {
        users.clear();
    }
    memset(ChairPlayer, 0, sizeof ChairPlayer);
}

// With full set the table returns to its first state. Without it the players, attributes, start
// settings, banker, teams, and game and round numbers survive, and only the state of a single game
// is cleared.
void CGameRule::ResetGameRule(int full)
{
    if (full) {
        DeleteAllPlayers();
        memset(ChairData, 0, sizeof ChairData);
        memset(ChairAttributes, 0, sizeof ChairAttributes);
        memset(ChairMarks, 0, sizeof ChairMarks);
        bAllBit2 = bSilverGame = bAllBit4000 = 0;
        memset(Reserved, 0, sizeof Reserved);
        nStartRateArg = nMinSilver = nFeeUnit = nLossCap = nLossFeePercent = nWinCap = 0;
        nFeeMode = nFeeAmount = nRateCap = nPlayTimeCap = nMinScore = nMaxScore = 0;
        nRoundCount = nGameNumber = nBanker = 0;
        nBaseScore = nSilverRate = 0;
        for (int& team : Teams) {
            // Team 0 is a real team, so -1 stands for no team.
            team = -1;
        }
        nLastEndFlags = 0;
        memset(ChairTicks, 0, sizeof ChairTicks);
    }
    memset(GameId, 0, sizeof GameId);
    memset(Dice, 0, sizeof Dice);
    dwTableFlags = 0;
    dwTableFlagsTick = Now();
    nCurrentChair = -1;
    dwTurnTick = dwAccountTick = 0;
    GameStartTick = 0;
    memset(ChairTimeUsed, 0, sizeof ChairTimeUsed);
    memset(ChairCallExcluded, 0, sizeof ChairCallExcluded);
    memset(ChairArray3, 0, sizeof ChairArray3);
    memset(ChairArray4, 0, sizeof ChairArray4);
    memset(ChairArray5, 0, sizeof ChairArray5);
    memset(ChairStatus, 0, sizeof ChairStatus);
    nGameOverCode = 0;
    memset(PointsWon, 0, sizeof PointsWon);
    memset(ChairUnits, 0, sizeof ChairUnits);
    memset(ChairActionCount, 0, sizeof ChairActionCount);
}

// ---- helpers ----

void CGameRule::SetClock(RuleClockFn clock, void* context)
{
    // A null clock restores the system tick and drops the context, which belonged to the other
    // function.
    m_clock = clock ? clock : RuleSystemTick;
    m_clockContext = clock ? context : nullptr;
}

DWORD CGameRule::Now() const
{
    return m_clock(m_clockContext);
}

void CGameRule::SetRandomSeed(uint32_t seed)
{
    m_random.Seed(seed);
}

int CGameRule::RandomInt(int n)
{
    return ::RandomInt(m_random, n);
}

CRulePlayer* CGameRule::ChairPlayerOf(int chair) const
{
    return ValidChair(chair) ? ChairPlayer[chair] : nullptr;
}

// Takes over the record: it goes into Players and is deleted with the table or by RemoveUser. A
// former occupant of the chair loses the seat but stays in Players.
BOOL CGameRule::SeatPlayer(int chair, CRulePlayer* player)
{
    if (!ValidChair(chair) || !player) {
        return FALSE;
    }
    auto it = Players.find(player->nUserId);
    // Another record under the same user id is deleted first, otherwise the assignment below would
    // lose the only owning pointer.
    if (it != Players.end() && it->second != player) {
        RemoveUserEverywhere(player->nUserId, 1);
    }
    Players[player->nUserId] = player;
    for (int c = 0; c < MAX_CHAIRS; ++c) {
        if (c == chair || ChairPlayer[c] != player) {
            continue;
        }
        ChairPlayer[c] = nullptr;  // moved to another chair
        ChairUsers[c].erase(player->nUserId);
    }
    ChairPlayer[chair] = player;
    ChairUsers[chair][player->nUserId] = player;
    return TRUE;
}

// ---- users and chairs ----

void CGameRule::RemoveUser(int userId, int chair)
{
    // The record is found by user id alone; chair only says whose user list is cleaned in
    // addition, and -1 skips that.
    auto it = Players.find(userId);
    if (it != Players.end()) {
        CRulePlayer* record = it->second;
        Players.erase(it);
        // No chair keeps a pointer to the deleted record.
        for (CRulePlayer*& seated : ChairPlayer) {
            if (seated == record) {
                seated = nullptr;
            }
        }
        for (auto& users : ChairUsers) {
            // Searches by pointer rather than by id, so an entry filed under another id cannot
            // outlive the record.
            for (auto u = users.begin(); u != users.end();) {
                if (u->second == record) {
                    u = users.erase(u);
                } else {
                    ++u;
                }
            }
        }
        delete record;
    }
    if (ValidChair(chair)) {
        ChairUsers[chair].erase(userId);
    }
}

// Without alsoPlayers the record lives on and keeps its seat in ChairPlayer; only the user lists
// of the chairs lose it.
void CGameRule::RemoveUserEverywhere(int userId, int alsoPlayers)
{
    if (alsoPlayers) {
        RemoveUser(userId, -1);
    }
    for (auto& users : ChairUsers) {
        users.erase(userId);
    }
}

BOOL CGameRule::IsPlayer(int userId)
{
    auto it = Players.find(userId);
    return it != Players.end() && it->second->nLooker == 0;
}

BOOL CGameRule::IsLooker(int userId)
{
    auto it = Players.find(userId);
    return it != Players.end() && it->second->nLooker != 0;
}

BOOL CGameRule::IsValidChair(int chair)
{
    return ValidChair(chair);
}

CRulePlayer* CGameRule::FindPlayer(int userId)
{
    // IsPlayer has already found the key, so the index operator cannot insert an empty entry here.
    return IsPlayer(userId) ? Players[userId] : nullptr;
}

CRulePlayer* CGameRule::FindLooker(int userId)
{
    return IsLooker(userId) ? Players[userId] : nullptr;
}

int CGameRule::SetChairReady(int chair)
{
    if (!ValidChair(chair)) {
        return -1;
    }
    ChairStatus[chair] |= CHAIR_READY;
    return chair;
}

// ---- games ----

int CGameRule::SetupGame()
{
    return 0;
}

int CGameRule::PrepareGame()
{
    return 1;
}

int CGameRule::RollTableDice()
{
    RollDice(m_random, &Dice[0], &Dice[1], 0);
    RollDice(m_random, &Dice[2], &Dice[3], 1);
    return 1;
}

int CGameRule::StartGame(int* failedChair, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8, int p9,
                         int p10, int p11, int p12, int p13, int p14, int p15)
{
    // Lets the code below write the failed chair without testing for null each time.
    int unused = -1;
    int& failed = failedChair ? *failedChair : unused;
    for (int c = 0; c < nChairCount; ++c) {
        if (!ChairPlayer[c]) {
            failed = c;
            return START_EMPTY_CHAIR;
        }
    }
    // An empty chair refuses the start before anything changes; the refusals further down come
    // after the game number and the start settings have been stored.
    nGameNumber += 1;
    GameStartTick = Now();
    nBaseScore = GetBaseScore(p11);
    bAllBit2 = AllHaveBit2(ChairAttributes, nChairCount);
    bSilverGame = AllHaveBit4(ChairAttributes, nChairCount);
    bAllBit4000 = AllHaveBit4000(ChairAttributes, nChairCount);
    nStartRateArg = p1;
    nMinSilver = p2;
    nFeeUnit = p3;
    nLossCap = p4;
    nLossFeePercent = p5;
    nWinCap = p6;
    nFeeMode = p7;
    nFeeAmount = p8;
    nRateCap = p9;
    nPlayTimeCap = p10;
    nMinScore = p12;
    nMaxScore = p13;

    // The silver check applies only when every chair has the silver attribute and the rule flag
    // does not switch it off. Otherwise nSilverRate keeps its earlier value.
    if (bSilverGame && !(dwRuleFlags & RULE_NO_SILVER_START)) {
        nSilverRate = GetSilverRate(p1);
        for (int c = 0; c < nChairCount; ++c) {
            if (ChairPlayer[c]->nSilver < p2) {
                failed = c;
                return START_LOW_SILVER;
            }
        }
    }
    for (int c = 0; c < nChairCount; ++c) {
        // Both limits are inclusive: a score equal to p12 or p13 is accepted.
        if (ChairPlayer[c]->nScore < p12) {
            failed = c;
            return START_LOW_SCORE;
        }
        if (ChairPlayer[c]->nScore > p13) {
            failed = c;
            return START_HIGH_SCORE;
        }
    }
    for (int c = 0; c < nChairCount; ++c) {
        // The game about to start is counted before the comparison, so a limit of 3 admits the
        // third game and refuses the fourth.
        ChairPlayer[c]->nGamesPlayed += 1;
        if (ChairPlayer[c]->nGamesPlayed > p14) {
            failed = c;
            return START_PLAYER_GAMES;
        }
    }
    // This limit concerns the whole table, so no failed chair is reported.
    if (nGameNumber > p15) {
        return START_TABLE_GAMES;
    }

    RollTableDice();
    // SetupGame comes before the turn is given, so a banker it chooses is the one who gets the
    // turn. InitRoundCount relies on the game number raised above.
    SetupGame();
    PrepareGame();
    EnterRunningState();
    GiveTurnToBanker();
    AssignTeams();
    InitRoundCount();
    // An id set during the steps above is kept; ResetGameRule empties it, so the next game gets
    // its own.
    if (GameId[0] == '\0') {
        MakeRandomHexId(GameId);
    }
    return START_OK;
}

int CGameRule::EndGame(GameResultInfo* result, int context)
{
    // The banker and end flags are stored before the reset, which leaves both alone when called
    // with 0. The result may be null as far as this level reads it.
    nBanker = GetNextBanker(result);
    Reserved34();
    UpdateRoundCount(result);
    if (result) {
        nLastEndFlags = result->nEndFlags;
    }
    Reset(0);
    return 1;
}

int CGameRule::CheckMatchEnd(GameResultInfo*, int)
{
    return 0;
}

int CGameRule::CanContinue()
{
    return (dwTableFlags & TABLE_RUNNING) ? 0 : 1;
}

BOOL CGameRule::IsMatchOver(int, int rounds)
{
    if (dwTableFlags & TABLE_RUNNING) {
        return TRUE;
    }
    return rounds != 0 && nRoundCount <= rounds;
}

int CGameRule::InitRoundCount()
{
    // Only the first game sets the count; later games carry it on.
    if (nGameNumber == 1) {
        nRoundCount = 1;
    }
    return nRoundCount;
}

int CGameRule::UpdateRoundCount(GameResultInfo*)
{
    return nRoundCount;
}

int CGameRule::GetFirstBanker()
{
    return nBanker;
}

int CGameRule::GetNextBanker(GameResultInfo*)
{
    return nBanker;
}

int CGameRule::GetResultGameOver(GameResultInfo* result)
{
    return result ? result->nGameOver : 0;
}

int CGameRule::GetResultFlags(GameResultInfo* result)
{
    return result ? result->nEndFlags : 0;
}

// ---- teams ----

int CGameRule::CountTeams()
{
    // Collects the different team numbers seen so far: teams 0, 1, 0, 1 give 2. Chairs without a
    // team are skipped.
    int seen[MAX_CHAIRS];
    int distinct = 0;
    for (int c = 0; c < nChairCount; ++c) {
        if (Teams[c] == -1) {
            continue;
        }
        bool known = false;
        for (int i = 0; i < distinct; ++i) {
            known = known || seen[i] == Teams[c];
        }
        if (!known) {
            seen[distinct++] = Teams[c];
        }
    }
    return distinct;
}

int CGameRule::CountTeamChairs(int team)
{
    // Rejecting -1 here keeps chairs without a team from being counted as a team of their own.
    if (team < 0 || team >= MAX_CHAIRS) {
        return 0;
    }
    int count = 0;
    for (int c = 0; c < nChairCount; ++c) {
        count += Teams[c] == team;
    }
    return count;
}

int CGameRule::CountOtherChairs(int team)
{
    int count = 0;
    for (int c = 0; c < nChairCount; ++c) {
        count += Teams[c] != team && Teams[c] != -1;
    }
    return count;
}

// The first chair after chair (playing order, not chair itself) whose team
// is (inTeam) or is not (!inTeam) the given one; -1 when none.
static int NextChairByTeam(CGameRule& rule, int chair, int team, bool inTeam)
{
    if (!rule.IsValidChair(chair)) {
        return -1;
    }
    int c = chair;
    // One step fewer than there are chairs visits every other chair once and stops before coming
    // back to the start. A chair without a team counts as not in the given one.
    for (int i = 1; i < rule.nChairCount; ++i) {
        c = rule.GetNextChair(c);
        if ((rule.Teams[c] == team) == inTeam) {
            return c;
        }
    }
    return -1;
}

int CGameRule::NextChairInTeam(int chair, int team)
{
    return NextChairByTeam(*this, chair, team, true);
}

int CGameRule::NextChairNotInTeam(int chair, int team)
{
    return NextChairByTeam(*this, chair, team, false);
}

int CGameRule::AssignTeams()
{
    for (int c = 0; c < nChairCount; ++c) {
        Teams[c] = c;
    }
    return nChairCount;
}

int CGameRule::Reserved34()
{
    return 0;
}

BOOL CGameRule::IsSameTeam(int a, int b)
{
    return a == b;
}

int CGameRule::GetPairSign(int a, int b, int x)
{
    if (a == b) {
        return -x;
    }
    return IsSameTeam(a, b) ? 0 : 1;
}

int CGameRule::Negate(int x)
{
    return -x;
}

// ---- turn and clock ----

int CGameRule::GetCurrentChair()
{
    return nCurrentChair;
}

int CGameRule::SetCurrentChair(int chair)
{
    // -1 is accepted and means that nobody has the turn.
    if (chair != -1 && !ValidChair(chair)) {
        return -1;
    }
    // Giving the turn to the chair that already has it does not restart its clock.
    if (chair == nCurrentChair) {
        return chair;
    }
    DWORD now = Now();
    if (ValidChair(nCurrentChair) && dwAccountTick != 0) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is
        // 10 ms.
        ChairTimeUsed[nCurrentChair] += static_cast<int>(now - dwAccountTick);
    }
    nCurrentChair = chair;
    dwTurnTick = dwAccountTick = now;
    return chair;
}

void CGameRule::RestartTurnClock()
{
    // Only the timeout starts anew. dwAccountTick stays, so the whole time is still charged to the
    // chair when the turn passes on.
    dwTurnTick = Now();
}

int CGameRule::GetNextChair(int chair)
{
    if (!ValidChair(chair)) {
        return -1;
    }
    // Play runs towards lower chair numbers: of four chairs, 2 is followed by 1 and 0 by 3. Adding
    // the count first keeps the dividend from going negative.
    return (chair + nChairCount - 1) % nChairCount;
}

int CGameRule::GetPrevChair(int chair)
{
    if (!ValidChair(chair)) {
        return -1;
    }
    return (chair + 1) % nChairCount;
}

int CGameRule::GiveTurnToBanker()
{
    SetCurrentChair(nBanker);
    // SetCurrentChair refuses an invalid banker, so this returns the chair that really has the
    // turn.
    return GetCurrentChair();
}

static DWORD SecondsToMs(int seconds)
{
    // Zero and negative limits become 0 ms, so that converting to unsigned cannot turn them into
    // huge ones.
    return seconds <= 0 ? 0u : static_cast<DWORD>(seconds) * 1000u;
}

int CGameRule::FindTimedOutChair(int defaultChair, int seconds)
{
    DWORD limit = SecondsToMs(seconds);
    DWORD now = Now();
    if (dwTableFlags & TABLE_RUNNING) {
        // The chair on turn is named only when the caller's default is another chair and the limit
        // is exceeded; at 30 seconds, exactly 30000 ms is still in time.
        if (defaultChair != nCurrentChair && now - dwTurnTick > limit) {
            return nCurrentChair;
        }
        return defaultChair;
    }
    // Outside a game the time runs from the last change of the phase bits, and the first chair not
    // yet ready is named. If all are ready the answer is 0.
    if (now - dwTableFlagsTick > limit) {
        for (int c = 0; c < nChairCount; ++c) {
            if (!(ChairStatus[c] & CHAIR_READY)) {
                return c;
            }
        }
        return 0;
    }
    return defaultChair;
}

BOOL CGameRule::IsChairRecent(int chair, int seconds)
{
    // Holds only before the table's first game, and only while Reserved[2] is set.
    if ((dwTableFlags & TABLE_RUNNING) || nGameNumber != 0 || Reserved[2] == 0) {
        return FALSE;
    }
    if (!ValidChair(chair) || ChairTicks[chair] == 0) {
        return FALSE;
    }
    return Now() - ChairTicks[chair] < SecondsToMs(seconds);
}

BOOL CGameRule::IsWithinStartGrace(int seconds)
{
    // A grace of 0 seconds switches the test off.
    return seconds != 0 && Now() - GameStartTick < SecondsToMs(seconds);
}

// ---- phase bits ----

DWORD CGameRule::SetTableFlags(DWORD bits)
{
    dwTableFlags |= bits;
    // The tick is renewed even when no bit changes. TouchTableState relies on this by setting no
    // bits, which restarts the wait that FindTimedOutChair measures.
    dwTableFlagsTick = Now();
    return dwTableFlags;
}

DWORD CGameRule::ClearTableFlags(DWORD bits)
{
    dwTableFlags &= ~bits;
    dwTableFlagsTick = Now();
    return dwTableFlags;
}

void CGameRule::SetTableState(DWORD value)
{
    // Replaces all bits at once, so TABLE_RUNNING is lost unless value contains it.
    dwTableFlags = value;
    dwTableFlagsTick = Now();
}

DWORD CGameRule::EnterRunningState()
{
    return SetTableFlags(TABLE_RUNNING);
}

DWORD CGameRule::TouchTableState()
{
    return SetTableFlags(0);
}

DWORD CGameRule::SetHoldFlag()
{
    return SetTableFlags(TABLE_HOLD);
}

DWORD CGameRule::ClearHoldFlag()
{
    return ClearTableFlags(TABLE_HOLD);
}

int CGameRule::Reserved57()
{
    return 1;
}
int CGameRule::Reserved58()
{
    return 1;
}
int CGameRule::Reserved97()
{
    return 1;
}

int CGameRule::CountChairAction(int chair)
{
    // With a maximum of 3, three calls succeed and the fourth returns 0; the next reset clears the
    // counters.
    if (!ValidChair(chair) || ChairActionCount[chair] >= nMaxChairCounter) {
        return 0;
    }
    ChairActionCount[chair] += 1;
    return 1;
}

void CGameRule::SetEndCode(int, int flag)
{
    // The code stays until ResetGameRule sets it back to 0.
    nGameOverCode = flag ? 8 : 4;
}

void CGameRule::SetEndCodeTwo()
{
    nGameOverCode = 2;
}
