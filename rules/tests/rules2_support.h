// Fixtures of the play, follow, call, trick, hand-end and record tests: card
// codes by name and tables with hands laid out by hand.
#pragma once

#include "rule_table.h"

#include <initializer_list>
#include <vector>

// Card code of suit s, rank r ("2" = 1 ... "A" = 13), copy k (0..2).
inline int Card(int s, int r, int k = 0)
{
    return s * 39 + r - 1 + 13 * k;
}
inline int SmallJoker(int k = 0)
{
    return 156 + 2 * k;
}
inline int BigJoker(int k = 0)
{
    return 157 + 2 * k;
}

// A 64-entry card list holding the given codes, -1 after them.
std::vector<int> List(std::initializer_list<int> cards, int len = PLAY_LIST_LEN);
std::vector<int> List(const std::vector<int>& cards, int len = PLAY_LIST_LEN);

// Lays out a table's cards: each chair holds its list, the bottom lies in
// the deck at the last six deck positions, every other card counts as played.
void LayOut(CRuleTable& table, const std::vector<int> hands[4], const std::vector<int>& bottom);

// A table of this game with four seated players, trump suit t and level l.
void Prepare(CRuleTable& table, int t, int l);
