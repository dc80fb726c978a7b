// Small helpers of the play, follow and trick modules: count tables held on
// the stack and card lists turned into count tables.
#pragma once

#include "cards.h"

#include <cstring>

namespace rules_detail {

inline void ZeroCounts(int* counts)
{
    std::memset(counts, 0, sizeof(int) * FACE_TABLE_SIZE);
}

inline void CopyCounts(int* dst, const int* src)
{
    std::memcpy(dst, src, sizeof(int) * FACE_TABLE_SIZE);
}

// Cards in a count table (faces 1..63).
inline int CountsTotal(const int* counts)
{
    int total = 0;
    for (int i = 1; i < FACE_TABLE_SIZE; ++i) {
        total += counts[i];
    }
    return total;
}

// Adds the valid codes of a list to counts; returns how many were added.
// Codes outside 0..161 are skipped.
inline int AddListToCounts(const int* list, int n, int* counts)
{
    int added = 0;
    for (int i = 0; i < n; ++i) {
        int face = GetCardFaceOf(list[i]);
        if (face > 0 && face < FACE_TABLE_SIZE) {
            ++counts[face];
            ++added;
        }
    }
    return added;
}

inline void FillList(int* list, int n, int value)
{
    for (int i = 0; i < n; ++i) {
        list[i] = value;
    }
}

}  // namespace rules_detail
