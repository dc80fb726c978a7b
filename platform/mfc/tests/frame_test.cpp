// Frames, views and splitters on real windows: a document opened through
// the single-document template with its frame and form view, failed opens
// that leave nothing behind, a static splitter in a splitter with a dialog
// bar laid out after resizes, command routing through the active view, bar
// drags within their limits, the form's dialog keys, scrolling, and a
// screenshot of the test frame.
#include "frame_test_res.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "mfc/frame.h"
#include "mfc/gdi.h"
#include "mfc/splitter.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// How gtest shows the coordinate classes.
void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
// gtest finds PrintTo through the namespace of the argument's class, so these overloads stay
// outside the unnamed namespace below.
void PrintTo(const CPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// The handlers append here and the tests compare the whole list, so a command that reaches two
// handlers fails as surely as one that reaches none.
std::vector<std::string> g_log;

void Log(const std::string& s)
{
    g_log.push_back(s);
}

// Objects made and deleted, so that every open is seen to clean up.
struct Counts {
    // Constructors and destructors count in pairs; equal pairs mean nothing was leaked. SetUp
    // resets them, and tests that loop over cases do so again for each case.
    int docs = 0;
    int docsDeleted = 0;
    int views = 0;
    int viewsDeleted = 0;
    int frames = 0;
    int framesDeleted = 0;
    int newDocs = 0;
    int initialUpdates = 0;
};
Counts g_counts;
// Makes the next OnNewDocument refuse, which is how a test fails an open at the document. SetUp
// clears it.
bool g_failNewDocument = false;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { ++g_counts.docs; }
    ~CTestDoc() override { ++g_counts.docsDeleted; }
    BOOL OnNewDocument() override
    {
        // Counted before the answer, so a refused attempt counts too; the base class is not called
        // then.
        ++g_counts.newDocs;
        return !g_failNewDocument && CDocument::OnNewDocument();
    }
    void OnDocCommand() { Log("doc"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_FRAME_TEST_DOC, OnDocCommand)
END_MESSAGE_MAP()

// A form view of the test form, counted; its commands are logged with its
// pane id.
class CTestForm : public CFormView {
    DECLARE_DYNCREATE(CTestForm)
public:
    // Either this constructor or the next one runs for a form, so each view is counted once,
    // derived classes included.
    CTestForm() : CFormView(IDD_FRAME_TEST_FORM) { ++g_counts.views; }
    explicit CTestForm(UINT templateId) : CFormView(templateId) { ++g_counts.views; }
    ~CTestForm() override { ++g_counts.viewsDeleted; }
    void OnInitialUpdate() override
    {
        ++g_counts.initialUpdates;
        CFormView::OnInitialUpdate();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        CFormView::DoDataExchange(pDX);
        // Derived forms with other templates pass through here too, and DDX_Control on a control
        // that a template does not have fails the whole exchange.
        if (GetTemplateId() == IDD_FRAME_TEST_FORM) {
            DDX_Control(pDX, IDC_FRAME_TEST_EDIT, m_edit);
        }
    }
    // The id is the pane's, which tells apart two views of this same class in one split frame.
    void OnShared() { Log("form " + std::to_string(GetDlgCtrlID())); }
    void OnOK() { Log("form ok"); }

    CWnd m_edit;  // bound by the data exchange
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestForm, CFormView)
BEGIN_MESSAGE_MAP(CTestForm, CFormView)
ON_COMMAND(ID_FRAME_TEST_SHARED, OnShared)
ON_COMMAND(IDOK, OnOK)
END_MESSAGE_MAP()

class CListForm : public CTestForm {
    DECLARE_DYNCREATE(CListForm)
public:
    CListForm() : CTestForm(IDD_FRAME_TEST_FORM2) {}
    // Not virtual, so it hides the base handler rather than overriding it. The entry in this
    // class's own message map is what brings the command here, as the map of the derived class is
    // searched first.
    void OnShared() { Log("list"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CListForm, CTestForm)
BEGIN_MESSAGE_MAP(CListForm, CTestForm)
ON_COMMAND(ID_FRAME_TEST_SHARED, OnShared)
END_MESSAGE_MAP()

// A form that binds a control its template does not have.
class CMisboundForm : public CTestForm {
    DECLARE_DYNCREATE(CMisboundForm)
public:
    CWnd m_missing;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The base binds m_edit first, so that binding stands even though the next line fails the
        // exchange.
        CTestForm::DoDataExchange(pDX);
        DDX_Control(pDX, 4242, m_missing);
    }
};
IMPLEMENT_DYNCREATE(CMisboundForm, CTestForm)

// Forms no view may be made of: a pop-up template, and one that is missing.
class CPopupForm : public CTestForm {
    DECLARE_DYNCREATE(CPopupForm)
public:
    CPopupForm() : CTestForm(IDD_FRAME_TEST_POPUP) {}
};
IMPLEMENT_DYNCREATE(CPopupForm, CTestForm)

class CMissingForm : public CTestForm {
    DECLARE_DYNCREATE(CMissingForm)
public:
    CMissingForm() : CTestForm(999) {}
};
IMPLEMENT_DYNCREATE(CMissingForm, CTestForm)

// A plain scrolling view that records where its drawing starts.
class CDrawingView : public CScrollView {
    DECLARE_DYNCREATE(CDrawingView)
public:
    // Not a CTestForm, so it has to keep the view counts itself.
    CDrawingView() { ++g_counts.views; }
    ~CDrawingView() override { ++g_counts.viewsDeleted; }
    void OnDraw(CDC* dc) override
    {
        POINT origin;
        ::GetViewportOrgEx(dc->GetSafeHdc(), &origin);
        // The viewport origin is the scroll position negated: scrolled 100 across and 30 down, it
        // logs "draw -100 -30".
        Log("draw " + std::to_string(origin.x) + " " + std::to_string(origin.y));
    }
};
IMPLEMENT_DYNCREATE(CDrawingView, CScrollView)

// A frame that is a pop-up (no caption, so the client is the window) and
// keeps the document's title in its own.
class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    // Derived frames count through this constructor, so none of them adds a count of its own.
    CTestFrame() { ++g_counts.frames; }
    ~CTestFrame() override { ++g_counts.framesDeleted; }
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        if (!CFrameWnd::PreCreateWindow(cs)) {
            return FALSE;
        }
        // Of the style that came in only two bits survive: FWS_ADDTOTITLE, which decides how the
        // title is built, and WS_CLIPCHILDREN. Caption, borders and WS_VISIBLE go. A menu still
        // takes its height from the 400 x 300 window.
        cs.style = (cs.style & (FWS_ADDTOTITLE | WS_CLIPCHILDREN)) | WS_POPUP;
        cs.x = 0;
        cs.y = 0;
        cs.cx = 400;
        cs.cy = 300;
        return TRUE;
    }
    // Answers the same command as the forms do, with another text, so the log shows whether the
    // view or the frame was asked.
    void OnShared() { Log("frame shared"); }
    void OnFrameOnly() { Log("frame only"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_FRAME_TEST_SHARED, OnShared)
ON_COMMAND(ID_FRAME_TEST_FRAME_ONLY, OnFrameOnly)
END_MESSAGE_MAP()

// The game frame's way: the title is not joined with the document's.
class CPlainTitleFrame : public CTestFrame {
    DECLARE_DYNCREATE(CPlainTitleFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override
    {
        if (!CTestFrame::PreCreateWindow(cs)) {
            return FALSE;
        }
        // Must follow the base call, which lets this bit through. Without the bit the title is the
        // application's alone, "框架测试", and not "测试文档 - 框架测试".
        cs.style &= ~FWS_ADDTOTITLE;
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CPlainTitleFrame, CTestFrame)

constexpr int kFormWidth = 200;      // the left column's ideal width
constexpr int kListHeight = 100;     // the top right row's ideal height
constexpr DWORD kBarStyle = 0x2830;  // top, border at the bottom, tool tips, fly-by

// The main frame's shape: a dialog bar at the top, a 1 x 2 splitter whose
// right cell is a 2 x 1 splitter.
class CSplitFrame : public CTestFrame {
    DECLARE_DYNCREATE(CSplitFrame)
public:
    CDialogBar m_bar;
    CSplitterWnd m_outer;
    CSplitterWnd m_inner;

    // Not an override: WM_CREATE reaches it through ON_WM_CREATE in this class's map, so it has to
    // call the base itself. The bar is made after the base call, and its TRUE or FALSE is turned
    // into 0 or -1.
    int OnCreate(CREATESTRUCTA* cs)
    {
        if (CTestFrame::OnCreate(cs) == -1) {
            return -1;
        }
        return m_bar.Create(this, IDD_FRAME_TEST_BAR, kBarStyle, IDD_FRAME_TEST_BAR) ? 0 : -1;
    }
    BOOL OnCreateClient(CREATESTRUCTA*, CCreateContext* context) override
    {
        // Each step needs the one before: m_inner's parent is m_outer, and its id is that of cell
        // (0, 1), which makes it the pane there. The context is handed to each view so that all
        // three join the same document. Only sizes before the last row or column count, since the
        // last takes the rest; hence the zeros.
        return m_outer.CreateStatic(this, 1, 2) &&
               m_outer.CreateView(0, 0, RUNTIME_CLASS(CTestForm), CSize(kFormWidth, 0), context) &&
               m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE, m_outer.IdFromRowCol(0, 1)) &&
               m_inner.CreateView(0, 0, RUNTIME_CLASS(CListForm), CSize(0, kListHeight), context) &&
               m_inner.CreateView(1, 0, RUNTIME_CLASS(CTestForm), CSize(0, 0), context);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSplitFrame, CTestFrame)
BEGIN_MESSAGE_MAP(CSplitFrame, CTestFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

// Bars on three sides, made in this order: the top one spans the frame,
// the left one what is below it, the bottom one what is right of that.
class CThreeBarFrame : public CTestFrame {
    DECLARE_DYNCREATE(CThreeBarFrame)
public:
    CDialogBar m_top;
    CDialogBar m_left;
    CDialogBar m_bottom;

    int OnCreate(CREATESTRUCTA* cs)
    {
        if (CTestFrame::OnCreate(cs) == -1) {
            return -1;
        }
        // The order of these calls is the docking order that the test checks; swapping two of them
        // changes which bar gets a corner. The ids 1, 2 and 3 keep the bars apart, as two of them
        // share a template.
        return m_top.Create(this, IDD_FRAME_TEST_BAR, CBRS_TOP, 1) &&
                       m_left.Create(this, IDD_FRAME_TEST_FORM2, CBRS_LEFT, 2) &&
                       m_bottom.Create(this, IDD_FRAME_TEST_BAR, CBRS_BOTTOM, 3)
                   ? 0
                   : -1;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CThreeBarFrame, CTestFrame)
BEGIN_MESSAGE_MAP(CThreeBarFrame, CTestFrame)
ON_WM_CREATE()
END_MESSAGE_MAP()

// A splitter whose second pane cannot be made: the first pane has joined
// the document by then.
class CBrokenSplitFrame : public CTestFrame {
    DECLARE_DYNCREATE(CBrokenSplitFrame)
public:
    CSplitterWnd m_outer;
    BOOL OnCreateClient(CREATESTRUCTA*, CCreateContext* context) override
    {
        // The first CreateView works and the second cannot, so this returns FALSE with one live
        // view already attached. The failed open has to destroy that view along with the frame.
        return m_outer.CreateStatic(this, 1, 2) &&
               m_outer.CreateView(0, 0, RUNTIME_CLASS(CTestForm), CSize(kFormWidth, 0), context) &&
               m_outer.CreateView(0, 1, RUNTIME_CLASS(CMissingForm), CSize(0, 0), context);
    }
};
IMPLEMENT_DYNCREATE(CBrokenSplitFrame, CTestFrame)

// A rectangle of a child window in its frame's client coordinates.
CRect RectIn(const CWnd* wnd, const CWnd* frame)
{
    CRect r;
    ::GetWindowRect(wnd->m_hWnd, &r);
    ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    // MapWindowPoints took the rectangle as two points, from the screen (nullptr) to the client
    // area of the frame.
    return r;
}

// Copied into a std::string so that EXPECT_EQ compares the text and not two pointers.
std::string Title(const CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
}

class FrameTest : public ::testing::Test {
protected:
    // A frame deletes itself when its window is destroyed. A test that destroys it must therefore
    // set this to nullptr, or TearDown would read a freed object. A frame left here is destroyed
    // by TearDown.
    CFrameWnd* frame = nullptr;
    size_t windowsBefore = 0;

    void SetUp() override
    {
        g_log.clear();
        g_counts = Counts{};
        g_failNewDocument = false;
        // A baseline rather than zero, so window objects that exist before the test do not matter.
        windowsBefore = AfxPermanentWindowCount();
    }
    void TearDown() override
    {
        // By now the test's own template is gone, since it was a local of the test body. A frame
        // still open here is thus destroyed after its template, the order that
        // TheTemplateFreesTheDocumentItStillHolds looks at closely.
        if (frame && ::IsWindow(frame->m_hWnd)) {
            frame->DestroyWindow();
        }
        // Temporary window objects are dropped first; then the permanent ones are compared with
        // the baseline.
        AfxDeleteTempWindows();
        EXPECT_EQ(AfxPermanentWindowCount(), windowsBefore) << "no window object is left";
        EXPECT_EQ(g_counts.views, g_counts.viewsDeleted) << "every view created by class went";
        EXPECT_EQ(g_counts.frames, g_counts.framesDeleted) << "every frame created by class went";
    }
    CSplitFrame* OpenSplitFrame(CSingleDocTemplate& tmpl)
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void. The
        // callers assert on the returned pointer instead. The cast holds only for a template made
        // with CSplitFrame.
        EXPECT_NE(tmpl.OpenDocumentFile(nullptr, FALSE, &frame), nullptr);
        return frame ? static_cast<CSplitFrame*>(frame) : nullptr;
    }
    // Gives the window a client area of width x height (a frame with a menu
    // has its menu bar above it).
    static void Resize(CWnd* wnd, int width, int height)
    {
        CRect window;
        CRect client;
        wnd->GetWindowRect(&window);
        wnd->GetClientRect(&client);
        // SetWindowPos takes the outer size, so the part outside the client area is added. With a
        // menu 20 high, a client of 333 x 222 needs a window of 333 x 242.
        wnd->SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(),
                          height + window.Height() - client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        wnd->GetClientRect(&client);
        // The menu bar may wrap at another width and change its height, which would spoil the sum
        // above; this catches it.
        EXPECT_EQ(client, CRect(0, 0, width, height));
    }
};

TEST_F(FrameTest, OpenDocumentFileBuildsTheFrameAndItsFormView)
{
    struct Case {
        const CRuntimeClass* frameClass;
        const char* title;
    } cases[] = {
        {RUNTIME_CLASS(CTestFrame), "测试文档 - 框架测试"},
        {RUNTIME_CLASS(CPlainTitleFrame), "框架测试"},
    };
    for (const Case& c : cases) {
        // Each case builds and destroys its own frame, so the exact counts below need a fresh
        // start.
        g_counts = Counts{};
        CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), c.frameClass, RUNTIME_CLASS(CTestForm));
        CDocument* doc = tmpl.OpenDocumentFile(nullptr, FALSE, &frame);
        ASSERT_NE(doc, nullptr);
        ASSERT_NE(frame, nullptr);
        const char* name = c.frameClass->m_lpszClassName;
        EXPECT_TRUE(frame->IsKindOf(c.frameClass)) << name;
        EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CTestDoc))) << name;
        EXPECT_EQ(tmpl.GetDocument(), doc);
        EXPECT_EQ(g_counts.newDocs, 1) << name;
        EXPECT_EQ(g_counts.initialUpdates, 1) << name;

        CView* view = frame->GetActiveView();
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CTestForm))) << name;
        EXPECT_EQ(view->GetDocument(), doc);
        EXPECT_EQ(frame->GetActiveDocument(), doc);
        ASSERT_EQ(doc->GetViewCount(), 1);
        EXPECT_EQ(view->GetParentFrame(), frame);
        // A single view gets the first pane id, the same one the outer splitter gets in the split
        // frame; it marks the window that fills what the bars leave.
        EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
        EXPECT_NE(::GetDlgItem(view->m_hWnd, IDC_FRAME_TEST_BUTTON), nullptr) << "the template's controls";
        EXPECT_EQ(static_cast<CTestForm*>(view)->m_edit.m_hWnd, ::GetDlgItem(view->m_hWnd, IDC_FRAME_TEST_EDIT))
            << "bound at the initial update";
        EXPECT_NE(frame->GetMenuHandle(), nullptr) << "the resource's menu";
        EXPECT_FALSE(frame->IsWindowVisible());
        EXPECT_EQ(Title(frame), c.title) << name;

        // The view fills the client area, now and after a resize.
        CRect client;
        // The first check is at the size the frame was created with, so the view must have been
        // laid out during the open and not only by a later resize.
        frame->GetClientRect(&client);
        EXPECT_EQ(RectIn(view, frame), client) << name;
        Resize(frame, 333, 222);
        EXPECT_EQ(RectIn(view, frame), CRect(0, 0, 333, 222)) << name;
        EXPECT_GT(client.Height(), 0);

        // One call takes everything down: the frame, its view, and the document with its last
        // view. The template stays and must then report no document.
        frame->DestroyWindow();
        frame = nullptr;
        EXPECT_EQ(g_counts.viewsDeleted, 1) << name;
        EXPECT_EQ(g_counts.framesDeleted, 1) << name;
        EXPECT_EQ(g_counts.docsDeleted, 1) << "the last view took the document with it";
        EXPECT_EQ(tmpl.GetDocument(), nullptr);
    }
}

TEST_F(FrameTest, AFailedOpenLeavesNothingBehind)
{
    struct Case {
        const char* name;
        const CRuntimeClass* frameClass;
        const CRuntimeClass* viewClass;
        bool failNew;
    } cases[] = {
        {"a view of a missing template", RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CMissingForm), false},
        {"a view of a pop-up template", RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CPopupForm), false},
        {"a view class that is no view", RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestDoc), false},
        {"a frame class that is no frame", RUNTIME_CLASS(CTestForm), RUNTIME_CLASS(CTestForm), false},
        {"the document refuses to open", RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestForm), true},
        {"a splitter's second pane fails", RUNTIME_CLASS(CBrokenSplitFrame), RUNTIME_CLASS(CTestForm), false},
    };
    for (const Case& c : cases) {
        g_counts = Counts{};
        // Read when the document is asked to start, so it has to be set before the open.
        g_failNewDocument = c.failNew;
        CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), c.frameClass, c.viewClass);
        // A value that is not null and is never followed: the check below can pass only if the
        // failed open writes nullptr to it.
        CFrameWnd* made = reinterpret_cast<CFrameWnd*>(1);
        EXPECT_EQ(tmpl.OpenDocumentFile(nullptr, FALSE, &made), nullptr) << c.name;
        EXPECT_EQ(made, nullptr) << c.name;
        EXPECT_EQ(tmpl.GetDocument(), nullptr) << c.name;
        // Pairs are compared, not fixed numbers, because the cases fail at different stages and so
        // make different numbers of objects.
        EXPECT_EQ(g_counts.docs, g_counts.docsDeleted) << c.name;
        EXPECT_EQ(g_counts.views, g_counts.viewsDeleted) << c.name;
        EXPECT_EQ(g_counts.frames, g_counts.framesDeleted) << c.name;
        // Checked for each case as well as in TearDown, so that a leak is reported under the name
        // of its case.
        EXPECT_EQ(AfxPermanentWindowCount(), windowsBefore) << c.name;
    }
}

TEST_F(FrameTest, OpeningAgainReusesTheDocumentAndItsFrame)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                            RUNTIME_CLASS(CTestForm));
    CDocument* doc = tmpl.OpenDocumentFile(nullptr, FALSE, &frame);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* again = nullptr;
    // The template holds one document. A second open starts that document afresh and updates the
    // view again, so newDocs and initialUpdates reach 2 while docs and frames stay at 1.
    EXPECT_EQ(tmpl.OpenDocumentFile(nullptr, FALSE, &again), doc);
    EXPECT_EQ(again, frame);
    EXPECT_EQ(g_counts.docs, 1);
    EXPECT_EQ(g_counts.frames, 1);
    EXPECT_EQ(g_counts.newDocs, 2);
    EXPECT_EQ(g_counts.initialUpdates, 2);
    // A document of a file takes the file's name as its title.
    EXPECT_EQ(tmpl.OpenDocumentFile("C:\\games\\table.kobu", FALSE, &again), doc);
    // The title is the last part of the path with its extension, while the path name keeps the
    // whole.
    EXPECT_STREQ(doc->GetTitle(), "table.kobu");
    EXPECT_STREQ(doc->GetPathName(), "C:\\games\\table.kobu");
}

TEST_F(FrameTest, ClosingTheDocumentClosesItsFrame)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSplitFrame),
                            RUNTIME_CLASS(CTestForm));
    CDocument* doc = tmpl.OpenDocumentFile(nullptr, FALSE, &frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetViewCount(), 3) << "every pane shows the document";
    // Kept because the frame object is freed by the close; afterwards only the handle can still be
    // asked about.
    HWND hWnd = frame->m_hWnd;
    // The opposite direction to destroying the frame: the document closes its frame, the three
    // views go with it, and the document itself is deleted once.
    doc->OnCloseDocument();
    frame = nullptr;
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(g_counts.docsDeleted, 1);
    EXPECT_EQ(g_counts.framesDeleted, 1);
    EXPECT_EQ(g_counts.viewsDeleted, 3);
    EXPECT_EQ(tmpl.GetDocument(), nullptr);
}

TEST_F(FrameTest, TheTemplateFreesTheDocumentItStillHolds)
{
    {
        // The inner block ends the template's life while the frame is still open, so its
        // destructor has to delete the document and detach the view from it.
        CSingleDocTemplate tmpl(IDR_FRAME_TEST_PLAIN, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                RUNTIME_CLASS(CTestForm));
        CDocument* doc = tmpl.OpenDocumentFile(nullptr, FALSE, &frame);
        ASSERT_NE(doc, nullptr);
        EXPECT_STREQ(doc->GetTitle(), "Untitled") << "no document name in the string";
        EXPECT_EQ(Title(frame), "Untitled - 只有标题");
    }
    // Exactly one: the template deleted it, and destroying the frame further down must not do so
    // again.
    EXPECT_EQ(g_counts.docsDeleted, 1);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), nullptr) << "the view let go of the deleted document";
    frame->DestroyWindow();  // the view leaves no document behind to touch
    frame = nullptr;
    EXPECT_EQ(g_counts.viewsDeleted, 1);
}

TEST_F(FrameTest, BarsDockInCreationOrderAroundTheView)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CThreeBarFrame),
                            RUNTIME_CLASS(CTestForm));
    ASSERT_NE(tmpl.OpenDocumentFile(nullptr, FALSE, &frame), nullptr);
    CThreeBarFrame* f = static_cast<CThreeBarFrame*>(frame);
    Resize(f, 700, 500);
    // Each bar's size: its template's, plus the 2-pixel border on its inner
    // side.
    CRect bar(0, 0, 300, 20);
    ::MapDialogRect(f->m_top.m_hWnd, &bar);
    // In dialog units, like the bar above it. MapDialogRect turns them into pixels with the
    // dialog's own font, so the expected sizes follow the machine's fonts.
    CRect list(0, 0, 120, 80);
    ::MapDialogRect(f->m_left.m_hWnd, &list);
    // One border only, on the side towards the view. The bottom bar uses the top bar's template,
    // so this height serves for both.
    int topHeight = bar.Height() + 2;
    int leftWidth = list.Width() + 2;
    EXPECT_EQ(f->m_left.m_sizeDefault.cx, leftWidth);
    EXPECT_EQ(RectIn(&f->m_top, f), CRect(0, 0, 700, topHeight));
    // The left bar came second: it starts below the top bar and runs to the frame's bottom edge.
    // The bottom bar came third and gets only the width to the right of it.
    EXPECT_EQ(RectIn(&f->m_left, f), CRect(0, topHeight, leftWidth, 500));
    EXPECT_EQ(RectIn(&f->m_bottom, f), CRect(leftWidth, 500 - topHeight, 700, 500));
    CRect leftClient;
    f->m_left.GetClientRect(&leftClient);
    EXPECT_EQ(leftClient.Width(), list.Width()) << "the border is outside the template's area";
    EXPECT_EQ(RectIn(f->GetActiveView(), f), CRect(leftWidth, topHeight, 700, 500 - topHeight));

    // A hidden bar takes no room.
    f->m_left.ShowWindow(SW_HIDE);
    f->RecalcLayout();
    // With the left bar skipped, the bottom bar and the view both start at x 0, while the heights
    // stay as they were.
    EXPECT_EQ(RectIn(&f->m_bottom, f), CRect(0, 500 - topHeight, 700, 500));
    EXPECT_EQ(RectIn(f->GetActiveView(), f), CRect(0, topHeight, 700, 500 - topHeight));
}

// Where the panes of the split frame lie with columns left and right wide
// in a client of width x height, worked out from the layout rules (border 2,
// gap 7, a splitter pane grown by 2 on every side unless hidden), with the
// dialog bar barHeight high across the top.
struct SplitPlaces {
    // All four are in the frame's client coordinates: form is the left pane, inner the nested
    // splitter's window, list and lower its two rows.
    CRect form;
    CRect inner;
    CRect list;
    CRect lower;
};

SplitPlaces ExpectedPlaces(int left, int right, int height, int barHeight)
{
    SplitPlaces p;
    // An example with left 200, right 589, height 600 and a bar of 32: form is (2, 34, 202, 598).
    p.form = CRect(2, barHeight + 2, 2 + left, height - 2);
    int innerLeft = 2 + left + 7;
    if (right > 0) {
        // In the same example innerLeft is 209 and inner is (207, 32, 800, 600). A splitter in a
        // pane is grown by its own border of 2, so its contents line up with those of an ordinary
        // pane.
        p.inner = CRect(innerLeft - 2, barHeight, innerLeft + right + 2, height);
    } else {
        // A hidden pane is not grown and has no width. The two rows computed below mean nothing
        // then, and the test does not look at them.
        p.inner = CRect(innerLeft, barHeight + 2, innerLeft, height - 2);
    }
    int rowsHeight = height - barHeight - 4;  // the inner splitter's inside
    p.list = CRect(p.inner.left + 2, barHeight + 2, p.inner.right - 2, barHeight + 2 + kListHeight);
    // In the example rowsHeight is 600 - 32 - 4 = 564, so list is (209, 34, 798, 134) and lower is
    // (209, 141, 798, 598).
    p.lower = CRect(p.inner.left + 2, barHeight + 2 + kListHeight + 7, p.inner.right - 2, barHeight + 2 + rowsHeight);
    return p;
}

TEST_F(FrameTest, SplittersAndTheDialogBarAfterAResize)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSplitFrame),
                            RUNTIME_CLASS(CTestForm));
    CSplitFrame* f = OpenSplitFrame(tmpl);
    ASSERT_NE(f, nullptr);
    // The bar: the template's size, and 2 pixels of border below it.
    CRect tmplRect(0, 0, 300, 20);
    ::MapDialogRect(f->m_bar.m_hWnd, &tmplRect);
    CRect barClient;
    f->m_bar.GetClientRect(&barClient);
    EXPECT_EQ(barClient.Height(), tmplRect.Height());
    int barHeight = tmplRect.Height() + 2;
    EXPECT_EQ(f->m_bar.m_sizeDefault.cy, barHeight);
    EXPECT_EQ(f->m_bar.GetBarStyle(), kBarStyle);
    EXPECT_EQ(f->m_bar.GetDlgCtrlID(), IDD_FRAME_TEST_BAR);

    CWnd* form = f->m_outer.GetPane(0, 0);
    CWnd* list = f->m_inner.GetPane(0, 0);
    CWnd* lower = f->m_inner.GetPane(1, 0);
    ASSERT_NE(form, nullptr);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(lower, nullptr);
    // The pane in cell (0, 1) is the nested splitter itself; its two views are reached only
    // through m_inner.
    EXPECT_EQ(f->m_outer.GetPane(0, 1), &f->m_inner);
    EXPECT_EQ(f->m_outer.GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(lower->GetDlgCtrlID(), f->m_inner.IdFromRowCol(1, 0));
    // A step of one row adds 16 to the id, which fits the limit of 16 columns: a full row of ids
    // ends just before the next row's first.
    EXPECT_EQ(f->m_inner.IdFromRowCol(1, 0), static_cast<int>(AFX_IDW_PANE_FIRST) + 16);
    EXPECT_TRUE(list->IsKindOf(RUNTIME_CLASS(CListForm)));
    EXPECT_EQ(g_counts.initialUpdates, 3) << "every pane once";
    EXPECT_EQ(f->GetActiveView(), form) << "the top-left pane";

    // The columns follow from the width less 4 of border: 800 gives 796 - 200 - 7 = 589. At 180
    // the inside is 176, the right column is hidden, and the left gets 176 - 7 + 2 = 171. The last
    // case goes back to 800 to show that a squeezed column recovers its ideal width.
    struct Case {
        int width;
        int height;
        int leftColumn;
        int rightColumn;
    } cases[] = {
        {800, 600, 200, 589}, {640, 480, 200, 429},
        {300, 400, 200, 89},  {180, 400, 171, 0},  // too narrow for two: the left less the gap plus 2
        {800, 600, 200, 589},
    };
    for (const Case& c : cases) {
        Resize(f, c.width, c.height);
        SplitPlaces want = ExpectedPlaces(c.leftColumn, c.rightColumn, c.height, barHeight);
        EXPECT_EQ(RectIn(&f->m_bar, f), CRect(0, 0, c.width, barHeight)) << c.width;
        EXPECT_EQ(RectIn(&f->m_outer, f), CRect(0, barHeight, c.width, c.height)) << c.width;
        EXPECT_EQ(RectIn(form, f), want.form) << c.width;
        EXPECT_EQ(RectIn(&f->m_inner, f), want.inner) << c.width;
        int cur = 0;
        int min = 0;
        f->m_outer.GetColumnInfo(0, cur, min);
        EXPECT_EQ(cur, c.leftColumn) << c.width;
        f->m_outer.GetColumnInfo(1, cur, min);
        EXPECT_EQ(cur, c.rightColumn) << c.width;
        if (c.rightColumn > 0) {
            EXPECT_EQ(RectIn(list, f), want.list) << c.width;
            EXPECT_EQ(RectIn(lower, f), want.lower) << c.width;
            f->m_inner.GetRowInfo(1, cur, min);
            // With a bar of 32 and a height of 600 the lower row is 600 - 32 - 4 - 100 - 7 = 457
            // high.
            EXPECT_EQ(cur, c.height - barHeight - 4 - kListHeight - 7) << c.width;
        }
    }

    // The main frame's way of setting the left column: ideal width, no
    // minimum, then the layout.
    f->m_outer.SetColumnInfo(0, 500, 0);
    f->m_outer.RecalcLayout();
    int cur = 0;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int min = -1;
    f->m_outer.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 500);
    EXPECT_EQ(min, 0);
    // The frame is still 800 x 600 from the last case, hence 2 + 500 = 502 and 600 - 2 = 598.
    EXPECT_EQ(RectIn(form, f), CRect(2, barHeight + 2, 502, 598));
}

TEST_F(FrameTest, CommandsGoToTheActiveViewFirst)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSplitFrame),
                            RUNTIME_CLASS(CTestForm));
    CSplitFrame* f = OpenSplitFrame(tmpl);
    ASSERT_NE(f, nullptr);
    CView* form = static_cast<CView*>(f->m_outer.GetPane(0, 0));
    CView* list = static_cast<CView*>(f->m_inner.GetPane(0, 0));
    CView* lower = static_cast<CView*>(f->m_inner.GetPane(1, 0));
    // The pane at (0, 0) of the outer splitter has the first id, and the one at (1, 0) of the
    // inner splitter has 16 more. Both are CTestForm views, so only the id in the log separates
    // them.
    const std::string formLog = "form " + std::to_string(AFX_IDW_PANE_FIRST);
    const std::string lowerLog = "form " + std::to_string(AFX_IDW_PANE_FIRST + 16);
    // Sends what a menu item sends, with no control handle in the last argument, and returns a
    // copy of the log for this one command.
    auto command = [&](UINT id) {
        g_log.clear();
        f->SendMessage(WM_COMMAND, id, 0);
        return g_log;
    };
    // Clicks a real button on the dialog bar. The button notifies its parent, which is the bar, so
    // the command has to be passed on to reach the frame and its active view.
    auto bar = [&](UINT id) {
        g_log.clear();
        ::SendMessageA(::GetDlgItem(f->m_bar.m_hWnd, static_cast<int>(id)), BM_CLICK, 0, 0);
        return g_log;
    };
    using Lines = std::vector<std::string>;

    ASSERT_EQ(f->GetActiveView(), form);
    EXPECT_EQ(command(ID_FRAME_TEST_SHARED), Lines{formLog}) << "the view before the frame";
    EXPECT_EQ(command(ID_FRAME_TEST_FRAME_ONLY), Lines{"frame only"});
    EXPECT_EQ(command(ID_FRAME_TEST_DOC), Lines{"doc"}) << "through the view to its document";
    EXPECT_EQ(bar(ID_FRAME_TEST_SHARED), Lines{formLog}) << "the bar's buttons are the frame's commands";
    EXPECT_EQ(bar(ID_FRAME_TEST_FRAME_ONLY), Lines{"frame only"});

    f->SetActiveView(list);
    EXPECT_EQ(command(ID_FRAME_TEST_SHARED), Lines{"list"});

    // A click in a pane makes it the active view.
    lower->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(f->m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    // The activation message was sent to the pane directly, so no real mouse or focus is needed
    // for this.
    EXPECT_EQ(f->GetActiveView(), lower);
    EXPECT_EQ(command(ID_FRAME_TEST_SHARED), Lines{lowerLog});

    // Without an active view the route is the frame alone. The document is reached only through a
    // view, so its command finds no handler and the log stays empty.
    f->SetActiveView(nullptr);
    EXPECT_EQ(command(ID_FRAME_TEST_SHARED), Lines{"frame shared"});
    EXPECT_EQ(command(ID_FRAME_TEST_DOC), Lines{}) << "no view: no document";

    // The active view goes: the frame routes to nobody's freed object.
    f->SetActiveView(lower);
    // The number before, so that the check proves this one call deleted the view.
    int deleted = g_counts.viewsDeleted;
    // The view deletes itself here, so lower must not be used any more. The frame has to forget it
    // at the same time, or the next command would be routed to a freed object.
    lower->DestroyWindow();
    EXPECT_EQ(g_counts.viewsDeleted, deleted + 1);
    EXPECT_EQ(f->GetActiveView(), nullptr);
    EXPECT_EQ(command(ID_FRAME_TEST_SHARED), Lines{"frame shared"});
    EXPECT_EQ(f->m_inner.GetPane(1, 0), nullptr);
}

TEST_F(FrameTest, DraggingABarChangesTheSizesWithinTheirLimits)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSplitFrame),
                            RUNTIME_CLASS(CTestForm));
    CSplitFrame* f = OpenSplitFrame(tmpl);
    ASSERT_NE(f, nullptr);
    Resize(f, 800, 600);
    CSplitterWnd& outer = f->m_outer;
    CWnd* form = outer.GetPane(0, 0);
    // Sends a mouse message in the window's client coordinates. The button flag is set for press
    // and move and clear for the release, as Windows reports it.
    auto mouse = [](CWnd* wnd, UINT message, int x, int y) {
        wnd->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    };
    // The bar lies at x 202..208 (border 2, column 200): grabbed at 205.
    struct Case {
        // The name goes with every check below; to is where the button is released and column the
        // width expected for the left column.
        const char* name;
        int to;
        int column;
    } cases[] = {
        {"to the right", 305, 300},
        {"to the left", 185, 180},
        {"past the left column's minimum", 10, 150},
        {"past the right column's minimum", 790, 689},
        {"not moved", 205, 200},
    };
    // The distance between pointer and bar start is kept: grabbed at 205, 3 pixels into the bar at
    // 202, and released at 305, the bar starts at 302 and the column is 300 wide. The limits are
    // the left minimum of 150 and, on the right, 796 - 7 - 100 = 689.
    for (const Case& c : cases) {
        // Set again for every case, because a finished drag leaves its result as the new sizes.
        outer.SetColumnInfo(0, kFormWidth, 150);
        outer.SetColumnInfo(1, 0, 100);
        outer.RecalcLayout();
        mouse(&outer, WM_LBUTTONDOWN, 205, 50);
        // The splitter holds the mouse from press to release, so moves beyond its edges still
        // reach it, and it must let go at the end.
        EXPECT_EQ(::GetCapture(), outer.m_hWnd) << c.name;
        // A stop halfway, at 255 for a target of 305; the result must depend on the last position
        // alone.
        mouse(&outer, WM_MOUSEMOVE, (205 + c.to) / 2, 60);
        mouse(&outer, WM_MOUSEMOVE, c.to, 70);
        mouse(&outer, WM_LBUTTONUP, c.to, 70);
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
        int cur = 0;
        int min = 0;
        outer.GetColumnInfo(0, cur, min);
        EXPECT_EQ(cur, c.column) << c.name;
        EXPECT_EQ(RectIn(form, f).Width(), c.column) << c.name;
        outer.GetColumnInfo(1, cur, min);
        // 796 is the inside of a width of 800; what the left column gains the right one loses.
        EXPECT_EQ(cur, 796 - 7 - c.column) << c.name;
    }

    // A cancelled drag changes nothing.
    outer.SetColumnInfo(0, kFormWidth, 0);
    // Back to a column of 200, which puts the bar at 202 again, where the press below expects it.
    outer.RecalcLayout();
    mouse(&outer, WM_LBUTTONDOWN, 205, 50);
    mouse(&outer, WM_MOUSEMOVE, 400, 50);
    outer.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(::GetCapture(), nullptr);
    // The release comes after the cancel, when no drag is running, and must not apply position
    // 400.
    mouse(&outer, WM_LBUTTONUP, 400, 50);
    EXPECT_EQ(RectIn(form, f).Width(), kFormWidth);

    // A click off the bars starts nothing.
    mouse(&outer, WM_LBUTTONDOWN, 100, 50);
    EXPECT_EQ(::GetCapture(), nullptr);

    // The inner splitter's row bar: row 0 ends at 2 + 100.
    CSplitterWnd& inner = f->m_inner;
    // Grabbed at 105, 3 pixels into the bar at 102, and released at 205: the bar moves to 202 and
    // row 0 becomes 202 - 2 = 200 high. The x of 50 plays no part.
    mouse(&inner, WM_LBUTTONDOWN, 50, 105);
    mouse(&inner, WM_MOUSEMOVE, 50, 205);
    mouse(&inner, WM_LBUTTONUP, 50, 205);
    int cur = 0;
    int min = 0;
    inner.GetRowInfo(0, cur, min);
    EXPECT_EQ(cur, 200);
    EXPECT_EQ(RectIn(inner.GetPane(0, 0), f).Height(), 200);
}

TEST_F(FrameTest, TheFormHandlesItsDialogKeys)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                            RUNTIME_CLASS(CTestForm));
    ASSERT_NE(tmpl.OpenDocumentFile(nullptr, FALSE, &frame), nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    HWND edit = ::GetDlgItem(view->m_hWnd, IDC_FRAME_TEST_EDIT);
    ASSERT_NE(edit, nullptr);
    // Enter in the edit becomes the form's default command.
    MSG msg = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    g_log.clear();
    // The message is handed over as a message loop would do it, starting at the edit and, with
    // nullptr as the stop window, going up through all its parents. TRUE means it was used up and
    // must not be dispatched.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
    // The form's map turns IDOK into OnOK; one entry shows that Enter caused the command just
    // once.
    EXPECT_EQ(g_log, std::vector<std::string>{"form ok"});
    // Other messages are not the dialog manager's.
    MSG paint = {edit, WM_PAINT, 0, 0, 0, {0, 0}};
    // FALSE leaves the message to be dispatched in the usual way; using up a paint message would
    // stop the edit from being drawn.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(nullptr, &paint));
}

TEST_F(FrameTest, TheDataExchangeBindsTheFormsControls)
{
    struct Case {
        const CRuntimeClass* viewClass;
        BOOL exchanged;
    } cases[] = {
        {RUNTIME_CLASS(CTestForm), TRUE},
        {RUNTIME_CLASS(CMisboundForm), FALSE},
    };
    for (const Case& c : cases) {
        CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), c.viewClass);
        // Both cases must open: a failed exchange during the initial update does not fail the
        // open. It shows only in what UpdateData returns.
        ASSERT_NE(tmpl.OpenDocumentFile(nullptr, FALSE, &frame), nullptr) << c.viewClass->m_lpszClassName;
        CTestForm* view = static_cast<CTestForm*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Holds for the misbound form too, since its base class binds this control before the
        // failing one is tried.
        EXPECT_EQ(view->m_edit.m_hWnd, ::GetDlgItem(view->m_hWnd, IDC_FRAME_TEST_EDIT));
        EXPECT_EQ(view->UpdateData(TRUE), c.exchanged) << c.viewClass->m_lpszClassName;
        // Each case has its own template, so its frame goes before that template does at the end
        // of the round.
        frame->DestroyWindow();
        frame = nullptr;
    }
}

TEST_F(FrameTest, AViewDrawsThroughOnDrawAtItsScrollPosition)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                            RUNTIME_CLASS(CDrawingView));
    CDocument* doc = tmpl.OpenDocumentFile(nullptr, FALSE, &frame);
    ASSERT_NE(doc, nullptr);
    CScrollView* view = static_cast<CScrollView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CDrawingView)));
    EXPECT_EQ(view->GetDocument(), doc);
    // Drops what earlier painting may have logged; only the paint sent next is to count.
    g_log.clear();
    view->SendMessage(WM_PAINT);
    EXPECT_EQ(g_log, std::vector<std::string>{"draw 0 0"});
    // The total is larger than the 400 x 300 frame both ways, so both directions can scroll. A
    // page is 100 and a line is 30.
    view->SetScrollSizes(MM_TEXT, CSize(2000, 2000), CSize(100, 100), CSize(30, 30));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    // One line down makes y 30 and one page to the right makes x 100. The log is cleared after
    // this, as scrolling may itself cause drawing.
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    g_log.clear();
    view->Invalidate();
    view->SendMessage(WM_PAINT);
    // x comes first in the log, and both are negative because the origin moves against the scroll
    // direction.
    EXPECT_EQ(g_log, std::vector<std::string>{"draw -100 -30"});
}

TEST_F(FrameTest, AScrollViewScrollsOverItsTotalSize)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                            RUNTIME_CLASS(CTestForm));
    ASSERT_NE(tmpl.OpenDocumentFile(nullptr, FALSE, &frame), nullptr);
    CScrollView* view = static_cast<CScrollView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    // The two style bits are tested together: neither scroll bar may be there yet.
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL)) << "the template fits the frame";
    CWnd* button = view->GetDlgItem(IDC_FRAME_TEST_BUTTON);
    // The button's place before any scrolling, the reference for every later comparison.
    CRect start = RectIn(button, view);

    // Only the height of 1000 exceeds the 400 x 300 frame, so a vertical bar alone appears.
    view->SetScrollSizes(MM_TEXT, CSize(200, 1000), CSize(100, 100), CSize(10, 10));
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(view->GetStyle() & WS_HSCROLL);
    CRect client;
    // Measured after the scroll bar has appeared; the furthest position is the total less this
    // height.
    view->GetClientRect(&client);
    struct Case {
        UINT code;
        int position;
    } cases[] = {
        {SB_LINEDOWN, 10},
        {SB_LINEDOWN, 20},
        {SB_PAGEDOWN, 120},
        {SB_LINEUP, 110},
        {SB_BOTTOM, 1000 - client.Height()},
        {SB_PAGEDOWN, 1000 - client.Height()},
        {SB_TOP, 0},
        {SB_LINEUP, 0},
    };
    // Each step starts where the last one ended, so the order of the cases matters: 10, 20, then a
    // page of 100 to 120, and a line back to 110. A page beyond the bottom and a line above the
    // top leave the position where it is.
    for (const Case& c : cases) {
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(view->GetScrollPosition().y, c.position) << c.code;
        // The controls are child windows and have to be moved by the scrolled distance: at
        // position 120 the button lies 120 higher than at the start.
        EXPECT_EQ(RectIn(button, view).top, start.top - c.position) << "the controls move with the contents";
    }
    // Leaves the view scrolled by a page, so that the reset below has something to undo.
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // No scrolling: the bars go and the contents come back.
    view->SetScrollSizes(MM_TEXT, CSize(0, 0));
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(RectIn(button, view), start);
}

TEST_F(FrameTest, TheMainFrameShowsAsTheApplicationAsks)
{
    // The constructor makes this object the one AfxGetApp returns, and the frame asks it how to
    // show itself.
    CWinApp app("frame test");
    ASSERT_EQ(AfxGetApp(), &app);
    // Must be set before the first open, which is the one that uses it.
    app.m_nCmdShow = SW_SHOWMAXIMIZED;
    CSingleDocTemplate first(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                             RUNTIME_CLASS(CTestForm));
    // TRUE asks for a visible frame, unlike the hidden opens in most other tests.
    ASSERT_NE(first.OpenDocumentFile(nullptr, TRUE, &frame), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed()) << "no main window yet: the application's show command";

    // Another frame beside the main window shows as it is.
    app.m_pMainWnd = frame;
    CSingleDocTemplate second(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                              RUNTIME_CLASS(CTestForm));
    // The fixture does not know this second frame, so the test has to destroy it itself.
    CFrameWnd* other = nullptr;
    ASSERT_NE(second.OpenDocumentFile(nullptr, TRUE, &other), nullptr);
    EXPECT_TRUE(other->IsWindowVisible());
    EXPECT_FALSE(other->IsZoomed());
    // The main frame is no longer shown as maximised once it was shown.
    frame->ShowWindow(SW_RESTORE);
    // Activated a second time after the restore: the maximised state must not be applied again.
    frame->ActivateFrame();
    EXPECT_FALSE(frame->IsZoomed());
    app.m_pMainWnd = nullptr;  // its going must not end this thread's loop
    // TearDown compares frames made with frames deleted, and this one would be counted as left
    // over.
    other->DestroyWindow();
}

TEST_F(FrameTest, ScreenshotOfTheSplitFrame)
{
    CSingleDocTemplate tmpl(IDR_FRAME_TEST, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSplitFrame),
                            RUNTIME_CLASS(CTestForm));
    CSplitFrame* f = OpenSplitFrame(tmpl);
    ASSERT_NE(f, nullptr);
    Resize(f, 640, 480);
    f->ActivateFrame();
    EXPECT_TRUE(f->IsWindowVisible());
    f->UpdateWindow();
    // Gives the controls time to paint; the capture below reads what is on the window at that
    // moment.
    YatPumpMessages(300);
    EXPECT_TRUE(YatSaveWindowShot(f->m_hWnd, "frame_split.png"));
    CTestImage shot;
    ASSERT_TRUE(YatCaptureClient(f->m_hWnd, shot));
    // The sample points below hold for a client of 640 x 480 only, so the size is asserted before
    // a pixel is read.
    ASSERT_EQ(shot.Width(), 640);
    ASSERT_EQ(shot.Height(), 480);
    // Includes the border of 2, so the border's two rows are the last two of the bar, at barHeight
    // - 2 and barHeight - 1.
    int barHeight = f->m_bar.m_sizeDefault.cy;
    struct Case {
        // The name of the spot, its point in the client area, and the system colour index expected
        // there.
        const char* name;
        int x;
        int y;
        int colour;
    } cases[] = {
        {"the dialog bar's border: shadow", 320, barHeight - 2, COLOR_BTNSHADOW},
        {"the dialog bar's border: highlight", 320, barHeight - 1, COLOR_BTNHIGHLIGHT},
        {"the outer bar", 205, barHeight + 200, COLOR_BTNFACE},
        {"the inner bar", 400, barHeight + 105, COLOR_BTNFACE},
        {"the left pane's border: shadow", 0, barHeight + 200, COLOR_BTNSHADOW},
        {"the left pane's border: dark", 1, barHeight + 200, COLOR_WINDOWFRAME},
        {"the left pane's border: highlight", 203, barHeight + 200, COLOR_BTNHIGHLIGHT},
    };
    // The gap runs from x 202 to 208, but the panes' borders lie over its edges: 202 and 203
    // belong to the left one, and the nested splitter starts at 207. So 205 shows the bar and 203
    // a border. The inner bar starts at barHeight + 102, and 105 is inside it.
    for (const Case& c : cases) {
        // Compared with the system's current colours, not with fixed values, so another colour
        // scheme does not fail the test.
        EXPECT_EQ(shot.GetPixel(c.x, c.y), ::GetSysColor(c.colour)) << c.name;
    }
}

}  // namespace
