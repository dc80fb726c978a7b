// A rules-engine table driven through the phases of a hand, for records
// the server would send: the game start, the snapshot of any phase.
#pragma once

#include "records.h"
#include "rule_table.h"

class CTableFixture {
public:
    explicit CTableFixture(uint32_t seed = 7);

    // Seats four players and starts a hand: the calling phase.
    bool Start();
    // A call of copies of card by chair: true when the table took it.
    bool Call(int chair, int card, int copies);
    // Every chair passes and the trump is decided: the bottom phase.
    bool PassAll();
    // The banker buries its six lowest cards: the play.
    bool Bury();
    // The chair in turn plays the automatic cards.
    bool PlayOne();
    // Every trick is played and the hand ends: the table is idle again.
    bool PlayHandOut();

    TableSnapshotInfo Snapshot(int chair);
    GameStartInfo StartInfo(int chair);
    CRuleTable& Table() { return m_table; }

private:
    CRuleTable m_table;
};
