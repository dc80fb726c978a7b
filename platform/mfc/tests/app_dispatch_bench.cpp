// Speed of one message through the window layer (not a test; run it by hand
// under Wine, it prints nanoseconds per message):
//   sent:   SendMessage to a window of ours whose row is in the base class of
//           a three-level map chain, against a bare window procedure;
//   loop:   what the thread loop adds to a message for a child window of
//           ours (the pre-translation walk up to the top-level window, the
//           thread's turn, then the dispatch through the map), against the
//           dispatch of the same message to a bare window;
//   posted: PostMessage and the thread loop's PumpMessage, against a bare
//           GetMessage/TranslateMessage/DispatchMessage loop (Wine's queue
//           dominates this one).
#include "mfc/app.h"

#include <cstdio>

namespace {

constexpr UINT kPing = WM_APP + 1540;
constexpr UINT kOther1 = WM_APP + 1541;
constexpr UINT kOther2 = WM_APP + 1542;
constexpr UINT kOther3 = WM_APP + 1543;
constexpr int kSends = 200000;
constexpr int kBatch = 50;  // posts in flight at once (a long queue is slow to search)
constexpr int kBatches = 200;

long g_count = 0;

class CBenchBase : public CWnd {
public:
    LRESULT OnPing(WPARAM, LPARAM)
    {
        ++g_count;
        return 1;
    }
    LRESULT OnOther(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchBase, CWnd)
ON_MESSAGE(kOther1, OnOther)
ON_MESSAGE(kPing, OnPing)
END_MESSAGE_MAP()

class CBenchMid : public CBenchBase {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchMid, CBenchBase)
ON_MESSAGE(kOther2, OnOther)
ON_MESSAGE(kOther3, OnOther)
END_MESSAGE_MAP()

class CBenchWnd : public CBenchMid {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBenchWnd, CBenchMid)
ON_MESSAGE(kOther1, OnOther)
ON_MESSAGE(kOther3, OnOther)
END_MESSAGE_MAP()

LRESULT CALLBACK BareProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPing) {
        ++g_count;
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double NsPerMessage(double seconds, int messages)
{
    return seconds * 1e9 / messages;
}

}  // namespace

int main()
{
    CWinApp app("mfc_dispatch_bench");
    CBenchWnd top;
    CBenchWnd child;
    if (!top.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr) ||
        !child.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, top.GetSafeHwnd(), nullptr)) {
        std::printf("windows not created\n");
        return 1;
    }
    app.m_pMainWnd = &top;

    WNDCLASSA wc = {};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "YatBenchBare";
    ::RegisterClassA(&wc);
    HWND bareTop =
        ::CreateWindowExA(0, "YatBenchBare", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, wc.hInstance, nullptr);
    HWND bareChild =
        ::CreateWindowExA(0, "YatBenchBare", "", WS_CHILD, 0, 0, 10, 10, bareTop, nullptr, wc.hInstance, nullptr);

    // Sent messages.
    g_count = 0;
    double t0 = Now();
    for (int i = 0; i < kSends; ++i) {
        ::SendMessageA(child.GetSafeHwnd(), kPing, 0, 0);
    }
    double ours = Now() - t0;
    t0 = Now();
    for (int i = 0; i < kSends; ++i) {
        ::SendMessageA(bareChild, kPing, 0, 0);
    }
    double bare = Now() - t0;
    std::printf("sent:   ours %.0f ns/message, bare window procedure %.0f ns/message (%ld handled)\n",
                NsPerMessage(ours, kSends), NsPerMessage(bare, kSends), g_count);

    // One message as the loop handles it, without the queue.
    g_count = 0;
    MSG msg = {};
    msg.message = kPing;
    t0 = Now();
    for (int i = 0; i < kSends; ++i) {
        msg.hwnd = child.GetSafeHwnd();
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    ours = Now() - t0;
    t0 = Now();
    for (int i = 0; i < kSends; ++i) {
        msg.hwnd = bareChild;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    bare = Now() - t0;
    std::printf("loop:   ours %.0f ns/message (walk, thread, map), bare dispatch %.0f ns/message (%ld handled)\n",
                NsPerMessage(ours, kSends), NsPerMessage(bare, kSends), g_count);

    // Posted messages through the loops.
    g_count = 0;
    ours = 0;
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kBatch; ++i) {
            ::PostMessageA(child.GetSafeHwnd(), kPing, 0, 0);
        }
        t0 = Now();
        for (int i = 0; i < kBatch; ++i) {
            app.PumpMessage();
        }
        ours += Now() - t0;
    }
    bare = 0;
    for (int b = 0; b < kBatches; ++b) {
        for (int i = 0; i < kBatch; ++i) {
            ::PostMessageA(bareChild, kPing, 0, 0);
        }
        t0 = Now();
        for (int i = 0; i < kBatch; ++i) {
            ::GetMessageA(&msg, nullptr, 0, 0);
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        bare += Now() - t0;
    }
    int posted = kBatch * kBatches;
    std::printf("posted: ours %.0f ns/message (loop, walk, map), bare loop %.0f ns/message (%ld handled)\n",
                NsPerMessage(ours, posted), NsPerMessage(bare, posted), g_count);

    app.m_pMainWnd = nullptr;
    ::DestroyWindow(bareTop);
    child.DestroyWindow();
    top.DestroyWindow();
    return 0;
}
