// Placeholder bodies of the operations whose rules are written in the play,
// follow, call, trick, end-of-hand and record modules. Each returns its
// failure value until its real body replaces it; delete an entry here when
// the operation is implemented in its own file.
#include "rule_table.h"

// ---- records (records.cpp) ----
int CGameRule::GetStateSize() { return 0; }
// The record buffer is not written here, so a caller has to test the return value before it reads
// any field from the buffer.
int CGameRule::FillState(void*, int, int, int) { return 0; }
// A size of 0 goes with a fill call that returns 0: together they tell the caller that this level
// of the class tree has no such record to send.
int CGameRule::GetTableDataSize() { return 0; }
int CGameRule::FillTableData(void*, int, int, int) { return 0; }
int CGameRule::GetGameStartSize() { return 0; }
int CGameRule::FillGameStart(void*, int, int, int) { return 0; }
int CGameRule::GetResultSize() { return 0; }
// The result record keeps whatever the caller had in it, so a caller that does not clear it first
// would read old scores after this 0.
int CGameRule::FillResult(GameResultInfo*, int, int) { return 0; }
int CTrumpGameRule::GetStateSize() { return 0; }
int CTrumpGameRule::FillState(void*, int, int, int) { return 0; }
int CTrumpGameRule::GetResultSize() { return 0; }
int CTrumpGameRule::FillResult(GameResultInfo*, int, int) { return 0; }
int CRuleTable::GetTableDataSize() { return 0; }
int CRuleTable::FillTableData(void*, int, int, int) { return 0; }
int CRuleTable::GetGameStartSize() { return 0; }
int CRuleTable::FillGameStart(void*, int, int, int) { return 0; }
int CRuleTable::GetResultSize() { return 0; }
int CRuleTable::FillResult(GameResultInfo*, int, int) { return 0; }

// ---- end of hand, levels, next banker (hand_end.cpp) ----
int CGameRule::CheckRoundEnd(GameResultInfo*) { return 0; }
// CGameRule::FillResult passes result->LevelUnits as the last argument. Nothing is stored through
// it here, so the array keeps its earlier content.
int CGameRule::CalcLevelUnits(GameResultInfo*, int, int, int*) { return 0; }
// FALSE ends up as nBankerKept = 0 in the result record.
BOOL CGameRule::IsBankerKept(GameResultInfo*) { return FALSE; }
// The two output arrays are the score and silver changes of the result. They are left alone, so
// the later capping and fee steps work on what was already there.
int CGameRule::CalcScores(GameResultInfo*, int, int*, int*) { return 0; }
// The return value is ORed into nEndFlags together with that of CheckMatchEnd, so 0 means that no
// end flag is added.
int CTrumpGameRule::CheckRoundEnd(GameResultInfo*) { return 0; }
int CTrumpGameRule::CalcLevelUnits(GameResultInfo*, int, int, int*) { return 0; }
BOOL CTrumpGameRule::IsBankerKept(GameResultInfo*) { return FALSE; }
// CRuleTable::FillResult counts the bottom only when this is true. With FALSE the multiplier, the
// bottom points and the red fives of the bottom are all skipped.
BOOL CTrumpGameRule::DefendersWonLastTrick() { return FALSE; }
// The value is stored as nNextBanker, where 0 reads as chair 0 because chairs are numbered from 0.
int CTrumpGameRule::ChooseNextBanker(GameResultInfo*, int, int) { return 0; }
// The bottom points are multiplied by this value, so 0 makes the bottom worth nothing: 0 * 20 adds
// 0 to the defenders' points.
int CTrumpGameRule::GetBottomMultiplier() { return 0; }
// The two output pointers are not written. CRuleTable::FillResult sets both of its variables to 0
// before the call, so it goes on with defined values.
int CTrumpGameRule::ApplyLevelChange(GameResultInfo*, int, int*, int*) { return 0; }
int CTrumpGameRule::GetLevelSteps(GameResultInfo*, int, int*) { return 0; }
int CTrumpGameRule::RaiseLevel(int, int, int*) { return 0; }
BOOL CTrumpGameRule::IsMustPlayLevel(int) { return FALSE; }
int CTrumpGameRule::AdjustLevel(int, int) { return 0; }
// This is the starting sum for nDefenderPoints, to which the bottom may be added afterwards.
int CTrumpGameRule::GetDefenderPoints() { return 0; }
int CRuleTable::CheckRoundEnd(GameResultInfo*) { return 0; }
int CRuleTable::CalcLevelUnits(GameResultInfo*, int, int, int*) { return 0; }
int CRuleTable::CalcScores(GameResultInfo*, int, int*, int*) { return 0; }
int CRuleTable::GetBottomMultiplier() { return 0; }
int CRuleTable::ApplyLevelChange(GameResultInfo*, int, int*, int*) { return 0; }
int CRuleTable::GetLevelSteps(GameResultInfo*, int, int*) { return 0; }
int CRuleTable::RaiseLevel(int, int, int*) { return 0; }
BOOL CRuleTable::IsMustPlayLevel(int) { return FALSE; }
// Two counts come back: hearts as the return value and diamonds through the pointer. The pointer
// is not written here, so the caller must set its variable to 0 first, as FillResult does.
int CRuleTable::CountRedFives(const int*, int*) { return 0; }
int CRuleTable::LowerLevel(int, int) { return 0; }
void CRuleTable::RedFiveLevelSteps(int*) {}
// The caller hands in four zeros and multiplies each by the base score, so an empty body gives a
// bonus of 0 for each chair.
void CRuleTable::RedFiveScore(int*) {}

// ---- trump calls and the bottom (trump_calls.cpp) ----
int CTrumpGameRule::GetInitialTrumpSuit() { return 0; }
int CTrumpGameRule::GetInitialLevel() { return 0; }
int CTrumpGameRule::InitLevels() { return 0; }
int CTrumpGameRule::GetNewTrumpSuit() { return 0; }
int CTrumpGameRule::GetNextBankerLevel(GameResultInfo*) { return 0; }
DWORD CTrumpGameRule::EnterBuryPhase() { return 0; }
DWORD CTrumpGameRule::EnterPlayPhase() { return 0; }
int CTrumpGameRule::GiveTurnToBanker2() { return -1; }
int CTrumpGameRule::GiveTurnToBanker3() { return -1; }
int CTrumpGameRule::GetBottomPoints(const int*) { return 0; }
int CTrumpGameRule::CallTrump(const void*) { return 0; }
int CTrumpGameRule::DecideTrump() { return 0; }
// The failure value is -1 and not 0, because 0 is the number of a real chair.
int CTrumpGameRule::GetCallBanker() { return -1; }
int CTrumpGameRule::BuryAndStartPlay(const void*) { return 0; }
int CTrumpGameRule::GiveBottomToBanker() { return 0; }
int CTrumpGameRule::BuryBottom(const void*) { return 0; }
int CRuleTable::GetInitialTrumpSuit() { return 0; }
int CRuleTable::GetNewTrumpSuit() { return 0; }
int CRuleTable::DecideTrump() { return 0; }

// ---- tricks, points, automatic play (trump_tricks.cpp) ----
int CCardGameRule::MakeAutoPlay(void*) { return 0; }
BOOL CCardGameRule::IsLeadTurn() { return FALSE; }
DWORD CCardGameRule::NextTurnState() { return 0; }
// A caller that uses the returned chair as an array index must test for -1 first.
int CCardGameRule::NextPlayer() { return -1; }
int CCardGameRule::RecordPlay(int, const int*, int) { return 0; }
int CCardGameRule::AddTrickPoints(int, const int*, int) { return 0; }
int CCardGameRule::CheckGameOver(int, int, int) { return 0; }
int CTrumpGameRule::MakeAutoPlay(void*) { return 0; }
// The state is a DWORD, so failure here is 0, with no bit set, and not the -1 that NextPlayer
// uses.
DWORD CTrumpGameRule::NextTurnState() { return 0; }
int CTrumpGameRule::NextPlayer() { return -1; }
int CTrumpGameRule::RecordPlay(int, const int*, int) { return 0; }
int CTrumpGameRule::AddTrickPoints(int, const int*, int) { return 0; }
int CTrumpGameRule::CheckGameOver(int, int, int) { return 0; }
// The output list stays untouched, and the count of 0 tells the caller to read no entry of it.
int CTrumpGameRule::GetPlayedCardsOf(int, int*) { return 0; }
int CTrumpGameRule::GetTrickWinner() { return 0; }
int CTrumpGameRule::CompareThrowFollow(int, const int*, int, const int*, int, int*, int*, int, int) { return 0; }
int CRuleTable::RecordPlay(int, const int*, int) { return 0; }
int CRuleTable::CheckGameOver(int, int, int) { return 0; }

// ---- play classification, tuples, tractors, throws (trump_play.cpp) ----
int CCardGameRule::CheckPlay(int, const int*, int, int, int*) { return 0; }
int CTrumpGameRule::CheckPlay(int, const int*, int, int, int*) { return 0; }
int CTrumpGameRule::GetLeadType(const int*, int, int, int) { return 0; }
int CTrumpGameRule::GetPlayType(const int*, int, int, int) { return 0; }
int CTrumpGameRule::TractorTypeOf(int) { return 0; }
int CTrumpGameRule::TupleTypeOf(int) { return 0; }
// The yes-or-no tests of this group fail towards FALSE, so a card list is turned down and not
// accepted by mistake.
BOOL CTrumpGameRule::IsTuple(const int*, int) { return FALSE; }
BOOL CTrumpGameRule::IsTractor(const int*, int, int, int, int) { return FALSE; }
BOOL CTrumpGameRule::IsRunOfTuples(const int*, int, int, int, int) { return FALSE; }
BOOL CTrumpGameRule::CheckLeadComponents(const int*, int, const CardCounts*, int, int*, int, int) { return FALSE; }
BOOL CTrumpGameRule::CheckThrow(const int*, int, const CardCounts*, int, int*, int, int) { return FALSE; }
// The output arrays are written only by a body that finds something. After FALSE their content has
// no meaning for the caller.
BOOL CTrumpGameRule::FindTractorWrapped(int, int, int*, int, int*, int, int*, int, int) { return FALSE; }
BOOL CTrumpGameRule::FindTractor(int, int, int*, int, int*, int, int*, int, int) { return FALSE; }
BOOL CTrumpGameRule::FindTuple(int, int*, int, int*, int, int, int) { return FALSE; }
BOOL CRuleTable::IsThrowSafe(const int*, const int*, int, int, int) { return FALSE; }

// ---- follows, hints, effective suits, points, components (trump_follow.cpp) ----
int CCardGameRule::GetTrickPoints(int, const int*, int) { return 0; }
int CCardGameRule::GetCardPoints(int) { return 0; }
int CTrumpGameRule::GetCardPoints(int) { return 0; }
BOOL CTrumpGameRule::CheckFollow(const int*, int, const int*, int, int, int, const int*, int, int) { return FALSE; }
int CTrumpGameRule::SelectFollowCards(const int*, int, int*, int, int, const int*, int, int) { return 0; }
int CTrumpGameRule::CountSuitInCounts(const int*, int, int, int) { return 0; }
int CTrumpGameRule::CountSuitInList(const int*, int, int, int, int) { return 0; }
// Suit 0 is a real suit whose card block starts at code 0, so a missing suit has to be reported as
// -1.
int CTrumpGameRule::GetFaceSuit(int, int, int) { return -1; }
int CTrumpGameRule::GetPlaySuit(int, int, int) { return -1; }
int CTrumpGameRule::GetCountsSuit(const int*, int, int) { return -1; }
int CTrumpGameRule::CountSuitsInList(const int*, int, int, int) { return 0; }
BOOL CTrumpGameRule::CheckFollowPatternCounts(const int*, int, const int*, int*, int, int, int) { return FALSE; }
BOOL CTrumpGameRule::CheckFollowPattern(const int*, int, int, const int*, int*, int, int, int) { return FALSE; }
// No set is filled and 0 is returned, so a caller must not walk the ComponentSet after this
// result.
int CTrumpGameRule::SplitComponents(const int*, int, ComponentSet*, int, int) { return 0; }
// An empty body matches SplitComponents above, which stores nothing in the set that would have to
// be released.
void CTrumpGameRule::FreeComponents(ComponentSet*) {}
BOOL CTrumpGameRule::HasComponent(const ComponentSet*, int, int) { return FALSE; }
int CTrumpGameRule::TakeComponent(ComponentSet*, int, int, int*, int, int) { return 0; }
int CTrumpGameRule::TakeMatchingComponent(ComponentSet*, int, int, const int*, int, int) { return 0; }
int CTrumpGameRule::RemoveComponent(ComponentSet*, int, int, int, int, int*, int, int, int) { return 0; }
// For an untouched set 0 is the count that makes a loop over its cards run no times.
int CTrumpGameRule::CountComponentCards(const ComponentSet*) { return 0; }
int CTrumpGameRule::SumComponents(const ComponentSet*, int*) { return 0; }
int CTrumpGameRule::CountBigComponents(const ComponentSet*, int) { return 0; }
BOOL CTrumpGameRule::ComponentContains(const ComponentSet*, const int*) { return FALSE; }
int CTrumpGameRule::RemoveComponentCards(ComponentSet*, const int*, int, int, int) { return 0; }
// As with the suit functions of CTrumpGameRule, -1 keeps failure apart from suit 0.
int CRuleTable::GetListSuit(const int*, int, int, int) { return -1; }
int CRuleTable::CountFaceInList(const int*, int, int) { return 0; }
