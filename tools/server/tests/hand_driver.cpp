// The test seats' side of a hand.
#include "server_fixture.h"

#include <algorithm>

using namespace kobu_proto;

std::vector<int> CHandDriver::Choose(int chair)
{
    std::vector<int> out;
    std::vector<int>& hand = Hand[chair];
    if (hand.empty()) {
        return out;
    }
    // A leader plays a single card, the first in its hand, which makes a hand of 39 cards last 39
    // tricks. The card stays in Hand until Played removes it.
    if (m_playsInTrick == 0) {
        out.push_back(hand.front());
        return out;
    }
    int list[64], pick[64];
    // The rules are given fixed arrays of 64 with -1 in the unused places, so the hand is copied
    // and padded, and pick starts out empty.
    for (int i = 0; i < 64; ++i) {
        list[i] = i < static_cast<int>(hand.size()) ? hand[i] : -1;
    }
    for (int& p : pick) {
        p = -1;
    }
    // The suit to follow is that of the first card led, as the rules see it under the present
    // trump and level.
    const int suit = Rules.GetPlaySuit(m_lead[0], nTrump, nLevel);
    Rules.SelectFollowCards(list, 64, pick, suit, m_leadCount, m_lead, nTrump, nLevel);
    for (int p : pick) {
        if (p >= 0) {
            out.push_back(p);
        }
    }
    return out;
}

bool CHandDriver::Played(int chair, const std::vector<int>& cards, int next, int complete, int told)
{
    // told is the seat that must not be waited for: a driven player gets its play back as the
    // reply, and for an automatic chair the caller names the seat whose notice it has already
    // read. Waiting for that seat would run into the time-out.
    if (told < 0 && !Automatic(chair)) {
        told = chair;  // its own play came back as the reply
    }
    m_trick.emplace_back(chair, cards);
    // The first play of a trick is kept as the lead, which Choose needs for the three chairs after
    // it.
    if (m_playsInTrick == 0) {
        for (int i = 0; i < 64; ++i) {
            m_lead[i] = i < static_cast<int>(cards.size()) ? cards[i] : -1;
        }
        m_leadCount = static_cast<int>(cards.size());
    }
    std::vector<int>& hand = Hand[chair];
    for (int c : cards) {
        hand.erase(std::remove(hand.begin(), hand.end(), c), hand.end());
    }
    // Back at 0 the next play counts as a lead, so this must come after the lead has been stored
    // above.
    m_playsInTrick = complete ? 0 : m_playsInTrick + 1;
    ++nPlays;
    bool ok = true;
    for (auto& entry : m_seats) {
        if (entry.first == told) {
            continue;
        }
        CBody b;
        // A missing notice ends the hand, since there would be nothing to compare. A wrong value
        // in one is recorded by EXPECT_EQ and checking goes on; a wrong chair also makes the
        // result false.
        if (!entry.second->NextNotify(NTF_CARDS_PLAYED, &b)) {
            ADD_FAILURE() << "seat " << entry.first << " missed the play of chair " << chair;
            return false;
        }
        EXPECT_EQ(chair, b.Get(off::CpChair));
        EXPECT_EQ(next, b.Get(off::CpNextChair));
        EXPECT_EQ(complete, b.Get(off::CpTrickComplete));
        EXPECT_EQ(static_cast<int>(cards.size()), b.Get(off::CpCount));
        for (size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i], b.Get(off::CpCards + 4 * static_cast<int>(i)));
        }
        if (b.Get(off::CpChair) != chair) {
            ok = false;
        }
    }
    if (complete) {
        ++nTricks;
        // Red fives played by the winner's opponents change hands.
        bool moved = false;
        // The winner of a trick leads the next one, so next names the winner once the trick is
        // complete.
        const int w = next;
        for (auto& play : m_trick) {
            const int p = play.first;
            // Chairs two apart are partners, so cards from the winner's own side do not count: for
            // winner 3 the partner is (3 + 2) % 4 = 1.
            if (p == w || p == (w + 2) % 4) {
                continue;
            }
            for (int c : play.second) {
                const bool heart = c == 81 || c == 94 || c == 107;
                const bool diamond = c == 3 || c == 16 || c == 29;
                if (!heart && !diamond) {
                    continue;
                }
                // Counters holds four groups of four chairs: hearts taken, diamonds taken, hearts
                // lost, diamonds lost. If chair 1 wins and chair 2 played card 81, Counters[1] and
                // Counters[10] go up; for card 3 it would be Counters[5] and Counters[14].
                Counters[(heart ? 0 : 4) + w] += 1;
                Counters[(heart ? 8 : 12) + p] += 1;
                moved = true;
            }
        }
        m_trick.clear();
        for (auto& entry : m_seats) {
            CBody b;
            if (!entry.second->NextNotify(NTF_TRICK_WON, &b)) {
                ADD_FAILURE() << "seat " << entry.first << " missed a trick result";
                return false;
            }
            EXPECT_EQ(next, b.Get(off::TwWinner));
            for (int c = 0; c < 4; ++c) {
                // Each notice overwrites the points, so after the last trick they hold the final
                // values that PlayHand compares with the game result.
                Points[c] = b.Get(off::TwPoints + 4 * c);
            }
        }
        for (auto& entry : m_seats) {
            CBody b;
            if (!moved) {
                // No red five changed sides, so no counters notice is expected. The time-out of 0
                // looks at messages already received and adds no wait to each quiet trick.
                EXPECT_FALSE(entry.second->NextNotify(NTF_SEAT_COUNTERS, &b, 0)) << "trick " << nTricks;
                continue;
            }
            ++nRedFiveTricks;
            if (!entry.second->NextNotify(NTF_SEAT_COUNTERS, &b)) {
                ADD_FAILURE() << "seat " << entry.first << " missed the red-five counters";
                return false;
            }
            EXPECT_EQ(1, b.Get(off::ScRedFiveSeen));
            for (int i = 0; i < 16; ++i) {
                EXPECT_EQ(Counters[i], b.Get(off::ScHeartTaken + 4 * i)) << i;
            }
        }
    }
    return ok;
}

// Drives one hand from game start to result. The counts of plays and tricks are not reset here,
// and the end of the loop depends on them, so another hand needs them back at zero.
bool CHandDriver::PlayHand(GameResultInfo* result)
{
    for (auto& entry : m_seats) {
        CBody b;
        if (!entry.second->NextNotify(NTF_GAME_START, &b, 5000)) {
            ADD_FAILURE() << "no game start at chair " << entry.first;
            return false;
        }
        EXPECT_EQ(static_cast<int>(sizeof(GameStartInfo)), b.Size());
        memcpy(&Start[entry.first], b.Data(), sizeof(GameStartInfo));
        Hand[entry.first].clear();
        // Negative entries are empty places in the fixed array and are left out.
        for (int c : Start[entry.first].Hand) {
            if (c >= 0) {
                Hand[entry.first].push_back(c);
            }
        }
        EXPECT_EQ(39u, Hand[entry.first].size());
        nLevel = Start[entry.first].nLevel;
    }
    for (auto& entry : m_seats) {
        // Each seat answers the call with nothing but its identity filled in, so no driven seat
        // names a trump.
        CBody pass = entry.second->Identity(CALL_TRUMP_SIZE);
        int code = 0;
        EXPECT_TRUE(entry.second->Request(REQ_CALL_TRUMP, pass, true, &code));
        EXPECT_EQ(RC_OK, code);
    }
    for (auto& entry : m_seats) {
        CBody b;
        if (!entry.second->NextNotify(NTF_TRUMP_DECIDED, &b)) {
            ADD_FAILURE() << "no trump at chair " << entry.first;
            return false;
        }
        nBanker = b.Get(off::TdBanker);
        nTrump = b.Get(off::TdTrumpSuit);
        for (int i = 0; i < 6; ++i) {
            int card = b.Get(off::TdBottom + 4 * i);
            if (entry.first == nBanker) {
                EXPECT_GE(card, 0);
                // The six bottom cards go to the end of the banker's hand, and the burying step
                // below relies on that position.
                Hand[nBanker].push_back(card);
            } else {
                EXPECT_EQ(-1, card);  // nobody else sees the bottom
            }
        }
    }
    if (!Automatic(nBanker)) {
        CTestClient* c = Client(nBanker);
        CBody bury = c->Identity(BURY_BOTTOM_SIZE);
        std::vector<int>& hand = Hand[nBanker];
        for (int i = 0; i < 6; ++i) {
            // Takes the last six cards from the back, the ones just picked up: of 45 cards, places
            // 44 down to 39. The resize then returns the hand to its 39 dealt cards.
            bury.Set(off::BuryCards + 4 * i, hand[hand.size() - 1 - i]);
        }
        int code = 0;
        EXPECT_TRUE(c->Request(REQ_BURY_BOTTOM, bury, true, &code));
        EXPECT_EQ(RC_OK, code);
        hand.resize(hand.size() - 6);
    }
    for (auto& entry : m_seats) {
        CBody b;
        EXPECT_TRUE(entry.second->NextNotify(NTF_BOTTOM_CARDS, &b)) << "chair " << entry.first;
    }
    int current = nBanker;
    // One seat serves as the source for what automatic chairs play, as their cards are not chosen
    // here.
    CTestClient* observer = m_seats.begin()->second;
    // A hand takes 156 plays; the limit of 200 keeps a wrong turn order from looping without end.
    for (int step = 0; step < 200; ++step) {
        int next = -1, complete = 0;
        std::vector<int> cards;
        if (!Automatic(current)) {
            // The OnLead hook may take over a driven chair's lead. When it returns true, this loop
            // neither sends a play nor calls Played, so the hook must have done both and set next
            // and complete.
            bool done = m_playsInTrick == 0 && OnLead && OnLead(current, *this, &next, &complete);
            if (!done) {
                cards = Choose(current);
                CTestClient* c = Client(current);
                CBody play = PlayBody(*c, current, cards);
                int code = 0;
                CBody reply;
                if (!c->Request(REQ_PLAY_CARDS, play, true, &code, &reply) || code != RC_OK) {
                    ADD_FAILURE() << "play of chair " << current << " refused: " << code;
                    return false;
                }
                // The reply carries the next chair and the trick flag as its first two integers,
                // as the player gets no notice of its own play.
                next = reply.Get(0);
                complete = reply.Get(4);
                if (!Played(current, cards, next, complete)) {
                    return false;
                }
            }
        } else {
            // An automatic chair: the observer is told what it played.
            CBody b;
            if (!observer->NextNotify(NTF_CARDS_PLAYED, &b, 5000)) {
                ADD_FAILURE() << "no play from automatic chair " << current;
                return false;
            }
            EXPECT_EQ(current, b.Get(off::CpChair));
            next = b.Get(off::CpNextChair);
            complete = b.Get(off::CpTrickComplete);
            // The count comes from a message, so it is capped before it bounds the loop.
            int n = std::min(b.Get(off::CpCount), 45);
            for (int i = 0; i < n; ++i) {
                cards.push_back(b.Get(off::CpCards + 4 * i));
            }
            // The observer's notice was taken above, so it is passed as told and Played waits for
            // the other seats only.
            if (!Played(current, cards, next, complete, m_seats.begin()->first)) {
                return false;
            }
        }
        current = next;
        if (complete && nPlays == 4 * 39) {
            break;
        }
    }
    EXPECT_EQ(39, nTricks);
    bool first = true;
    for (auto& entry : m_seats) {
        CBody b;
        if (!entry.second->NextNotify(NTF_GAME_RESULT, &b, 5000)) {
            ADD_FAILURE() << "no result at chair " << entry.first;
            return false;
        }
        EXPECT_EQ(static_cast<int>(sizeof(GameResultInfo)), b.Size());
        GameResultInfo r;
        memcpy(&r, b.Data(), sizeof r);
        // The result's captured points are those the trick notices gave.
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(Points[c], r.PointsWon[c]) << c;
        }
        EXPECT_EQ(nBanker, r.nBanker);
        if (first && result) {
            *result = r;
        }
        first = false;
    }
    // True says that 39 tricks were played; failed EXPECT checks are recorded by the test
    // framework and do not change this result.
    return nTricks == 39;
}
