// Times the table's paints under Wine with QueryPerformanceCounter: N full
// repaints (background, seat panels, the four hands, played cards, the
// bottom, off-screen and copied to the window) at 1024 x 768 and
// 1920 x 1080, and the deal's step (deck, dealt card and my hand repainted).
// Prints milliseconds per repaint; not a test.
#include "draw_test_support.h"

#include "table_timers.h"
#include "table_paint.h"
#include "yat_wincapture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace {

const char* const kNames[4] = {"东家", "南家", "西家", "北家"};

double Now()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0) {
        ::QueryPerformanceFrequency(&frequency);
    }
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// A table in play: full hands, a card from every seat, the bottom stacked.
void SetUpTable(CTestTablePane& pane)
{
    pane.SeatPlayers(kNames);
    pane.cards.LayoutDeck();
    pane.cards.ClearBottom();
    pane.cards.LayoutHands();
    pane.cards.LayoutPlayed();
    int hand[45];
    std::fill(hand, hand + 45, -1);
    for (int i = 0; i < 39; ++i) {
        hand[i] = i * 4 % 156;
    }
    for (int p = 0; p < 4; ++p) {
        pane.cards.SetHandCards(p, 39, hand);
        pane.cards.SetHandFaceDown(p, p != 3);
    }
    int played[45];
    std::fill(played, played + 45, -1);
    for (int p = 0; p < 4; ++p) {
        played[0] = 16 + p;
        played[1] = 29 + p;
        pane.cards.SetPlayedCards(p, 2, played);
    }
    int six[6] = {3, 17, 44, 70, 101, 140};
    pane.cards.SetBottomCards(six, 1);
    pane.cards.SetBottomLayout(false);
    pane.cards.ShowBottom(1);
    pane.seats.SetPoints(1, 40);
    pane.seats.SetHeartFivesTaken(1, 2);
    pane.seats.CSeatBoardCore::StartClock(3, 15);
}

// keep: one off-screen picture for every paint (as a view that keeps its
// buffer), else a new one per paint.
double FullRepaints(int width, int height, int count, bool keep)
{
    CTestTablePane pane;
    if (!pane.Open(width, height, FALSE)) {
        return -1;
    }
    SetUpTable(pane);
    CClientDC window(&pane);
    double best = 1e9;
    // Three rounds; the best one is reported (Wine's first paints warm caches).
    CPaintBuffer kept;
    for (int round = 0; round < 3; ++round) {
        double start = Now();
        for (int i = 0; i < count; ++i) {
            if (keep) {
                CDC* mem = kept.Get(&window, CSize(width, height));
                pane.PaintTable(mem);
                window.BitBlt(0, 0, width, height, mem, 0, 0, SRCCOPY);
                continue;
            }
            COffscreen off(&window, CRect(0, 0, width, height));
            pane.PaintTable(off.Dc());
            off.CopyTo(&window);
        }
        best = std::min(best, (Now() - start) / count);
    }
    return best;
}

// The parts of one paint, for finding where the time goes.
void PaintParts(int width, int height, int count)
{
    CTestTablePane pane;
    if (!pane.Open(width, height, FALSE)) {
        return;
    }
    SetUpTable(pane);
    CClientDC window(&pane);
    COffscreen off(&window, CRect(0, 0, width, height));
    CRect all(0, 0, width, height);
    double t0 = Now();
    for (int i = 0; i < count; ++i) {
        pane.DrawTableBackground(off.Dc(), all);
    }
    double t1 = Now();
    for (int i = 0; i < count; ++i) {
        for (int seat = 0; seat < 4; ++seat) {
            pane.seats.DrawSeatPanel(off.Dc(), seat);
        }
    }
    double t2 = Now();
    for (int i = 0; i < count; ++i) {
        for (int p = 0; p < 4; ++p) {
            pane.cards.DrawHand(off.Dc(), p);
        }
    }
    double t3 = Now();
    for (int i = 0; i < count; ++i) {
        for (int p = 0; p < 4; ++p) {
            pane.cards.DrawPlayed(off.Dc(), p);
        }
        pane.cards.DrawBottom(off.Dc());
    }
    double t4 = Now();
    for (int i = 0; i < count; ++i) {
        off.CopyTo(&window);
    }
    double t5 = Now();
    std::printf("  parts %dx%d: background %.2f, panels %.2f, hands %.2f, played and bottom %.2f, copy %.2f ms\n",
                width, height, (t1 - t0) / count, (t2 - t1) / count, (t3 - t2) / count, (t4 - t3) / count,
                (t5 - t4) / count);
}

double DealSteps(int width, int height)
{
    CTestTablePane pane;
    if (!pane.Open(width, height, FALSE)) {
        return -1;
    }
    pane.SeatPlayers(kNames);
    GameStartInfo start;
    std::memset(&start, 0, sizeof(start));
    start.nGameNumber = 1;
    start.nLevel = 1;
    start.nCallTrumpSeconds = 5;
    for (int i = 0; i < 45; ++i) {
        start.Hand[i] = i < 39 ? i * 4 % 156 : -1;
    }
    pane.state.ApplyGameStart(&start);
    pane.state.MarkGameStarted();
    pane.cards.OnGameStart();
    pane.UpdateWindow();
    int steps = 0;
    double start_ms = Now();
    while (pane.cards.IsDealing() && steps < 400) {
        pane.SendMessage(WM_TIMER, IDT_DEAL, 0);
        ++steps;
    }
    return steps ? (Now() - start_ms) / steps : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    int count = argc > 1 ? std::atoi(argv[1]) : 50;
    if (count < 1) {
        count = 1;
    }
    for (bool keep : {false, true}) {
        const char* how = keep ? "kept off-screen" : "new off-screen";
        std::printf("full repaint 1024x768, %s: %.2f ms\n", how, FullRepaints(1024, 768, count, keep));
        std::printf("full repaint 1920x1080, %s: %.2f ms\n", how, FullRepaints(1920, 1080, count, keep));
    }
    PaintParts(1024, 768, count);
    PaintParts(1920, 1080, count);
    std::printf("deal step 1024x768: %.2f ms (mean of the whole deal)\n", DealSteps(1024, 768));
    return 0;
}
