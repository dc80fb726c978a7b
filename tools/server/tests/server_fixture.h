// A server on a free port of 127.0.0.1 in a thread of the test, and test
// seats that play a hand through it with the rules engine's help.
#pragma once

#include "game_result.h"
#include "game_server.h"
#include "records.h"
#include "test_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <unistd.h>
#include <memory>
#include <thread>

class ServerFixture : public ::testing::Test {
protected:
    void StartServer(CServerSettings s)
    {
        s.nPort = 0;
        settings = s;
        server.reset(new CGameServer(settings));
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        thread = std::thread([this] { server->Run(); });
    }
    static CServerSettings TestSettings()
    {
        CServerSettings s;
        const uint8_t key[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 1, 2, 3, 4, 5, 6, 7, 8};
        memcpy(s.Key, key, sizeof key);
        s.bKeySet = true;
        s.bSeedSet = true;
        s.nSeed = 7;
        s.nAutoDelayMs = 0;
        s.nGraceMs = 60000;  // the tests act themselves; no time-outs
        s.nDealMs = 0;
        return s;
    }
    void TearDown() override
    {
        if (server) {
            server->Stop();
        }
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::unique_ptr<CTestClient> NewClient(int user, int chair, bool looker = false)
    {
        std::unique_ptr<CTestClient> c(new CTestClient(settings.Key));
        c->nUserId = user;
        c->nChair = chair;
        c->bLooker = looker;
        EXPECT_TRUE(c->Connect(server->GetPort()));
        return c;
    }
    // Connects, enters and expects RC_ENTER_OK.
    std::unique_ptr<CTestClient> Seat(int user, int chair, kobu_proto::CBody* snapshot = nullptr)
    {
        std::unique_ptr<CTestClient> c = NewClient(user, chair);
        int code = 0;
        kobu_proto::CBody reply;
        EXPECT_TRUE(c->EnterGame(&code, &reply));
        EXPECT_EQ(kobu_proto::RC_ENTER_OK, code);
        if (snapshot) {
            *snapshot = reply;
        }
        return c;
    }

    CServerSettings settings;
    std::unique_ptr<CGameServer> server;
    std::thread thread;
};

// A play request of the client's seat for a chair.
inline kobu_proto::CBody PlayBody(const CTestClient& c, int chair, const std::vector<int>& cards)
{
    using namespace kobu_proto;
    CBody play = c.Identity(PLAY_HEADER_SIZE + 4 * static_cast<int>(cards.size()));
    play.Set(off::Chair, chair);
    play.Set(20, c.nTableId);  // the sender's table
    play.Set(off::PlaySenderChair, c.nChair);
    play.Set(off::PlaySenderUserId, c.nUserId);
    play.Set(off::PlayCount, static_cast<int>(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) {
        play.Set(off::PlayCards + 4 * static_cast<int>(i), cards[i]);
    }
    return play;
}

// Plays one hand for the test seats given (chair -> client); the other
// chairs are the server's. Checks what every test seat is told on the way.
class CHandDriver {
public:
    CHandDriver(std::map<int, CTestClient*> seats) : m_seats(seats) {}

    // Returns the hand's result as the first test seat received it.
    bool PlayHand(GameResultInfo* result);

    GameStartInfo Start[4];
    int nBanker = -1, nTrump = -1, nLevel = -1;
    int nPlays = 0, nTricks = 0;

    // Test hooks: called when a test seat is to lead, before it plays; may
    // play itself (return true with next/complete set).
    std::function<bool(int chair, CHandDriver&, int* next, int* complete)> OnLead;

    std::vector<int> Hand[4];
    CRuleTable Rules;
    bool Automatic(int chair) const { return m_seats.find(chair) == m_seats.end(); }
    CTestClient* Client(int chair) { return Automatic(chair) ? nullptr : m_seats[chair]; }
    // Cards the chair plays now (a single when leading, the follow hint otherwise).
    std::vector<int> Choose(int chair);
    // Bookkeeping of a play: the lead, the hands, the others told.
    // told: the seat that has already taken its notice of this play (-1:
    // the player's own seat, whose reply told it).
    bool Played(int chair, const std::vector<int>& cards, int next, int complete, int told = -1);
    // Red-five counters expected from the plays (taken, taken, lost, lost
    // by chair) and the tricks in which they changed, counted per seat.
    int Counters[16] = {};
    int nRedFiveTricks = 0;
    int Points[4] = {};  // captured points by chair, from the last trick notice
    int LeadCount() const { return m_leadCount; }

private:
    std::map<int, CTestClient*> m_seats;
    int m_lead[64];
    int m_leadCount = 0;
    int m_playsInTrick = 0;
    std::vector<std::pair<int, std::vector<int>>> m_trick;
};
