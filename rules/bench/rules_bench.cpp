// Speed of the rules engine: the client's per-click cycle and whole headless
// hands.
#include "rule_table.h"
#include "selfplay.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

struct ClickData {
    std::vector<int> hand;       // 45 cards
    std::vector<int> selection;  // what the player picked
    std::vector<int> lead;       // the trick's lead
    int t, l, ledSuit;
};

ClickData MakeClick(uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<int> deck(162);
    std::iota(deck.begin(), deck.end(), 0);
    std::shuffle(deck.begin(), deck.end(), rng);
    ClickData d;
    d.t = SUIT_SPADES;
    d.l = 7;
    d.hand.assign(64, NO_CARD);
    std::copy(deck.begin(), deck.begin() + 45, d.hand.begin());
    CRuleTable probe;
    // a four-card lead of hearts from the other cards
    d.lead.assign(64, NO_CARD);
    int n = 0;
    for (int i = 45; i < 162 && n < 4; ++i)
        if (probe.GetPlaySuit(deck[i], d.t, d.l) == SUIT_HEARTS)
            d.lead[n++] = deck[i];
    d.ledSuit = SUIT_HEARTS;
    // the player selects the hint's cards
    d.selection.assign(64, NO_CARD);
    probe.SelectFollowCards(d.hand.data(), 64, d.selection.data(), d.ledSuit, n, d.lead.data(), d.t, d.l);
    return d;
}

// The checks of one click: classify, check the follow, compute the hint.
void Click(CRuleTable& table, const ClickData& d)
{
    int out[64];
    int type = table.GetLeadType(d.selection.data(), 64, d.t, d.l);
    BOOL ok = table.CheckFollow(d.hand.data(), 64, d.selection.data(), 4, d.ledSuit, 4, d.lead.data(), d.t, d.l);
    table.SelectFollowCards(d.hand.data(), 64, out, d.ledSuit, 4, d.lead.data(), d.t, d.l);
    benchmark::DoNotOptimize(type);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out[0]);
}

// One click of the client: a table on the stack, the selection classified,
// checked against the lead, and the hint computed.
void BM_ClientClickCycle(benchmark::State& state)
{
    ClickData d = MakeClick(77);
    for (auto _ : state) {
        CRuleTable table;
        Click(table, d);
    }
}
BENCHMARK(BM_ClientClickCycle);

// The same steps without building the table (the client's global table).
void BM_ClientClickChecksOnly(benchmark::State& state)
{
    ClickData d = MakeClick(78);
    CRuleTable table;
    for (auto _ : state)
        Click(table, d);
}
BENCHMARK(BM_ClientClickChecksOnly);

void BM_TableConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        CRuleTable table;
        benchmark::DoNotOptimize(&table);
    }
}
BENCHMARK(BM_TableConstruction);

// Whole hands on one core: deal, calls, bottom, 156 plays with CheckPlay,
// result and next hand. Arg 1 adds the self-play's per-play bookkeeping checks.
void BM_HeadlessHands(benchmark::State& state)
{
    CSelfPlay play(123);
    play.SetCheckEveryPlay(state.range(0) != 0);
    for (auto _ : state) {
        if (!play.PlayHand()) {
            state.SkipWithError(play.FirstFailure());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessHands)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
