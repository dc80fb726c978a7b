/*
 * Plays one seat by reacting to the server's notices. Join enters the table and says ready; after
 * that OnNotify drives everything: a game start fills the hand and passes on the call, the trump
 * notice lets a banker bury, and the bottom notice opens the play. From then on each notice
 * updates m_turn and ends in PlayIfMyTurn, which has Choose pick cards and SendPlay send them.
 * Other seats' plays arrive as notices, while an accepted play of this seat is booked from its
 * reply; both go through Played. A result starts the next hand or leaves the table, and m_failed
 * or m_done stops further handling.
 */
#include "seat_player.h"

#include "cards.h"
#include "records.h"

#include <algorithm>
#include <cstdio>
#include <map>

using namespace kobu_proto;

namespace {

// Indexed by the engine's rank, which starts at 1 for a two and ends at 13 for an ace; slot 0 only
// fills the gap.
const char* const kRanks[] = {"?", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
const char kSuits[] = {'D', 'C', 'H', 'S'};

std::string Cards(const std::vector<int>& cards)
{
    std::string out;
    for (int c : cards) {
        if (!out.empty()) {
            out += ' ';
        }
        out += CardText(c);
    }
    return out;
}

std::string Int(int n)
{
    return std::to_string(n);
}

std::string SuitName(int suit)
{
    switch (suit) {
    case SUIT_DIAMONDS:
        return "diamonds";
    case SUIT_CLUBS:
        return "clubs";
    case SUIT_HEARTS:
        return "hearts";
    case SUIT_SPADES:
        return "spades";
    case SUIT_JOKER:
        return "none (jokers)";
    }
    return "?";
}

// A list of up to 64 codes, -1 filled, as the engine takes it.
struct CardList {
    int v[PLAY_LIST_LEN];
    explicit CardList(const std::vector<int>& cards)
    {
        for (int i = 0; i < PLAY_LIST_LEN; ++i) {
            // Cards beyond PLAY_LIST_LEN would be dropped. The longest list used here is the
            // banker's hand with the bottom, 39 + 6 = 45 cards.
            v[i] = i < static_cast<int>(cards.size()) ? cards[i] : NO_CARD;
        }
    }
};

}  // namespace

// Suit 2 with rank 9 gives "H-10". Jokers are handled before the range check, since their suit and
// rank do not index the two tables.
std::string CardText(int code)
{
    if (!IsValidCardCode(code)) {
        return "?";
    }
    const int suit = GetCardSuit(code);
    const int rank = GetCardRank(code);
    if (suit == SUIT_JOKER) {
        return rank == RANK_BIG_JOKER ? "BJ" : "sj";
    }
    if (suit < 0 || suit > 3 || rank < 1 || rank > 13) {
        return "?";
    }
    return std::string(1, kSuits[suit]) + "-" + kRanks[rank];
}

std::string LevelText(int level)
{
    return level >= 1 && level <= 13 ? kRanks[level] : "?";
}

// A count below 1 is raised to 1, because the count is first compared after a hand has been
// played.
CSeatPlayer::CSeatPlayer(ISeatLink& link, int userId, int chair, int hands, std::function<void(const std::string&)> say)
    : m_link(link), m_userId(userId), m_chair(chair), m_handsWanted(hands < 1 ? 1 : hands), m_say(std::move(say))
{
}

// Starts a request body with the fields the table requests share; callers add their own
// afterwards. Room 1 and table 1 must stay the same as those Join enters.
CBody CSeatPlayer::Identity(int size) const
{
    CBody b(size);
    b.Set(off::UserId, m_userId);
    b.Set(off::RoomId, 1);
    b.Set(off::TableId, 1);
    b.Set(off::Chair, m_chair);
    return b;
}

// Returns false so that a handler can report and leave in one statement. Nothing in these methods
// clears m_failed, so the first failure is final.
bool CSeatPlayer::Fail(const std::string& why)
{
    Say("error: " + why);
    m_failed = true;
    return false;
}

// Entering waits for the server's answer, since ready makes sense only for an accepted seat. Ready
// itself is sent without waiting; the next sign of it is the game-start notice.
bool CSeatPlayer::Join()
{
    CBody enter(ENTER_GAME_SIZE);
    enter.Set(off::EnterUserId, m_userId);
    enter.Set(off::EnterRoom, 1);
    enter.Set(off::EnterTable, 1);
    enter.Set(off::EnterChair, m_chair);
    int code = 0;
    CBody reply;
    if (!m_link.Request(REQ_ENTER_GAME, enter, true, &code, &reply)) {
        return Fail("no answer to entering the table");
    }
    if (code != RC_ENTER_OK) {
        return Fail("the server refused the seat (code " + Int(code) + ")");
    }
    Say("seated at chair " + Int(m_chair) + " as user " + Int(m_userId));
    if (!m_link.Request(REQ_READY, Identity(TABLE_REQUEST_SIZE), false, nullptr, nullptr)) {
        return Fail("could not say ready");
    }
    Say("ready");
    return true;
}

void CSeatPlayer::OnClosed(bool error)
{
    // Once the seat has left the table, a closed connection is expected and not an error.
    if (m_done) {
        return;
    }
    Fail(error ? "the connection broke" : "the server closed the connection");
}

bool CSeatPlayer::OnNotify(int type, const CBody& body)
{
    // Late notices are dropped without touching the state; the result still tells a finished seat
    // (true) from a failed one (false).
    if (m_failed || m_done) {
        return !m_failed;
    }
    switch (type) {
    case NTF_GAME_START:
        return OnGameStart(body);
    case NTF_TRUMP_DECIDED:
        return OnTrumpDecided(body);
    case NTF_BOTTOM_CARDS:
        // A bottom notice counts only within a hand this seat was dealt.
        if (!m_inHand) {
            return true;
        }
        m_playing = true;
        // m_banker comes from the trump notice, which has to arrive first; until then it is -1 and
        // no seat would have the turn.
        m_turn = m_banker;  // the banker leads the first trick
        return PlayIfMyTurn();
    case NTF_CARDS_PLAYED:
        return OnCardsPlayed(body);
    case NTF_TRICK_WON:
        return OnTrickWon(body);
    case NTF_TURN:
        // After a resume: the turn is this seat's.
        if (m_playing && body.Get(0) == m_chair) {
            m_turn = m_chair;
        }
        return PlayIfMyTurn();
    case NTF_SEAT_COUNTERS:
        if (body.Get(off::ScRedFiveSeen)) {
            Say("  red fives changed hands");
        }
        return true;
    case NTF_CALL_STATE:
        Say("chair " + Int(body.Get(off::CsCaller)) + " calls with " + CardText(body.Get(off::CsCallCard)));
        return true;
    case NTF_GAME_RESULT:
        return OnGameResult(body);
    case NTF_PLAYER_LEFT:
        Say("chair " + Int(body.Get(off::LeftChair)) + " left the table");
        // Another player's leaving is only reported; the seat gives up when the user id in the
        // notice is its own.
        if (body.Get(off::LeftUserId) == m_userId) {
            return Fail("the seat was sent away");
        }
        return true;
    default:
        return true;  // chat, ready of others, notices: nothing to do
    }
}

bool CSeatPlayer::OnGameStart(const CBody& body)
{
    if (body.Size() < static_cast<int>(sizeof(GameStartInfo))) {
        return Fail("short game-start record");
    }
    GameStartInfo start;
    memcpy(&start, body.Data(), sizeof start);
    m_hand.clear();
    for (int c : start.Hand) {
        // Slots without a valid code are skipped, so the count below is that of real cards.
        if (IsValidCardCode(c)) {
            m_hand.push_back(c);
        }
    }
    if (m_hand.size() != 39) {
        return Fail("dealt " + Int(static_cast<int>(m_hand.size())) + " cards, not 39");
    }
    // Sorting by face puts the copies of a card side by side in the printed hand.
    std::sort(m_hand.begin(), m_hand.end(), [](int a, int b) { return GetCardFaceOf(a) < GetCardFaceOf(b); });
    m_level = start.nLevel;
    // Everything left from the last hand is cleared before the pass is sent. m_playing stays false
    // until the bottom notice, so play and trick notices are ignored up to then.
    m_trump = -1;
    m_banker = -1;
    m_turn = -1;
    m_playedInTrick = 0;
    m_trickNumber = 0;
    m_lead.clear();
    m_trickText.clear();
    m_inHand = true;
    m_playing = false;
    Say("hand " + Int(start.nGameNumber) + ": level " + LevelText(m_level) + ", dealt " + Cards(m_hand));
    // This seat never calls: it passes at once.
    int code = 0;
    // The pass is a call request with only the identity filled in and no card set.
    if (!m_link.Request(REQ_CALL_TRUMP, Identity(CALL_TRUMP_SIZE), true, &code, nullptr)) {
        return Fail("no answer to the pass");
    }
    if (code != RC_OK) {
        return Fail("the pass was refused (code " + Int(code) + ")");
    }
    Say("passes on the call");
    return true;
}

bool CSeatPlayer::OnTrumpDecided(const CBody& body)
{
    if (!m_inHand) {
        return true;
    }
    m_banker = body.Get(off::TdBanker);
    m_trump = body.Get(off::TdTrumpSuit);
    // SUIT_JOKER is let through as a trump value: it stands for a hand without a trump suit.
    if (m_banker < 0 || m_banker > 3 || m_trump < 0 || m_trump > SUIT_JOKER) {
        return Fail("bad trump record");
    }
    Say("banker chair " + Int(m_banker) + ", trump " + SuitName(m_trump) + ", level " + LevelText(m_level));
    if (m_banker != m_chair) {
        return true;
    }
    std::vector<int> bottom;
    for (int i = 0; i < 6; ++i) {
        // The cards are 4-byte numbers in a row, so the third one (i = 2) is read at TdBottom + 8.
        const int c = body.Get(off::TdBottom + 4 * i);
        if (!IsValidCardCode(c)) {
            return Fail("the banker's bottom is missing");
        }
        bottom.push_back(c);
        m_hand.push_back(c);
    }
    Say("takes the bottom: " + Cards(bottom));
    // Bury the six lowest cards in the game's order.
    CardList list(m_hand);
    std::vector<int> bury;
    // Each round takes the lowest card left and blanks its slot, so the next round finds another
    // one. This works on the copy in list; m_hand keeps all 45 cards until the server accepts the
    // burial.
    for (int k = 0; k < 6; ++k) {
        const int c = m_rules.GetLowestCard(list.v, PLAY_LIST_LEN, 0, m_trump, m_level);
        if (!IsValidCardCode(c)) {
            return Fail("nothing to bury");
        }
        bury.push_back(c);
        for (int& v : list.v) {
            if (v == c) {
                v = NO_CARD;
                break;
            }
        }
    }
    CBody b = Identity(BURY_BOTTOM_SIZE);
    for (int i = 0; i < 6; ++i) {
        b.Set(off::BuryCards + 4 * i, bury[i]);
    }
    int code = 0;
    if (!m_link.Request(REQ_BURY_BOTTOM, b, true, &code, nullptr)) {
        return Fail("no answer to the burial");
    }
    if (code != RC_OK) {
        return Fail("the burial was refused (code " + Int(code) + ")");
    }
    for (int c : bury) {
        // The find cannot miss: each buried card came from its own slot of a list built from
        // m_hand, which has not changed since. Erasing at end() would be undefined.
        m_hand.erase(std::find(m_hand.begin(), m_hand.end(), c));
    }
    Say("buries " + Cards(bury));
    return true;
}

// Books one play, by this seat or another. The next argument counts only while the trick is open.
void CSeatPlayer::Played(int chair, const std::vector<int>& cards, int next, int complete)
{
    // A count of 0 marks the lead. Its cards are kept in m_lead because the later plays of the
    // trick are chosen and checked against them.
    if (m_playedInTrick == 0) {
        m_lead = cards;
        ++m_trickNumber;
        m_trickText = "trick " + Int(m_trickNumber) + ":";
    }
    m_trickText += "  " + Int(chair) + "[" + Cards(cards) + "]";
    if (chair == m_chair) {
        for (int c : cards) {
            auto it = std::find(m_hand.begin(), m_hand.end(), c);
            // A card that is not in the hand is passed over, so a mismatch does not erase at
            // end().
            if (it != m_hand.end()) {
                m_hand.erase(it);
            }
        }
    }
    // The count goes 1, 2, 3 over the first three plays, and the completing fourth sets it back to
    // 0, which makes the next play a lead.
    m_playedInTrick = complete ? 0 : m_playedInTrick + 1;
    // The trick's winner leads next; it is known from the trick notice.
    m_turn = complete ? -1 : next;
}

bool CSeatPlayer::OnCardsPlayed(const CBody& body)
{
    if (!m_playing) {
        return true;
    }
    const int chair = body.Get(off::CpChair);
    const int n = body.Get(off::CpCount);
    // The count is checked before it is used to read cards from the body.
    if (chair < 0 || chair > 3 || n < 1 || n > MAX_PLAY_CARDS) {
        return Fail("bad play record");
    }
    std::vector<int> cards;
    for (int i = 0; i < n; ++i) {
        cards.push_back(body.Get(off::CpCards + 4 * i));
    }
    Played(chair, cards, body.Get(off::CpNextChair), body.Get(off::CpTrickComplete));
    return PlayIfMyTurn();
}

bool CSeatPlayer::OnTrickWon(const CBody& body)
{
    if (!m_playing) {
        return true;
    }
    const int winner = body.Get(off::TwWinner);
    if (winner < 0 || winner > 3) {
        return Fail("bad trick record");
    }
    // Partners sit opposite each other. For chair 1, ours adds chairs 1 and 3, and theirs adds
    // chairs 2 and 0.
    const int ours = body.Get(off::TwPoints + 4 * m_chair) + body.Get(off::TwPoints + 4 * ((m_chair + 2) % 4));
    const int theirs =
        body.Get(off::TwPoints + 4 * ((m_chair + 1) % 4)) + body.Get(off::TwPoints + 4 * ((m_chair + 3) % 4));
    Say(m_trickText + "  -> chair " + Int(winner) + " (points: us " + Int(ours) + ", them " + Int(theirs) + ")");
    // After the last trick the hand is empty, so nobody gets the turn and the seat waits for the
    // result notice.
    m_turn = m_hand.empty() ? -1 : winner;
    return PlayIfMyTurn();
}

bool CSeatPlayer::OnGameResult(const CBody& body)
{
    if (body.Size() < static_cast<int>(sizeof(GameResultInfo))) {
        return Fail("short result record");
    }
    memcpy(&m_result, body.Data(), sizeof m_result);
    // With both flags off, trump, play and trick notices that come before the next game start are
    // ignored.
    m_inHand = m_playing = false;
    m_turn = -1;
    ++m_hands;
    const GameResultInfo& r = m_result;
    std::string line = "result of hand " + Int(r.nGameNumber) + ": defenders " + Int(r.nDefenderPoints) + " points";
    if (r.bDefendersWonLast) {
        line += " (with the bottom's " + Int(r.nBottomPoints) + " x" + Int(r.nBottomMultiplier) + ")";
    }
    line += r.nBankerKept ? ", the banker's side keeps the deal" : ", the defenders take the deal";
    line += "; next banker chair " + Int(r.nNextBanker) + "; levels";
    for (int c = 0; c < 4; ++c) {
        line += " " + LevelText(r.LevelsAfter[c]);
    }
    line += "; score change " + Int(r.ScoreChange[m_chair]);
    Say(line);
    if (m_hands >= m_handsWanted) {
        CBody leave = Identity(LEAVE_TABLE_SIZE);
        leave.Set(off::LeaveOwnChair, m_chair);
        leave.Set(off::LeaveOwnUserId, m_userId);
        // The outcome is not checked, as the seat is finished either way. Setting m_done below
        // also keeps the close that may follow from being reported as a failure.
        m_link.Request(REQ_LEAVE_TABLE, leave, false, nullptr, nullptr);
        Say("leaves the table after " + Int(m_hands) + (m_hands == 1 ? " hand" : " hands"));
        m_done = true;
        return true;
    }
    // Ready has to be said again for each further hand; the state is reset when its game-start
    // notice comes.
    if (!m_link.Request(REQ_READY, Identity(TABLE_REQUEST_SIZE), false, nullptr, nullptr)) {
        return Fail("could not say ready");
    }
    return true;
}

// Picks cards without removing them; m_hand shrinks only in Played, once the play is accepted. An
// empty result means there was nothing to choose from.
std::vector<int> CSeatPlayer::Choose()
{
    std::vector<int> out;
    if (m_hand.empty()) {
        return out;
    }
    CardList hand(m_hand);
    if (m_playedInTrick == 0) {
        // Lead every copy of the face held most often (a triple, a pair or
        // a single), the lowest such face in the game's order.
        std::map<int, std::vector<int>> byFace;
        for (int c : m_hand) {
            byFace[GetCardFaceOf(c)].push_back(c);
        }
        // If four faces are held 3, 2, 1 and 3 times, most becomes 3 and the two triples stay as
        // candidates.
        size_t most = 0;
        for (auto& f : byFace) {
            most = std::max(most, f.second.size());
        }
        std::vector<int> candidates;
        for (auto& f : byFace) {
            if (f.second.size() == most) {
                // One card stands for its whole face, so the engine compares faces; the full set
                // is fetched again from byFace once the lowest is known.
                candidates.push_back(f.second.front());
            }
        }
        CardList cand(candidates);
        const int low = m_rules.GetLowestCard(cand.v, PLAY_LIST_LEN, 0, m_trump, m_level);
        out = byFace[GetCardFaceOf(low)];
        CardList lead(out);
        // If the engine does not accept the copies as one play under this trump and level, the
        // lowest card is led alone.
        if (m_rules.GetPlayType(lead.v, static_cast<int>(out.size()), m_trump, m_level) == PLAY_INVALID) {
            out.assign(1, low);
        }
        return out;
    }
    CardList lead(m_lead);
    int pick[PLAY_LIST_LEN];
    // Slots the engine leaves unfilled stay NO_CARD and are skipped when the picks are collected.
    std::fill(pick, pick + PLAY_LIST_LEN, NO_CARD);
    // The engine derives the suit to follow from the first card led together with trump and level,
    // so it need not be the suit printed on the card.
    const int suit = m_rules.GetPlaySuit(m_lead[0], m_trump, m_level);
    m_rules.SelectFollowCards(hand.v, PLAY_LIST_LEN, pick, suit, static_cast<int>(m_lead.size()), lead.v, m_trump,
                              m_level);
    for (int p : pick) {
        if (IsValidCardCode(p)) {
            out.push_back(p);
        }
    }
    return out;
}

// Can be called after any change of state: with no turn, or no cards left, it does nothing and
// returns true. False means that the seat has failed.
bool CSeatPlayer::PlayIfMyTurn()
{
    if (!m_playing || m_turn != m_chair || m_hand.empty()) {
        return true;
    }
    std::vector<int> cards = Choose();
    if (m_playedInTrick > 0) {
        // The hint must pass the check the client makes before it sends.
        CardList hand(m_hand), play(cards), lead(m_lead);
        const int suit = m_rules.GetPlaySuit(m_lead[0], m_trump, m_level);
        // The size is compared first, so a hint of the wrong length fails without asking the
        // engine.
        if (cards.size() != m_lead.size() ||
            !m_rules.CheckFollow(hand.v, PLAY_LIST_LEN, play.v, static_cast<int>(cards.size()), suit,
                                 static_cast<int>(m_lead.size()), lead.v, m_trump, m_level)) {
            return Fail("the follow hint " + Cards(cards) + " does not follow " + Cards(m_lead));
        }
    }
    return SendPlay(cards);
}

// Takes the cards by value because a correction replaces them. There are two tries: the cards
// chosen, then those the server names.
bool CSeatPlayer::SendPlay(std::vector<int> cards)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Each card adds 4 bytes to the header, so a triple needs PLAY_HEADER_SIZE + 12.
        CBody play = Identity(PLAY_HEADER_SIZE + 4 * static_cast<int>(cards.size()));
        play.Set(20, 1);  // the sender's table
        play.Set(off::PlaySenderChair, m_chair);
        play.Set(off::PlaySenderUserId, m_userId);
        play.Set(off::PlayCount, static_cast<int>(cards.size()));
        for (size_t i = 0; i < cards.size(); ++i) {
            play.Set(off::PlayCards + 4 * static_cast<int>(i), cards[i]);
        }
        int code = 0;
        CBody reply;
        if (!m_link.Request(REQ_PLAY_CARDS, play, true, &code, &reply)) {
            return Fail("no answer to a play");
        }
        if (code == RC_OK) {
            m_turn = -1;
            // The reply carries the next chair at 0 and the trick-complete flag at 4. When this
            // play completes the trick, Played sets the turn to -1 and the call below does nothing
            // until the trick notice names the winner.
            Played(m_chair, cards, reply.Get(0), reply.Get(4));
            return PlayIfMyTurn();
        }
        if (code != RC_PLAY_CORRECTED) {
            // Counts outright refusals only; a corrected throw does not add to it.
            ++m_refused;
            return Fail("the server refused the play " + Cards(cards) + " (code " + Int(code) + ")");
        }
        // A throw that does not hold: play what the server names instead.
        const int n = reply.Get(off::CorrCount);
        if (n < 1 || n > MAX_PLAY_CARDS) {
            return Fail("bad correction");
        }
        cards.clear();
        for (int i = 0; i < n; ++i) {
            // The cards named by the server go out through the same request on the second pass,
            // and m_hand is still untouched at this point.
            cards.push_back(reply.Get(off::CorrCards + 4 * i));
        }
        Say("the throw does not hold; plays " + Cards(cards));
    }
    // Reached when the second try is answered with yet another correction; stopping here keeps the
    // exchange from going on without end.
    return Fail("the corrected play was not taken");
}
