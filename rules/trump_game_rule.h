// CTrumpGameRule: the trump-calling trick level of the rules object - trump
// calls and the bottom, the current trick, levels, card order and adjacency,
// play classification, follow checks and hints, component sets.
//
// Where the operations live:
//   trump_game_rule.cpp  trump order, comparisons, adjacency, highest and
//                        lowest faces, CompareSuits, IsTrump, IsTrumpGroup,
//                        reset, start and end of a game, running state,
//                        match end, time-outs
//   trump_play.cpp       classification, tuples, tractors, throws, CheckPlay
//   trump_follow.cpp     follow checks, hints, effective suits, points,
//                        component sets
//   trump_calls.cpp      calls, trump, bottom, the start levels of a game
//   trump_tricks.cpp     tricks, winners, turns, points, auto play
//   hand_end.cpp         end of hand, levels, next banker, units
//   records.cpp          the state record and the result
#pragma once

#include "card_game_rule.h"

#include <vector>

// A chair's latest accepted trump call (32 bytes).
struct CallRecord {
    int nCard;
    int nSuit;
    int nRank;
    int nCount;
    int nValue;
    int Reserved[3];
};
// Eight four-byte ints make up the 32 bytes, so a new field has to take the place of one of the
// Reserved ints; otherwise this assertion stops the build.
static_assert(sizeof(CallRecord) == 32, "call record is 32 bytes");

// A count table held by value, for lists of components.
struct CountsBlock {
    // A plain array cannot be an element of std::vector, so this struct wraps one; copying the
    // block copies the whole table.
    int c[FACE_TABLE_SIZE];
};

// The shapes of a set of cards of one effective suit: list 0 single cards,
// list 1 tuples, list g (2..15) tractors of g groups.
struct ComponentSet {
    // The index carries the number of groups but not the cards per face, which is why the
    // component functions take both g and k. A run of three pairs and a run of three triples both
    // belong in list 3.
    std::vector<CountsBlock> Lists[16];
};

// In the classification and comparison methods t is the trump suit and l the level: CheckPlay
// passes nTrumpSuit and nLevel for them. Since the shape tests take both as arguments, they can be
// asked about a trump or level other than the current one.
class CTrumpGameRule : public CCardGameRule {
public:
    CTrumpGameRule(int nTableId, int nDepositBase, int nDepositFactor, int nChairCount, DWORD dwRuleFlags, int nOption6,
                   int nMaxChairCounter, int nCardCount, int nDeckCount, int nMaxHandCards, int nBottomCards,
                   int nFaceSlots, int nFaceStride, int nParam14, const int* pTractorLengths, int nMoveSeconds,
                   int nStartValue84, int nStartValue88, int nBidEndValue, int nBidMin, int nBidDefault,
                   int nCallTrumpSeconds, int nStartValue80, int nPointsPerLevel, int nDefenderWinPoints,
                   int nLowestLevel, int nHighestLevel);

    // ---- overrides ----
    ~CTrumpGameRule() override;
    void Reset(int full) override;
    int StartGame(int* failedChair, int p1StartRateArg, int p2MinSilver, int p3FeeUnit, int p4LossCap,
                  int p5LossFeePercent, int p6WinCap, int p7FeeMode, int p8FeeAmount, int p9RateCap, int p10PlayTimeCap,
                  int p11BaseScore, int p12MinScore, int p13MaxScore, int p14MaxPlayerGames,
                  int p15MaxTableGames) override;
    int EndGame(GameResultInfo* result, int context) override;
    int GetStateSize() override;
    int FillState(void* record, int size, int chair, int noHand) override;
    int GetResultSize() override;
    int FillResult(GameResultInfo* result, int contextA, int contextB) override;
    int CheckMatchEnd(GameResultInfo* result, int ignored) override;
    int CheckRoundEnd(GameResultInfo* result) override;
    int CanContinue() override;
    DWORD EnterRunningState() override;
    int CalcLevelUnits(GameResultInfo* result, int ignoredA, int ignoredB, int* units) override;
    BOOL IsBankerKept(GameResultInfo* result) override;
    BOOL IsMatchOver(int ignored, int rounds) override;
    int FindTimedOutChair(int defaultChair, int seconds) override;
    int MakeAutoPlay(void* request) override;
    int GetCardCode(int suit, int rank) override;
    DWORD NextTurnState() override;
    int NextPlayer() override;
    int RecordPlay(int chair, const int* cards, int type) override;
    int AddTrickPoints(int ignored, const int* cards, int ignored2) override;
    int GetCardPoints(int card) override;
    int CheckGameOver(int ignoredA, int ignoredB, int ignoredC) override;
    // Returns 1 when the play is accepted, with a copy of it in out; 0 when it is refused, with
    // out all NO_CARD; and -1 when a throw fails its check, with out as the mode 1 call of
    // CheckThrow left it. The out list needs PLAY_LIST_LEN entries and must not be the same array
    // as play.
    int CheckPlay(int chair, const int* play, int count, int ignored, int* out) override;

    // ---- slot order: hand end, calls, bottom ----
    virtual BOOL DefendersWonLastTrick();
    // Declaration order matters among these virtuals, as the headings say: adding, removing or
    // moving one shifts the slots of those after it, for derived classes and callers alike.
    virtual int ChooseNextBanker(GameResultInfo* result, int ignored, int defendersWon);
    virtual int GetBottomMultiplier();
    virtual int ApplyLevelChange(GameResultInfo* result, int ignored, int* won, int* wraps);
    virtual int GetLevelSteps(GameResultInfo* result, int ignored, int* won);
    virtual int RaiseLevel(int chair, int steps, int* wraps);
    virtual BOOL IsMustPlayLevel(int level);
    virtual int AdjustLevel(int oldLevel, int newLevel);
    virtual int GetPlayedCardsOf(int chair, int* out);
    virtual int GetInitialTrumpSuit();
    virtual int GetInitialLevel();
    virtual int InitLevels();
    virtual int GetNewTrumpSuit();
    virtual int GetNextBankerLevel(GameResultInfo* result);
    virtual DWORD EnterBuryPhase();
    virtual DWORD EnterPlayPhase();
    virtual int GiveTurnToBanker2();
    virtual int GiveTurnToBanker3();
    virtual int GetBottomPoints(const int* list);
    virtual int GetTrickWinner();
    virtual int GetDefenderPoints();
    virtual int CallTrump(const void* request);
    virtual int DecideTrump();
    virtual int CompareSuits(int a, int b);  // implemented here
    virtual int GetCallBanker();
    virtual int BuryAndStartPlay(const void* request);
    virtual int GiveBottomToBanker();
    virtual int BuryBottom(const void* request);

    // ---- slot order: classification and follows ----
    virtual int GetLeadType(const int* list, int n, int t, int l);
    // Looks at shape alone. A set that is neither a tuple nor a tractor comes back as PLAY_THROW,
    // even when it mixes suits or throws are switched off; GetLeadType adds those two conditions.
    virtual int GetPlayType(const int* list, int n, int t, int l);
    // Here and in TupleTypeOf, k is the number of equal cards per face, not the number of groups.
    // Widths other than 2 and 3 have no play type and give PLAY_INVALID.
    virtual int TractorTypeOf(int k);
    virtual int TupleTypeOf(int k);
    virtual BOOL IsTuple(const int* counts, int k);
    // Asks whether the whole set is one tractor of at least the given number of groups; one card
    // outside the run makes it fail. To look for a tractor inside a larger set, use
    // FindTractorWrapped.
    virtual BOOL IsTractor(const int* counts, int groups, int k, int t, int l);
    virtual BOOL IsRunOfTuples(const int* counts, int groups, int k, int t, int l);
    // CheckPlay calls this before the cards leave the hand, so hand still contains the cards of
    // play.
    virtual BOOL CheckFollow(const int* hand, int n, const int* play, int playCount, int ledSuit, int leadCount,
                             const int* leadList, int t, int l);
    virtual int SelectFollowCards(const int* hand, int n, int* out, int ledSuit, int wanted, const int* leadList, int t,
                                  int l);
    // Mode 0 asks whether the throw stands and leaves out untouched. Mode 1 fills out with the
    // cards to play instead, so its TRUE does not mean that the throw stands. The hands array
    // needs nChairCount tables, indexed by chair.
    virtual BOOL CheckLeadComponents(const int* throwCounts, int chair, const CardCounts* hands, int mode, int* out,
                                     int t, int l);
    virtual BOOL CheckThrow(const int* list, int chair, const CardCounts* hands, int mode, int* out, int t, int l);
    virtual int CountSuitInCounts(const int* counts, int s, int t, int l);
    virtual int CountSuitInList(const int* list, int n, int s, int t, int l);
    virtual int GetFaceSuit(int face, int t, int l);
    virtual int GetPlaySuit(int card, int t, int l);
    // Callers treat a negative result as "no single effective suit": such a set can be neither a
    // tractor nor a permitted throw.
    virtual int GetCountsSuit(const int* counts, int t, int l);
    virtual int CountSuitsInList(const int* list, int n, int t, int l);
    virtual BOOL IsTrump(int s, int r, int flag, int t, int l);  // implemented here
    virtual BOOL IsTrumpGroup(int s, int r, int t, int l);       // implemented here
    // Tries a run in which the highest rank sits below the lowest one, then falls back to
    // FindTractor. The length argument works in both directions, as it does there, and may be
    // null.
    virtual BOOL FindTractorWrapped(int groups, int k, int* counts, int s, int* out, int take, int* length, int t,
                                    int l);
    // On entry *length is the wanted number of groups, or 0 for no fixed length; a 0 is replaced
    // by the length found. Reusing the variable without setting it back to 0 therefore turns the
    // next search into one for that exact length. With take non-zero the found cards are
    // subtracted from counts.
    virtual BOOL FindTractor(int groups, int k, int* counts, int s, int* out, int take, int* length, int t, int l);
    // Picks the highest face of suit s with at least k cards, so a triple can supply a pair and
    // leave one card behind.
    virtual BOOL FindTuple(int k, int* counts, int s, int* out, int take, int t, int l);
    // A negative result means that the first set is the lower one; the throw check reads it as
    // "beaten". CompareByFirstFace and CompareFaces are read the same way.
    virtual int CompareByHighestFace(const int* counts1, const int* counts2, int t, int l);  // here
    virtual int CompareByFirstFace(const int* counts1, const int* counts2, int t, int l);    // here
    virtual int CompareCardsBySuit(int card1, int card2, int t, int l);                      // here
    // Sorting and adjacency have to agree on d: SortFacesUp passes 1 here, and the run searches
    // pass 1 to AreFacesAdjacent for the neighbours it produced.
    virtual int CompareFaces(int face1, int face2, int c, int d, int t, int l);              // here
    virtual int CompareCardFaces(int card1, int card2, int c, int d, int t, int l);          // here

    // ---- slot order: order, adjacency, comparisons (here unless noted) ----
    virtual int CompareTrumps(int s1, int r1, int s2, int r2, int c, int d, int t, int l);
    virtual int ComparePlainTrumps(int s1, int r1, int s2, int r2, int c, int d, int t, int l);
    virtual int ComparePlainCards(int s1, int r1, int s2, int r2, int c, int t, int l);
    // The arguments are ordered: the run searches pass the lower face first, taken from a list
    // sorted upwards.
    virtual BOOL AreFacesAdjacent(int lower, int higher, int d, int t, int l);
    virtual BOOL AreTrumpsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l);
    virtual BOOL ArePlainTrumpsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l);
    virtual BOOL ArePlainCardsAdjacent(int s1, int r1, int s2, int r2, int d, int t, int l);
    virtual BOOL IsLevelGap(int r1, int r2, int l);
    virtual BOOL IsOffSuitLevelCard(int s, int r, int d, int t, int l);
    // FindTuple takes a result outside 1 to FACE_TABLE_SIZE - 1 as "no face" before using it as an
    // index. CheckLeadComponents does the same with GetLowestFace.
    virtual int GetHighestFace(const int* counts, int d, int t, int l);
    virtual int GetTopPlainTrumpFace(int d, int t, int l);
    virtual int GetNextPlainTrumpFace(int face, int d, int t, int l);
    virtual int GetNextPlainFace(int face, int t, int l);
    virtual int GetLowestFace(const int* counts, int d, int t, int l);
    virtual int GetLowestCard(const int* list, int n, int d, int t, int l);
    virtual int ComparePlays(const int* counts1, int type1, const int* counts2, int type2, int t, int l);
    virtual int ComparePlayLists(int n, const int* list1, int type1, const int* list2, int type2, int t, int l);
    virtual int CompareThrowFollow(int n, const int* throwList, int throwType, const int* followList, int followType,
                                   int* component, int* componentType, int t, int l);
    virtual BOOL CheckFollowPatternCounts(const int* leadCounts, int ledSuit, const int* handCounts, int* playCounts,
                                          int hint, int t, int l);
    virtual BOOL CheckFollowPattern(const int* leadList, int n, int ledSuit, const int* handCounts, int* playCounts,
                                    int hint, int t, int l);
    // component sets
    virtual int SplitComponents(const int* counts, int s, ComponentSet* set, int t, int l);
    virtual void FreeComponents(ComponentSet* set);
    virtual BOOL HasComponent(const ComponentSet* set, int g, int k);
    virtual int TakeComponent(ComponentSet* set, int g, int k, int* out, int t, int l);
    virtual int TakeMatchingComponent(ComponentSet* set, int g, int k, const int* counts, int t, int l);
    virtual int RemoveComponent(ComponentSet* set, int index, int k, int entry, int groups, int* out, int s, int t,
                                int l);
    virtual int CountComponentCards(const ComponentSet* set);
    virtual int SumComponents(const ComponentSet* set, int* out);
    virtual int CountBigComponents(const ComponentSet* set, int k);
    virtual BOOL ComponentContains(const ComponentSet* set, const int* counts);
    virtual int RemoveComponentCards(ComponentSet* set, const int* counts, int s, int t, int l);

    // ---- plain helpers ----
    // MakeAutoPlay writes the play record up to its 64 cards (360 bytes);
    // this form refuses (0) a record of fewer bytes.
    enum { AUTO_PLAY_RECORD_SIZE = 104 + 4 * PLAY_LIST_LEN };
    // MakeAutoPlay receives no size and so cannot tell whether its buffer is large enough; a
    // caller that knows the size can pass it here.
    int MakeAutoPlaySized(void* request, int size);
    // Level-only part of Reset.
    void ResetTrumpGameRule(int full);

    // ---- configuration words 22..27 ----
    int nCallTrumpSeconds;
    int nStartValue80;
    int nPointsPerLevel;
    int nDefenderWinPoints;
    // The wrap code also uses these two limits as ranks: suit * FACE_STRIDE + nLowestLevel is the
    // face of the "2" and suit * FACE_STRIDE + nHighestLevel that of the "A". Changing the range
    // of levels thus changes which cards may wrap.
    int nLowestLevel;
    int nHighestLevel;

    // ---- main state ----
    int nTargetLevel;  // 0 none
    int nTrumpSuit;
    int nLevel;
    int Levels[MAX_CHAIRS];
    int nCallAnswers;
    int nLastCaller;  // -1 none
    CallRecord Calls[MAX_CHAIRS];
    int nDecidingCallCount;
    int nWinningPlay;
    // Together with nLedSuit and PlayCards[0] this describes the lead that later plays of the
    // trick are checked against, so all three must be set before the second play arrives.
    int nLeadCount;
    int nLedSuit;
    int PlayChair[MAX_CHAIRS];  // -1 none
    int PlayTypes[MAX_CHAIRS];
    // Row 0 is the lead of the trick, whichever chair led: CheckPlay passes it to CheckFollow
    // without looking up a chair. Do not index the rows by chair.
    int PlayCards[MAX_CHAIRS][PLAY_LIST_LEN];
};
