// CCardBoardCore: the model of every card on the table (hands, played
// cards, the last trick, captured point cards, the bottom, the deck), the
// sort order of a hand, selection, the local checks made before an action
// is sent, the board's share of the game notifications and of a table
// snapshot, the places of the cards and the deal's state machine. What a
// notification asks of the view comes back as flags; the Windows shell
// draws, repaints and plays the sounds.
#pragma once

#include "board_base.h"
#include "card_layout.h"
#include "cards.h"

class CRuleTable;
class CGameStateCore;

struct CardSprite {
    int Code;
    int X;
    int Y;
    int Large;
    int Present;
    int FaceUp;
    int Clickable;
    int Selected;
};

constexpr int HAND_PLACES = HAND_LIST_LEN;
constexpr int BOTTOM_PLACES = 6;
constexpr int DECK_PLACES = 162;
constexpr int DEAL_CARDS = 156;
constexpr int POINT_CARDS_MAX = 36;
constexpr int DEAL_FIRST_PLACE = 3;
constexpr int DEAL_LAST_PLACE = 41;

// ---- the sort order (one process-wide sort card, 117 at start) ----
int GetSortTrumpCard();
void SetSortTrumpCard(int card);
// The weight of a card under the sort card's suit and the level played.
int GetCardSortWeight(int card, int level);
// -1 when a weighs more than b, 1 when less, 0 when equal.
int CompareCards(int a, int b, int level);
// Entries of a 45-entry list that are cards (not -1).
int CountCardList(const int* list);
// The first card of a 45-entry list, -1 when none.
int FirstListCard(const int* list);

// What the board's own context is: who I am and how the table looks.
struct CardBoardContext {
    int OwnChair;
    bool LookerOn;
    TableGeometry Geometry;
};

// One step of the deal.
struct DealStepResult {
    int DeckPlace;  // the deck place that went
    int Position;   // the hand that got a card
    int HandPlace;  // its place there
    BoardRect DeckRedraw;
    bool PileEmptied;   // the rectangle gets the background only
    int CallSuit;       // my card enabled this suit's call button, -1 none
    int Sound;          // for my hand: 2003 with a button enabled, else 2000; 0 others
    bool Finished;      // the 156th card: FinishDeal has run
    bool ArmCallTimer;  // with Finished: unless I watch
};

struct CallStateActions {
    int Position;  // the caller's view position
    int Sound;     // 2001 below two copies, else 2004
    int CallButtons;
};
struct TrumpDecidedActions {
    int BankerPosition;
    bool ShowBuryButton;
    bool ShowBottomWait;
};
struct BottomCardsActions {
    bool ShowHostOn;
    bool PauseWatchedHand;  // repaint it, wait 2000 ms (already reduced)
    bool ShowViewBottom;
    bool ShowPlayButton;
    int BankerPosition;
};
struct RestoreActions {
    bool SendPass;
    bool ShowViewBottom;
    bool ShowPlayButton;
    bool ShowReviewButtons;  // last trick and point cards
    bool ShowHostOn;
    bool ShowBuryButton;
    bool StartBankerClock;
};

class CCardBoardCore : public CBoardBase {
public:
    CCardBoardCore();

    void SetContext(const CardBoardContext& context) { m_context = context; }
    const CardBoardContext& GetContext() const { return m_context; }
    int PositionOfChair(int chair) const;

    // ---- hands ----
    void SetHandCards(int position, int n, const int* list);
    int CountHandCards(int position) const;
    int FirstCardSlot(int position) const;
    int LastCardSlot(int position) const;
    int FindCardSlot(int position, int code) const;
    int GetHandCards(int position, int* out) const;
    void ReplaceHandCodes(int position, const int* list);
    int HandWithout(int position, int* out, const int* list) const;
    int HiddenHandList(int position, int* out, const int* played) const;
    void SetHandFaceDown(int position, int flag);
    bool IsHandFaceUp(int position) const;
    void SetHandPresent(int position, int value);
    const CardSprite* GetHandPlace(int position, int slot) const;

    // ---- selection ----
    void SetSelected(int position, int slot, int flag);
    void SelectAll(int position, int flag);
    void SelectCards(int position, const int* list);
    void SelectLastCard(int position);
    bool IsSelected(int position, int slot) const;
    int CountSelected(int position) const;
    int GetSelectedCards(int position, int* out) const;
    int GetUnselectedCards(int position, int* out) const;

    // ---- sorting ----
    void SortHandRange(int position, int level);
    static void SortSprites(CardSprite* places, int first, int last, int level);

    // ---- played cards and the trick ----
    void SetPlayedCards(int position, int n, const int* list);
    void SetPlayedCopies(int position, int code, int n);
    void ClearPlayed();
    // Empties every other position's played cards: a bit per emptied one.
    int ClearOtherPlayed(int position);
    int CountPlayed(int position) const;
    bool IsTrickComplete() const;
    const CardSprite* GetPlayedPlace(int position, int slot) const;
    // A play of chair: the trick's lead when it is the first of the trick.
    void RecordTrickPlay(int chair, int playsInTrick, const int* cards);
    int GetPlaysInTrick() const { return m_playsInTrick; }
    int GetLeadChair() const { return m_leadChair; }
    const int* GetLeadCards() const { return m_leadCards; }
    const int* GetLatestCards() const { return m_latestCards; }
    // Copies the played cards into the last-trick block.
    void SaveLastTrick();
    const CardSprite* GetLastTrickPlace(int position, int slot) const;

    // ---- checks ----
    bool IsLegalSelection(int position, int trickComplete, CRuleTable& rules, const CGameStateCore& state) const;
    bool SelectFollowHint(int* out, CRuleTable& rules, const CGameStateCore& state) const;
    static bool CanCallTrump(int card, int level);
    int CountCopies(int position, int card) const;
    bool CanOutbid(int card, int copies, const CGameStateCore& state) const;
    // A bit per suit 0..3 whose call button is enabled.
    int UpdateCallButtons(const CGameStateCore& state) const;
    // The suit whose button the card enables, -1 none.
    int EnableCallButtonFor(int card, const CGameStateCore& state) const;
    // 2015 when the cards hold a red "5", else 2001.
    static int PlayCardsSound(const int* cards, CRuleTable& rules);

    // ---- the bottom ----
    void SetBottomCards(const int* six, int level);
    void ShowBottom(int flag);
    void ClearBottom();
    // Exactly six selected cards of my hand become the bottom's codes (and
    // six's): false, nothing changed, for any other count.
    bool TakeSelectedAsBottom(int* six);
    // The bury of the banker's six selected cards: false unless I play, am
    // the banker and have selected exactly six; then the bottom holds them.
    bool PrepareBury(const CGameStateCore& state, int* six);
    // The server took the bury: the bottom hidden, my hand its unselected
    // cards, centred.
    void FinishBury();
    // Selects the six last (lightest) cards of my hand: false without six.
    bool AutoBury();
    const CardSprite* GetBottomPlace(int slot) const;

    // ---- captured point cards ----
    void CollectPointCards(int winnerChair, CRuleTable& rules, int level);
    void SetPointCards(int position, const int* list, int count, int level);
    int CountPointCards(int position) const;
    const CardSprite* GetPointPlace(int position, int slot) const;

    // ---- notifications and the snapshot ----
    void OnGameStart(CGameStateCore& state);
    CallStateActions OnCallState(const CGameStateCore& state);
    TrumpDecidedActions OnTrumpDecided(const CGameStateCore& state);
    BottomCardsActions OnBottomCards(const CGameStateCore& state);
    RestoreActions RestoreFromSnapshot(const CGameStateCore& state);
    int GetResultShowing() const { return m_resultShowing; }
    void SetResultShowing(int flag) { m_resultShowing = flag; }

    // ---- layout ----
    void LayoutHands();
    void LayoutPlayed();
    void SetBottomLayout(bool spread);
    void LayoutDeck();
    void FillDeck();
    void ClearDeck();
    const CardSprite* GetDeckPlace(int place) const;
    BoardRect GetHandRect(int position) const { return GetHandArea(position, m_context.Geometry); }
    BoardRect GetPlayedRect(int position) const { return GetPlayedArea(position, m_context.Geometry); }
    BoardRect GetBottomRect() const { return GetBottomArea(m_context.Geometry); }
    BoardRect GetDeckRect() const { return GetDeckArea(m_context.Geometry); }
    // A hand place's picture on the table.
    BoardRect GetCardRect(int position, int place) const;
    BoardRect GetHandBounds(int position) const;
    BoardRect GetPlayedBounds(int position) const;
    // The place of my hand under (x, y) relative to its area, -1 none; the
    // card drawn on top wins.
    int HitTestCard(int x, int y) const;
    // The played places that fly to the score board when winner takes the
    // trick: none when the winner sits on the banker's side.
    int PointCardsToFly(int winnerPosition, int bankerPosition, CRuleTable& rules, int* places) const;

    // ---- the deal ----
    void StartDeal(CGameStateCore& state);
    DealStepResult DealStep(CGameStateCore& state);
    // Ends the deal: true when the call timer is to be armed (I play).
    bool FinishDeal(CGameStateCore& state);
    bool IsDealing() const { return m_dealing; }
    int GetCardsDealt() const { return m_cardsDealt; }
    int GetDealPosition() const { return m_dealPosition; }
    // Where a dealt card is painted: for the other hands from place 2 on
    // the place's X with the Y of the place before it (sideways hands) or
    // that place's X with its own Y (the top hand); my hand's card where it
    // lies.
    BoardRect GetDealtCardRect(int position, int place) const;
    // The deck's rectangle to repaint once c cards are dealt.
    BoardRect RedrawDeckStep(int c, bool& pileEmptied) const;

private:
    CardSprite* Hand(int position);
    const CardSprite* Hand(int position) const;
    void ClearBlock(CardSprite (*block)[HAND_PLACES]);
    int CollectBySelection(int position, int* out, bool selected) const;
    static void PutCards(CardSprite* places, int start, const int* list);
    bool IsOwn(int position) const { return position == 3; }

    CardBoardContext m_context;
    CardSprite m_hands[4][HAND_PLACES];
    CardSprite m_played[4][HAND_PLACES];
    CardSprite m_lastTrick[4][HAND_PLACES];
    CardSprite m_pointCards[4][HAND_PLACES];
    CardSprite m_bottom[BOTTOM_PLACES];
    CardSprite m_deck[DECK_PLACES];
    // the deal
    bool m_dealing = false;
    int m_dealPlace = 0;
    int m_dealPosition = 0;
    int m_dealFirstPosition = 0;
    int m_cardsDealt = 0;
    // the trick
    int m_playsInTrick = 0;
    int m_leadChair = -1;
    int m_leadCards[HAND_LIST_LEN];
    int m_latestCards[HAND_LIST_LEN];
    int m_resultShowing = 0;
};
