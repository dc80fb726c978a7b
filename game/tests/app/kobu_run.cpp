// The game's application as the end-to-end test runs it (kobu_run.sh): the
// real CKobuApp with its frame, table view and connection, started by the
// stand-in hall against the host build's stand-in server. A thread timer
// follows what happens and acts where a later pane (the start button) is
// not there yet: once the game is entered it sends the ready request
// through the connection, follows the game start and the deal, saves
// screenshots, then closes the window and answers the closing question.
// Every step goes to YAT_FRAME_OUT, one line each; the script compares
// them, the server's log and the hall's log with what must happen.
#include "frame_run_support.h"
#include "game_records.h"
#include "kobu_app.h"
#include "main_frame.h"
#include "rule_table.h"
#include "table_sounds.h"
#include "table_view.h"
#include "yat_wincapture.h"

#include <string>

namespace {

constexpr UINT kPollMs = 100;
// After the call window: how long the table is watched before closing.
constexpr DWORD kAfterDealMs = 1500;

class CRunKobuApp : public CKobuApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override
    {
        Note("exit silence %d reject %d", GetSilence(), GetRejectKanPaiAsk());
        return CKobuApp::ExitInstance();
    }
    void PlayGameSound(UINT soundId, DWORD flags) override
    {
        Note("sound asked %u mode %lu", soundId, static_cast<unsigned long>(flags));
        CKobuApp::PlayGameSound(soundId, flags);
    }
    void Poll();

protected:
    BOOL PlaySoundNow(UINT soundId, DWORD flags) override
    {
        Note("sound played %u", soundId);
        return CKobuApp::PlaySoundNow(soundId, flags);
    }

private:
    int m_step = 0;
    DWORD m_stepStart = 0;
    void Next()
    {
        ++m_step;
        m_stepStart = ::GetTickCount();
    }
    DWORD Elapsed() const { return ::GetTickCount() - m_stepStart; }
};

CRuleTable& g_rules = GetGameRules();
CRunKobuApp theApp;

void CALLBACK PollProc(HWND, UINT, UINT_PTR, DWORD)
{
    theApp.Poll();
}

BOOL CRunKobuApp::InitInstance()
{
    BOOL started = CKobuApp::InitInstance();
    Note("started %d silence %d reject %d", started, GetSilence(), GetRejectKanPaiAsk());
    if (started && m_pMainWnd) {
        char title[256] = {};
        ::GetWindowTextA(m_pMainWnd->m_hWnd, title, sizeof title);
        Note("window zoomed %d title %s", ::IsZoomed(m_pMainWnd->m_hWnd) ? 1 : 0, title);
        Note("enter param %d", GetEnterGameParam());
        ::SetTimer(nullptr, 0, kPollMs, PollProc);
    }
    return started;
}

void CRunKobuApp::Poll()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView* table = frame ? frame->GetGameTableView() : nullptr;
    if (!table) {
        return;
    }
    switch (m_step) {
    case 0:
        if (table->IsEntered()) {
            Note("entered");
            // The game's sounds go through the application: silenced here.
            PlayGameSound(SOUND_PLAY, SOUND_MODE_SYNC);
            PlayGameSound(SOUND_CLICK, SOUND_MODE_NOSTOP);
            YatSaveWindowShot(frame->m_hWnd, "kobu_run_entered.png");
            CString text;
            RequestBody body = BuildIdentityBody(MakeRequestIdentity(GetHandOver()));
            Note("ready sent %d", GetGameConnection().SendPlayerReady(text, body.data()));
            Next();
        }
        break;
    case 1:
        if (table->IsDealAndCall()) {
            Note("game start calling %d level %d", GetGameState().IsCallingPhase(), GetGameState().GetLevel());
            Next();
        }
        break;
    case 2:
        // Half way through the deal.
        if (table->GetCardBoard().GetCardsDealt() >= 78) {
            Note("dealing %d", table->GetCardBoard().IsDealing() ? 1 : 0);
            YatSaveWindowShot(frame->m_hWnd, "kobu_run_deal.png");
            Next();
        }
        break;
    case 3:
        if (!table->GetCardBoard().IsDealing()) {
            // Every card of the deck went to a hand.
            CCardBoard& cards = table->GetCardBoard();
            int dealt = 0;
            for (int position = 0; position < SEAT_COUNT; ++position) {
                dealt += cards.CountHandCards(position);
            }
            int deck = 0;
            for (int place = 0; place < DEAL_CARDS; ++place) {
                const CardSprite* s = cards.GetDeckPlace(place);
                deck += s && s->Present ? 1 : 0;
            }
            Note("deal finished %d cards %d deck %d own hand %d call timer %d", GetGameState().GetDealFinished(), dealt,
                 deck, cards.CountHandCards(OWN_SEAT), cards.IsCallTimerArmed() ? 1 : 0);
            Next();
        }
        break;
    case 4:
        // The call window closes with a pass (the game's call seconds).
        if (!table->GetCardBoard().IsCallTimerArmed()) {
            Note("call window closed after %lu ms", static_cast<unsigned long>(Elapsed()));
            Next();
        }
        break;
    case 5:
        if (Elapsed() > kAfterDealMs) {
            YatSaveWindowShot(frame->m_hWnd, "kobu_run_after_deal.png");
            Note("closing");
            frame->PostMessage(WM_CLOSE);
            Next();
        }
        break;
    case 6:
        // The framework asks whether to leave a running game: yes.
        if (HWND box = YatFindThreadWindow("#32770")) {
            if (::IsWindowVisible(box)) {
                Note("closing box");
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                Next();
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace
