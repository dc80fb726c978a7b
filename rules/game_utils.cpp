// Shared helpers of the table levels.
#include "game_utils.h"

#include "yat_util.h"

#include <cstring>
#include <vector>

#ifndef _WIN32
#include <chrono>
#endif

// ---- random numbers ----

CRuleRandom::CRuleRandom()
{
    // Without a given seed two tables must not deal alike, so this constructor takes its seed from
    // the system source and the clock.
    SeedRandomly();
}

CRuleRandom::CRuleRandom(uint32_t seed) : m_engine(seed) {}

void CRuleRandom::Seed(uint32_t seed)
{
    m_engine.seed(seed);
}

// Builds a 32-bit seed from four random bytes, then restarts the engine, which drops whatever
// sequence was running.
void CRuleRandom::SeedRandomly()
{
    uint8_t bytes[4] = {0};
    GetRandomBytes(bytes, sizeof bytes);
    // Joining the bytes by shifts gives the same number on little-endian and big-endian machines;
    // the casts come first so that the top byte is not shifted into the sign bit of an int.
    uint32_t seed = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                    (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    // A failed source leaves zeros; mix in the clock so tables still differ.
    seed ^= RuleSystemTick();
    m_engine.seed(seed);
}

// The shift drops one bit of the 32-bit draw, so the result also fits a non-negative int. It is
// virtual, so a derived generator can feed RandomInt, the dice and the shuffle.
uint32_t CRuleRandom::Next()
{
    return static_cast<uint32_t>(m_engine()) >> 1;
}

int RandomInt(CRuleRandom& rng, int n)
{
    // Returning here keeps the modulo below from dividing by zero, and the generator does not
    // advance.
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>(rng.Next() % static_cast<uint32_t>(n));
}

int RollDice(CRuleRandom& rng, int* out1, int* out2, int salt)
{
    // Both dice are drawn even if an output pointer is null, so a roll uses up two draws whatever
    // the caller asks for and the later sequence stays the same.
    int a = RandomInt(rng, 6) + 1;
    int b = RandomInt(rng, 6) + 1;
    if (out1) {
        *out1 = a;
    }
    if (out2) {
        *out2 = b;
    }
    return 1;
}

// Values are appended, so the caller clears array first if it wants just this permutation. An n of
// zero or less appends nothing and still returns 1.
int RandomPermutation(CRuleRandom& rng, std::vector<int>& array, int n, int salt)
{
    if (n <= 0) {
        return 1;
    }
    // left[0 .. remaining-1] holds the values not drawn yet; slot[v] is v's
    // index in it while v is free.
    std::vector<int> left(static_cast<size_t>(n));
    std::vector<int> slot(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) {
        left[static_cast<size_t>(v)] = v;
        slot[static_cast<size_t>(v)] = v;
    }
    for (int remaining = n; remaining > 0; --remaining) {
        // A value already drawn is drawn again, n times at most; then one of
        // the free values is picked. Either way each free value is equally
        // likely, so every order is.
        int v = -1;
        for (int tries = 0; tries < n && v < 0; ++tries) {
            const int drawn = RandomInt(rng, n);
            if (slot[static_cast<size_t>(drawn)] < remaining) {
                v = drawn;
            }
        }
        if (v < 0) {
            v = left[static_cast<size_t>(RandomInt(rng, remaining))];
        }
        // Swaps v with the last free value, so the free ones stay packed in front and slot stays
        // the inverse of left. With n = 3 and a first draw of 1, left turns from 0,1,2 into 0,2,1
        // and slot[1] becomes 2; in the next round 2 < 2 fails, so 1 is refused.
        const int at = slot[static_cast<size_t>(v)];
        const int last = left[static_cast<size_t>(remaining - 1)];
        left[static_cast<size_t>(at)] = last;
        slot[static_cast<size_t>(last)] = at;
        left[static_cast<size_t>(remaining - 1)] = v;
        slot[static_cast<size_t>(v)] = remaining - 1;
        array.push_back(v);
    }
    return 1;
}

// ---- time ----

DWORD RuleSystemTick(void*)
{
#ifdef _WIN32
    return GetTickCount();
#else
    using namespace std::chrono;
    // A steady clock does not jump when the system time is set, so differences between two ticks
    // stay meaningful; the absolute value means nothing by itself.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
#endif
}

int GetElapsedTime(DWORD now, DWORD startTick, int* secs, int* mins, int cap)
{
    int s = 0;
    int m = 0;
    int r = 0;
    // A start tick of 0 stands for "not started", so both outputs and the result become 0.
    if (startTick != 0) {
        // The subtraction is unsigned, so it survives the tick counter running over: from
        // 0xFFFFFC18 to 1000 gives 2000 ms, that is 2 seconds.
        DWORD elapsed = (now - startTick) / 1000;
        s = elapsed > 0x7fffffffu ? 0 : static_cast<int>(elapsed);
        if (s > cap) {
            s = 0;
        }
        // The minutes restate the same span and the seconds are not reduced by them: 125 seconds
        // give secs 125 and mins 2. A span above cap gives 0 for both, yet the result is still 1.
        m = s / 60;
        r = 1;
    }
    if (secs) {
        *secs = s;
    }
    if (mins) {
        *mins = m;
    }
    return r;
}

// ---- score ladder ----

const int ScoreLadder[SCORE_LADDER_SIZE] = {
    0, 10, 30, 60, 100, 200, 400, 640, 920, 1240, 2140, 4640, 7390, 10390, 13640, 20640, 35640, 51640, 68640, 86640,
};

const int BaseScoreTable[SCORE_LADDER_SIZE] = {
    1, 2, 3, 4, 5, 10, 12, 14, 16, 18, 50, 55, 60, 65, 70, 150, 160, 170, 180, 190,
};

// Finds the highest ladder step whose threshold times factor is reached. The ladder must stay
// ascending, since the search runs down from the top and takes the first match. Score 250 with
// factor 2 misses 400 and reaches 200, so the level is 4.
int GetLevelByScore(int score, int factor)
{
    if (score <= 0) {
        return 0;
    }
    for (int k = SCORE_LADDER_SIZE - 1; k >= 0; --k) {
        // The product is formed in 64 bits because the top threshold of 86640 times a large factor
        // would overflow an int.
        if (static_cast<int64_t>(score) >= static_cast<int64_t>(factor) * ScoreLadder[k]) {
            return k;
        }
    }
    return 0;
}

static int SmallestOf(const int* values, int n)
{
    if (!values || n <= 0) {
        return 0;
    }
    int m = values[0];
    for (int i = 1; i < n; ++i) {
        if (values[i] < m) {
            m = values[i];
        }
    }
    return m;
}

// The poorest entry sets the base score for everyone: a smallest value of 250 with factor 2 is
// level 4, hence base score 5. An empty list counts as 0 and gives the first entry, 1.
int GetBaseScoreByMin(const int* values, int ignored, int n, int factor)
{
    return BaseScoreTable[GetLevelByScore(SmallestOf(values, n), factor)];
}

int GetSilverFactorByMin(const int* values, int a, int n)
{
    int m = SmallestOf(values, n);
    // Raising the minimum to 100 makes units at least 1, so FloorLog2 is not asked about zero.
    if (m < 100) {
        m = 100;
    }
    int units = m / 100;
    // Both divisions drop the remainder: a smallest value of 750 and an a of 25 give 7 units and a
    // multiplier of 3.
    return PowerOfTwo(FloorLog2(units)) * (a / 10 + 1);
}

// ---- titles ----

void SetTitle(CTitleMap& map, int key, const char* text)
{
    TitleEntry entry;
    // Clearing the entry also supplies the terminator: at most 31 bytes are copied below and none
    // of them is a zero. A null text stores an empty title rather than removing the key.
    memset(&entry, 0, sizeof entry);
    entry.nKey = key;
    if (text) {
        size_t len = strnlen(text, sizeof entry.szText - 1);
        memcpy(entry.szText, text, len);
    }
    map[key] = entry;
}

char* LookupTitle(const CTitleMap& map, int key, char* out)
{
    if (!out) {
        return out;
    }
    out[0] = '\0';
    auto it = map.find(key);
    if (it != map.end()) {
        // The length is bounded again because the map can be filled without SetTitle; out then
        // gets at most 31 characters plus the terminator.
        size_t len = strnlen(it->second.szText, sizeof it->second.szText - 1);
        memcpy(out, it->second.szText, len);
        out[len] = '\0';
    }
    return out;
}

// ---- bits over per-chair arrays ----

int AllHaveBits(const int* values, int n, int bits)
{
    for (int i = 0; i < n; ++i) {
        if ((values[i] & bits) != bits) {
            return 0;
        }
    }
    return 1;
}

// One value must hold the whole mask by itself: with bits 6, the values 2 and 4 give 0, though
// together they cover it.
int AnyHasBits(const int* values, int n, int bits)
{
    for (int i = 0; i < n; ++i) {
        if ((values[i] & bits) == bits) {
            return 1;
        }
    }
    return 0;
}

int AllHaveBit2(const int* values, int n)
{
    return AllHaveBits(values, n, 0x2);
}
int AllHaveBit4(const int* values, int n)
{
    return AllHaveBits(values, n, 0x4);
}
int AllHaveBit4000(const int* values, int n)
{
    return AllHaveBits(values, n, 0x4000);
}

// ---- int arrays and card lists ----

int FillMinusOne(int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        values[i] = -1;
    }
    return -1;
}

// Counts entries of zero and up, so every negative value is left out, not just the -1 that
// FillMinusOne writes.
int CountValid(const int* values, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (values[i] >= 0) {
            ++count;
        }
    }
    return count;
}

int FirstValid(const int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        // Here -1 alone marks an empty slot, unlike in CountValid; another negative value would be
        // returned.
        if (values[i] != -1) {
            return values[i];
        }
    }
    return -1;
}

int FirstNonZeroIndex(const int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        if (values[i] != 0) {
            return i;
        }
    }
    // Index 0 is also the answer when all entries are zero, so a caller that must tell the two
    // apart has to look at values[0].
    return 0;
}

int SumInts(const int* values, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += values[i];
    }
    return sum;
}

int AllDistinct(const int* values, int n)
{
    for (int i = 0; i < n; ++i) {
        // Empty slots may repeat; without this skip two unused places would count as a duplicate.
        if (values[i] == -1) {
            continue;
        }
        for (int j = i + 1; j < n; ++j) {
            if (values[j] == values[i]) {
                return 0;
            }
        }
    }
    return 1;
}

int ListContains(const int* values, int n, int v)
{
    // A negative v is refused, so looking up an empty slot's -1 does not match the other empty
    // slots.
    if (v < 0) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (values[i] != -1 && values[i] == v) {
            return 1;
        }
    }
    return 0;
}

// ---- count tables ----

int ContainsCounts(const int* a, const int* b, int n)
{
    // Index 0 is unused in count tables, and n is the array length, so the last index looked at is
    // n - 1.
    for (int i = 1; i < n; ++i) {
        if (b[i] != 0 && a[i] < b[i]) {
            return 0;
        }
    }
    return 1;
}

// Works in place and stops at the first shortage, when the smaller indexes are already reduced.
// Ask ContainsCounts first if a must stay whole on failure.
int SubtractCounts(int* a, const int* b, int n)
{
    for (int i = 1; i < n; ++i) {
        if (b[i] == 0) {
            continue;
        }
        if (a[i] < b[i]) {
            return 0;
        }
        a[i] -= b[i];
    }
    return 1;
}

int AddCounts(int* a, const int* b, int n)
{
    for (int i = 1; i < n; ++i) {
        a[i] += b[i];
    }
    return 1;
}

// The limit count applies to the indexes touched, not to the units moved: with count 2, k 1 and a
// holding 3, 0, 1 from index 1 on, one unit leaves index 1 and one leaves index 3, and the result
// is 2.
int MoveCounts(int* a, int* b, int count, int k, int n)
{
    int moved = 0;
    for (int i = 1; i < n && moved < count; ++i) {
        if (a[i] != 0) {
            b[i] += k;
            a[i] -= k;
            ++moved;
        }
    }
    return moved;
}

// ---- deal list ----

int CopyDealList(CDealList& dst, const CDealList& src)
{
    // The target is emptied before the copy, so dst and src must be two different lists.
    dst.clear();
    dst.insert(dst.end(), src.begin(), src.end());
    return static_cast<int>(dst.size());
}
