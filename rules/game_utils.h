// Shared helpers of the table levels: random numbers, dice and shuffling,
// the millisecond clock, the score ladder, titles, bit tests over per-chair
// arrays and small operations on int arrays, card lists and count tables.
#pragma once

#include "yat_types.h"

#include <cstdint>
#include <map>
#include <random>
#include <vector>

// ---- random numbers ----

// One generator per table, seeded once (from the system's random source, or
// from a given seed in tests). Draws are 31-bit values; the callers map them
// with "% n". The algorithm is fixed, so one seed gives the same draws on
// every build.
class CRuleRandom {
public:
    CRuleRandom();  // seeded from a real random source
    explicit CRuleRandom(uint32_t seed);
    virtual ~CRuleRandom() {}
    void Seed(uint32_t seed);
    void SeedRandomly();
    virtual uint32_t Next();  // 0 .. 0x7fffffff

private:
    std::mt19937 m_engine;
};

// 0 .. n-1 (0 when n <= 0).
int RandomInt(CRuleRandom& rng, int n);
// Two dice 1..6; 1. The salt is kept for the callers' sake: the generator is
// seeded once, so it changes nothing.
int RollDice(CRuleRandom& rng, int* out1, int* out2, int salt);
// A uniform permutation of 0..n-1 appended to array; 1. Draws % n and draws
// again when the value was drawn before; after n draws in vain it picks one of
// the values left, so it ends for any generator.
int RandomPermutation(CRuleRandom& rng, std::vector<int>& array, int n, int salt);

// ---- time ----

// A millisecond tick source; context is the caller's.
typedef DWORD (*RuleClockFn)(void* context);
// The system's millisecond tick count.
DWORD RuleSystemTick(void* context = nullptr);

// secs = (now - startTick) / 1000 (0 when above cap), mins = secs / 60; 1.
// With startTick 0: both 0 and the result 0.
int GetElapsedTime(DWORD now, DWORD startTick, int* secs, int* mins, int cap);

// ---- score ladder ----

enum { SCORE_LADDER_SIZE = 20 };
extern const int ScoreLadder[SCORE_LADDER_SIZE];
extern const int BaseScoreTable[SCORE_LADDER_SIZE];

int GetLevelByScore(int score, int factor);
int GetBaseScoreByMin(const int* values, int ignored, int n, int factor);
int GetSilverFactorByMin(const int* values, int a, int n);

// ---- titles ----

struct TitleEntry {
    int nKey;
    char szText[32];
};
static_assert(sizeof(TitleEntry) == 36, "title entry is 36 bytes");
typedef std::map<int, TitleEntry> CTitleMap;

// Adds or replaces a title; the text is cut to 31 characters.
void SetTitle(CTitleMap& map, int key, const char* text);
// Copies the title of key into out (32 bytes), or an empty text; returns out.
char* LookupTitle(const CTitleMap& map, int key, char* out);

// ---- bits over per-chair arrays ----

int AllHaveBits(const int* values, int n, int bits);
int AnyHasBits(const int* values, int n, int bits);
int AllHaveBit2(const int* values, int n);
int AllHaveBit4(const int* values, int n);
int AllHaveBit4000(const int* values, int n);

// ---- int arrays and card lists ----

int FillMinusOne(int* values, int n);
int CountValid(const int* values, int n);
int FirstValid(const int* values, int n);
int FirstNonZeroIndex(const int* values, int n);
int SumInts(const int* values, int n);
int AllDistinct(const int* values, int n);
int ListContains(const int* values, int n, int v);

// ---- count tables (indexed from 1) ----

int ContainsCounts(const int* a, const int* b, int n);
int SubtractCounts(int* a, const int* b, int n);
int AddCounts(int* a, const int* b, int n);
int MoveCounts(int* a, int* b, int count, int k, int n);

// ---- deal list ----

// One physical card of the deal list, in deck order.
struct DealItem {
    int nCard;
    int nSuit;
    int nRank;
    int nState;
    int nOwner;
    int nAux;
    int nReserved;
};
static_assert(sizeof(DealItem) == 28, "deal item is seven ints");
typedef std::vector<DealItem> CDealList;

int CopyDealList(CDealList& dst, const CDealList& src);
