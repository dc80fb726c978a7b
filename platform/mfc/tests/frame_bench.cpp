// Benchmark, not a test: the time to create and destroy the test frame with
// its panes (a dialog bar, a 1 x 2 splitter whose right cell is a 2 x 1
// splitter, three form views) through the document template, hidden, as
// the client's main frame is built. Prints the figures; asserts nothing.
//   mfc_frame_bench [rounds]
#include "frame_test_res.h"
#include "mfc/frame.h"
#include "mfc/splitter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CBenchDoc : public CDocument {
    DECLARE_DYNCREATE(CBenchDoc)
};
IMPLEMENT_DYNCREATE(CBenchDoc, CDocument)

class CBenchForm : public CFormView {
    DECLARE_DYNCREATE(CBenchForm)
public:
    CBenchForm() : CFormView(IDD_FRAME_TEST_FORM) {}
};
IMPLEMENT_DYNCREATE(CBenchForm, CFormView)

class CBenchFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CBenchFrame)
public:
    CDialogBar m_bar;
    CSplitterWnd m_outer;
    CSplitterWnd m_inner;

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs)) {
            return FALSE;
        }
        // The style is replaced, not added to: no caption, no border and no WS_VISIBLE. The fixed
        // place and size give every round the same layout work.
        cs.style = WS_POPUP | WS_CLIPCHILDREN;
        cs.x = 0;
        cs.y = 0;
        cs.cx = 1024;
        cs.cy = 768;
        return TRUE;
    }
    int OnCreate(CREATESTRUCTA* cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1) {
            return -1;
        }
        // Create answers TRUE or FALSE, while WM_CREATE wants 0 to go on and -1 to give the window
        // up.
        return m_bar.Create(this, IDD_FRAME_TEST_BAR, CBRS_TOP, IDD_FRAME_TEST_BAR) ? 0 : -1;
    }
    BOOL OnCreateClient(CREATESTRUCTA*, CCreateContext* context) override
    {
        // m_outer must be a window before it can be the parent of m_inner, which fills cell (0, 1)
        // by taking that cell's id. The first FALSE skips the rest.
        return m_outer.CreateStatic(this, 1, 2) &&
               m_outer.CreateView(0, 0, RUNTIME_CLASS(CBenchForm), CSize(739, 0), context) &&
               m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)) &&
               m_inner.CreateView(0, 0, RUNTIME_CLASS(CBenchForm), CSize(0, 150), context) &&
               m_inner.CreateView(1, 0, RUNTIME_CLASS(CBenchForm), CSize(0, 0), context);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CBenchFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CBenchFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

double Now()
{
    // Read once, in the first call and before its counter is read, so no measured interval
    // contains it.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    // Milliseconds: at 10,000,000 ticks a second, 25,000 ticks give 2.5.
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, so "abc", "0" and "-5" all run one round; report()
    // needs at least one figure.
    int rounds = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 200;
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CBenchDoc), RUNTIME_CLASS(CBenchFrame),
                            RUNTIME_CLASS(CBenchForm));
    std::vector<double> create;
    std::vector<double> destroy;
    for (int i = 0; i < rounds; ++i) {
        double start = Now();
        CFrameWnd* frame = nullptr;
        if (!tmpl.OpenDocumentFile(nullptr, FALSE, &frame) || !frame) {
            std::printf("the frame could not be created\n");
            return 1;
        }
        double made = Now();
        frame->DestroyWindow();
        // Counted as part of the destroy time, since gone is read after it.
        AfxDeleteTempWindows();
        double gone = Now();
        create.push_back(made - start);
        destroy.push_back(gone - made);
    }
    // Sorts the caller's vector in place, which loses the order of the rounds; the sums over the
    // first and last ten must be taken before.
    auto report = [rounds](const char* what, std::vector<double>& ms) {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (double m : ms) {
            sum += m;
        }
        // With an even count the median is the upper of the two middle values: index 100 of 200.
        std::printf("%-8s mean %.3f ms  median %.3f ms  min %.3f ms  max %.3f ms  (%d rounds)\n", what, sum / rounds,
                    ms[ms.size() / 2], ms.front(), ms.back(), rounds);
    };
    std::printf("frame with a dialog bar, two splitters and three form views, hidden:\n");
    double firstTen = 0;
    double lastTen = 0;
    // Below 20 rounds the two groups overlap: with 12, they are rounds 0 to 9 and 2 to 11. With
    // ten or fewer both hold the same rounds.
    for (int i = 0; i < std::min(rounds, 10); ++i) {
        firstTen += create[static_cast<size_t>(i)] + destroy[static_cast<size_t>(i)];
        lastTen +=
            create[create.size() - 1 - static_cast<size_t>(i)] + destroy[destroy.size() - 1 - static_cast<size_t>(i)];
    }
    report("create", create);
    report("destroy", destroy);
    // Equal sums mean that nothing piles up from frame to frame.
    std::printf("first ten rounds %.1f ms, last ten %.1f ms\n", firstTen, lastTen);
    return 0;
}
