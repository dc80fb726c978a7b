// CCardGameRule: the card level of the rules object - shuffling, dealing, the
// deal list with every card's owner and state, the hands as count tables,
// the test deal file and score bidding.
//
// Where the operations live:
//   card_game_rule.cpp  deck, deal, hands, card bookkeeping, bidding, test.ini
//   trump_tricks.cpp    MakeAutoPlay, IsLeadTurn, NextTurnState, NextPlayer,
//                       RecordPlay, AddTrickPoints, CheckGameOver
//   trump_follow.cpp    GetTrickPoints, GetCardPoints
//   trump_play.cpp      CheckPlay
#pragma once

#include "game_rule.h"

#include <vector>

// One bid of the bid list (seven ints).
struct BidRecord {
    int nChair;
    int nPassed;
    int nValue;
    int Reserved[4];
};
static_assert(sizeof(BidRecord) == 28, "bid record is seven ints");

enum { MAX_BIDS = 32 };

// Reads a deck order written as decimal numbers each followed by "|" into
// order (count places, at most 514 numbers); a number that is not a card
// code leaves its place as it was. Returns the places read.
int ReadDeckTotal(const char* text, int* order, int count);

class CCardGameRule : public CGameRule {
public:
    CCardGameRule(int nTableId, int nDepositBase, int nDepositFactor, int nChairCount, DWORD dwRuleFlags, int nOption6,
                  int nMaxChairCounter, int nCardCount, int nDeckCount, int nMaxHandCards, int nBottomCards,
                  int nFaceSlots, int nFaceStride, int nParam14, const int* pTractorLengths, int nMoveSeconds,
                  int nStartValue84, int nStartValue88, int nBidEndValue, int nBidMin, int nBidDefault);

    // ---- overrides ----
    ~CCardGameRule() override;
    void Reset(int full) override;
    int SetupGame() override;
    int EndGame(GameResultInfo* result, int context) override;
    int UpdateRoundCount(GameResultInfo* result) override;

    // ---- slot order ----
    virtual int MakeAutoPlay(void* request);
    virtual int AssignBankerTeams();
    virtual int GetDealStartValue();
    virtual int GetMiddleDealIndex();
    virtual int GetDealCardAt();
    virtual int GetRandomChair();
    virtual int GetBankerChair();
    virtual int GetRandomChairAtEnd();
    virtual int GetBankerChairAtEnd();
    virtual BOOL IsLeadTurn();
    virtual int NextChairWithCards(int chair);
    virtual int Shuffle();
    virtual int BuildDeckFrom(const std::vector<int>& order);
    virtual int ApplyTestDeck(std::vector<int>& order);
    virtual int TestDeckValue(const char* key, int value);
    virtual int GetCardsPerChair();
    virtual int Deal();
    virtual BOOL VerifyDeck();
    virtual int FindDealIndex(int card);
    virtual int GetDealCard(int index);
    virtual int GetHandCount(int chair);
    virtual BOOL IsHeldBy(int chair, int card);
    virtual BOOL HoldsAllOf(int chair, const int* list);
    virtual BOOL HoldsAll(int chair, const int* list, int n);
    virtual int GetHandCards(int chair, int* out, int len);
    virtual int GetFirstHeldCard(int chair);
    virtual int GetCardOwner(int card);
    virtual int GetCardState(int card);
    virtual int SetCardState(int card, int value);
    virtual int SetCardOwner(int card, int value);
    virtual BOOL MoveCard(int card, int newOwner);

    virtual int RemovePlayedCards(int chair, const int* list);
    virtual int DecHandCountOfCard(int chair, int card);
    virtual int IncHandCountOfCard(int chair, int card);
    virtual int DecHandCount(int chair, int index);
    virtual int IncHandCount(int chair, int index);
    virtual BOOL IsMarkedCard(int card);
    virtual int CardsToCounts(const int* list, int n, int* counts);
    virtual int SelectByCounts(const int* counts, const int* list, int n, int* out);
    virtual int TakeCardsByCounts(const int* counts, int* out, int chair);
    virtual int TakeCardOfFace(CDealList& list, int chair, int face);
    virtual int FindCardOfFace(int face);
    virtual int GetCardFace(int code);
    virtual int CountFaces(const int* counts);
    virtual int CountFacesShort(const int* counts);
    virtual int GetCountsTotal(const int* counts);
    virtual int GetCountsTotalShort(const int* counts);
    virtual int GetFirstFace(const int* counts);
    virtual int GetFirstFaceShort(const int* counts);
    virtual int GetSuit(int code);
    virtual int GetRank(int code);
    virtual int GetCardCode(int suit, int rank);
    virtual BOOL MaskedEqual(DWORD a, DWORD b, DWORD mask);
    virtual int Reserved156();
    virtual DWORD NextTurnState();
    virtual int NextPlayer();
    virtual int RecordPlay(int chair, const int* cards, int type);
    virtual int Reserved160();
    virtual int GetTrickPoints(int ignored, const int* cards, int ignored2);
    virtual int Reserved162();
    virtual int AddTrickPoints(int ignored, const int* cards, int ignored2);
    virtual int Reserved164();
    virtual int GetCardPoints(int card);
    virtual int CheckGameOver(int ignoredA, int ignoredB, int ignoredC);
    virtual int PlaceBid(const void* bid, int* ended);
    virtual int EndBidding();
    virtual int Reserved169();
    virtual BOOL IsMoveTimedOut();
    virtual int CheckPlay(int chair, const int* play, int count, int ignored, int* out);

    // ---- plain helpers ----
    // The deal item of a card (the first with that code), or null.
    DealItem* FindDealItem(int card);
    const DealItem* FindDealItem(int card) const;
    // The folder test.ini lives in (the program's folder unless set).
    void SetTestDeckFolder(const char* folder);

    // ---- configuration words 8..21 ----
    int nCardCount;
    int nDeckCount;
    int nMaxHandCards;
    int nBottomCards;
    int nFaceSlots;
    int nFaceStride;
    int nParam14;
    int TractorLengths[16];
    int nMoveSeconds;
    int nStartValue84;
    int nStartValue88;
    int nBidEndValue;
    int nBidMin;
    int nBidDefault;

    // ---- main state ----
    int nFirstDealChair;  // -1 none
    int nFirstPlayChair;  // -1 none
    CDealList DealList;
    CardCounts HandCounts[MAX_CHAIRS];
    int Bottom[BOTTOM_LIST_LEN];
    BidRecord Bids[MAX_BIDS];
    int nBidCount;
    int nCurrentBid;
    int nDealStartValue;
    int nMarkedDealIndex;  // -1 none
    int nMarkedCard;       // -1 none
    int nTrickPoints;
    int PointCardsWon[MAX_CHAIRS][PLAY_LIST_LEN];
    int PointCardsWonCount[MAX_CHAIRS];
    DWORD nLastPlayTick;
    int nPlaysInTrick;

    void ResetCardGameRule(int full);

protected:
    BOOL ValidFace(int face) const { return face >= 0 && face < FACE_TABLE_SIZE; }
    void TestIniPath(char* out, int size) const;

    char m_testDeckFolder[MAX_PATH];
};
