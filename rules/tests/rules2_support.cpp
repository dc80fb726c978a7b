/*
 * Builds tables in a known state without dealing or bidding. Prepare fixes the random seed, seats
 * four players and sets trump and level; LayOut then replaces the deal list and the hand counts,
 * which must agree because the rule checks read both. List turns short card lists into the
 * fixed-length, -1 padded form that the table's functions take.
 */
#include "rules2_support.h"

#include <algorithm>
#include <cstring>

std::vector<int> List(const std::vector<int>& cards, int len)
{
    std::vector<int> list(len, NO_CARD);
    // Cards beyond len are dropped silently.
    for (size_t i = 0; i < cards.size() && static_cast<int>(i) < len; ++i) {
        list[i] = cards[i];
    }
    return list;
}

std::vector<int> List(std::initializer_list<int> cards, int len)
{
    return List(std::vector<int>(cards), len);
}

void LayOut(CRuleTable& table, const std::vector<int> hands[4], const std::vector<int>& bottom)
{
    table.DealList.clear();
    std::memset(table.HandCounts, 0, sizeof(table.HandCounts));
    std::vector<bool> used(162, false);
    for (int c = 0; c < 4; ++c) {
        for (int card : hands[c]) {
            // Codes index a table of 162 flags, so hands and bottom must hold valid codes; NO_CARD
            // padding is not allowed here.
            used[card] = true;
        }
    }
    for (int card : bottom) {
        used[card] = true;
    }
    for (int card = 0; card < 162; ++card) {
        if (!used[card]) {
            table.DealList.push_back({card, GetCardSuit(card), GetCardRank(card), CARD_PLAYED, -1, 0, 0});
        }
    }
    for (int c = 0; c < 4; ++c) {
        for (int card : hands[c]) {
            table.DealList.push_back({card, GetCardSuit(card), GetCardRank(card), CARD_HELD, c, 0, 0});
            ++table.HandCounts[c][GetCardFaceOf(card)];
        }
    }
    for (size_t i = 0; i < bottom.size(); ++i) {
        table.DealList.push_back({bottom[i], GetCardSuit(bottom[i]), GetCardRank(bottom[i]), CARD_IN_DECK, -1, 0, 0});
        table.Bottom[i] = bottom[i];
    }
}

namespace {
class SeatedPlayer : public CRulePlayer {};
}  // namespace

void Prepare(CRuleTable& table, int t, int l)
{
    table.SetRandomSeed(7);
    for (int c = 0; c < 4; ++c) {
        // Chairs already taken keep their player, so Prepare can be called again on the same
        // table.
        if (!table.ChairPlayer[c]) {
            SeatedPlayer* player = new SeatedPlayer;
            player->nUserId = 500 + c;
            player->nScore = 1000;
            player->nSilver = 1000;
            table.SeatPlayer(c, player);
        }
    }
    table.nTrumpSuit = t;
    table.nLevel = l;
    table.nBaseScore = 1;
    for (int c = 0; c < 8; ++c) {
        table.Levels[c] = l;
    }
}
