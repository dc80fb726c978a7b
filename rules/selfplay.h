// A headless table: four automatic seats play whole hands on one CRuleTable
// (calls, counter-calls and passes, the bottom, every trick, the result and
// the next hand), and the table's bookkeeping is checked after every play
// and every hand.
#pragma once

#include "rule_table.h"

#include <cstdint>
#include <random>

class CSelfPlay {
public:
    // seed drives the table's draws and the seats' choices.
    explicit CSelfPlay(uint32_t seed);

    // Plays one hand. deck, when given, is the deal order of the 162 cards
    // (a permutation of 0..161); otherwise the table shuffles. Returns FALSE
    // when a check failed (the first failure is kept).
    BOOL PlayHand(const int* deck = nullptr);

    // Turns the per-play checks off (for timing the engine alone).
    void SetCheckEveryPlay(BOOL on) { m_checkEveryPlay = on; }
    // Leaders sometimes lead tractors, tuples or throws instead of the
    // automatic single.
    void SetVariedLeads(BOOL on) { m_variedLeads = on; }

    int HandsPlayed() const { return m_hands; }
    int PlaysMade() const { return m_plays; }
    int Failures() const { return m_failures; }
    const char* FirstFailure() const { return m_firstFailure; }
    // Hands in which a call stood / a counter-call was accepted / the
    // defenders won / a round of levels ended.
    int CalledHands() const { return m_calledHands; }
    int CounterCalls() const { return m_counterCalls; }
    int DefenderWins() const { return m_defenderWins; }
    int RoundEnds() const { return m_roundEnds; }
    // Throws accepted / refused (with the cards to play instead).
    int Throws() const { return m_throws; }
    int RefusedThrows() const { return m_refusedThrows; }
    CRuleTable& Table() { return m_table; }

private:
    BOOL Fail(const char* what, int value);
    BOOL Start(const int* deck);
    BOOL RunCalls();
    BOOL Bury();
    BOOL PlayOne();
    int ChooseLead(int chair, int* cards);
    BOOL CheckCards();
    BOOL CheckPoints();
    BOOL FinishHand();

    CRuleTable m_table;
    std::mt19937 m_rng;
    BOOL m_checkEveryPlay;
    BOOL m_variedLeads;
    int m_throws;
    int m_refusedThrows;
    int m_hands;
    int m_plays;
    int m_failures;
    int m_calledHands;
    int m_counterCalls;
    int m_defenderWins;
    int m_roundEnds;
    char m_firstFailure[160];
};
