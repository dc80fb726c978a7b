// The drawing classes under Windows: what they draw, read as pixels of a DIB
// section, and how they own their handles and wrap foreign ones. Pictures of
// the text and of the test window are kept in the screenshot folder.
#include "mfc/gdi.h"
#include "mfc/wnd.h"

#include "yat_testcanvas.h"
#include "yat_testimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// The shared test canvas, with a CDC over its DC.
class Canvas : public CTestCanvas {
public:
    Canvas(int width, int height, COLORREF fill = kWhite) : CTestCanvas(width, height, fill) { dc.Attach(Dc()); }
    ~Canvas() { dc.Detach(); }
    int CountNot(COLORREF color) const { return Count(color, CRect(0, 0, Width(), Height()), false); }

    CDC dc;
};

class Gdi : public ::testing::Test {
protected:
    void SetUp() override { AfxDeleteTempGdiObjects(); }
    void TearDown() override { AfxDeleteTempGdiObjects(); }
};

// ---- what the DC draws

TEST_F(Gdi, FillSolidRectFillsExactlyTheRectangleAndKeepsTheBackgroundColour)
{
    Canvas c(16, 16);
    ASSERT_TRUE(c.Ready());
    c.dc.SetBkColor(RGB(1, 2, 3));
    c.dc.FillSolidRect(CRect(2, 3, 6, 8), kGreen);
    EXPECT_EQ(c.Count(kGreen, CRect(2, 3, 6, 8)), 20);
    EXPECT_EQ(c.CountNot(kWhite), 20);
    EXPECT_EQ(::GetBkColor(c.dc), RGB(1, 2, 3));
    // The size form, in logical coordinates under a moved window origin (an
    // off-screen DC drawn in its target's coordinates).
    CPoint oldOrg = c.dc.SetWindowOrg(100, 200);
    EXPECT_EQ(oldOrg, CPoint(0, 0));
    c.dc.FillSolidRect(110, 210, 2, 3, kRed);
    c.dc.SetWindowOrg(oldOrg);
    EXPECT_EQ(c.Count(kRed, CRect(10, 10, 12, 13)), 6);
    EXPECT_EQ(c.CountNot(kWhite), 26);
}

struct PixelCase {
    int x;
    int y;
    COLORREF color;
};

void ExpectPixels(const Canvas& c, const std::vector<PixelCase>& cases, const char* what)
{
    for (const PixelCase& p : cases) {
        EXPECT_EQ(c.At(p.x, p.y), p.color) << what << " at " << p.x << "," << p.y;
    }
}

TEST_F(Gdi, Draw3dRectFramesWithTheCornersOfTheBottomRightColour)
{
    Canvas c(8, 8);
    c.dc.Draw3dRect(CRect(1, 1, 6, 5), kRed, kBlue);
    ExpectPixels(c,
                 {
                     {1, 1, kRed},
                     {4, 1, kRed},
                     {1, 3, kRed},  // top and left edges
                     {5, 1, kBlue},
                     {1, 4, kBlue},  // the two shared corners
                     {5, 4, kBlue},
                     {5, 2, kBlue},
                     {3, 4, kBlue},  // right and bottom edges
                     {2, 2, kWhite},
                     {4, 3, kWhite},
                     {6, 1, kWhite},  // inside and outside
                     {1, 5, kWhite},
                     {0, 0, kWhite},
                 },
                 "Draw3dRect");
    EXPECT_EQ(c.CountNot(kWhite), 14);  // the perimeter of 5 x 4
}

TEST_F(Gdi, PenLineBrushAndShapes)
{
    Canvas c(40, 40);
    CPen red(PS_SOLID, 1, kRed);
    CPen* oldPen = c.dc.SelectObject(&red);
    ASSERT_NE(oldPen, nullptr);
    c.dc.MoveTo(2, 5);
    c.dc.LineTo(10, 5);
    EXPECT_EQ(c.dc.MoveTo(CPoint(0, 0)), CPoint(10, 5));  // LineTo moved the position
    // The line covers its start, not its end.
    EXPECT_EQ(c.Count(kRed, CRect(2, 5, 10, 6)), 8);
    EXPECT_EQ(c.At(10, 5), kWhite);
    EXPECT_EQ(c.CountNot(kWhite), 8);

    // A rectangle outlined by the pen and filled with the brush (a colour swatch).
    CBrush green(kGreen);
    CBrush* oldBrush = c.dc.SelectObject(&green);
    ASSERT_NE(oldBrush, nullptr);
    c.dc.Rectangle(CRect(2, 10, 8, 16));
    ExpectPixels(c, {{2, 10, kRed}, {7, 15, kRed}, {4, 10, kRed}, {4, 12, kGreen}, {6, 14, kGreen}, {8, 16, kWhite}},
                 "Rectangle");

    // A dot: an ellipse in pen and brush of one colour.
    CPen bluePen(PS_SOLID, 1, kBlue);
    CBrush blueBrush(kBlue);
    c.dc.SelectObject(&bluePen);
    c.dc.SelectObject(&blueBrush);
    c.dc.Ellipse(20, 2, 27, 9);
    ExpectPixels(c, {{23, 5, kBlue}, {20, 2, kWhite}, {26, 8, kWhite}}, "Ellipse");

    // A tab's trapezoid.
    const POINT tab[] = {{0, 39}, {8, 24}, {24, 24}, {32, 39}};
    c.dc.SelectObject(&green);
    c.dc.Polygon(tab, 4);
    ExpectPixels(c, {{16, 32, kGreen}, {1, 25, kWhite}, {31, 25, kWhite}, {16, 24, kBlue}}, "Polygon");

    c.dc.SelectObject(oldPen);
    c.dc.SelectObject(oldBrush);
    EXPECT_EQ(::GetCurrentObject(c.dc, OBJ_PEN), oldPen->m_hObject);
    EXPECT_EQ(::GetCurrentObject(c.dc, OBJ_BRUSH), oldBrush->m_hObject);
}

TEST_F(Gdi, GbkTextIsDrawnAsItsChineseCharacters)
{
    CFont font;
    ASSERT_TRUE(font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS,
                                DRAFT_QUALITY, VARIABLE_PITCH, "宋体"));
    LOGFONTA lf{};
    ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfCharSet, GB2312_CHARSET);
    EXPECT_STREQ(lf.lfFaceName, "宋体");

    const CString text("升级");
    ASSERT_EQ(text.GetLength(), 4);  // two GBK characters
    Canvas narrow(64, 24);
    Canvas wide(64, 24);
    Canvas out(64, 24);
    for (Canvas* c : {&narrow, &wide, &out}) {
        c->dc.SelectObject(&font);
        c->dc.SetBkMode(TRANSPARENT);
        c->dc.SetTextColor(kBlack);
    }
    CRect rect(0, 0, 64, 24);
    EXPECT_GT(narrow.dc.DrawText(text, rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX), 0);
    RECT wideRect = rect;
    ::DrawTextW(wide.dc, L"升级", 2, &wideRect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    narrow.SavePng("mfc_gdi_text.png");

    // Ink in both halves of the text, and the very pixels of the same two
    // characters drawn from UTF-16.
    const CSize extent = narrow.dc.GetTextExtent(text);
    EXPECT_GE(extent.cx, 24);
    EXPECT_GE(extent.cy, 14);
    EXPECT_GT(narrow.Count(kWhite, CRect(0, 0, extent.cx / 2, 24), false), 10);
    EXPECT_GT(narrow.Count(kWhite, CRect(extent.cx / 2, 0, extent.cx, 24), false), 10);
    EXPECT_TRUE(narrow.SameAs(wide));
    EXPECT_EQ(narrow.Count(kWhite, CRect(extent.cx, 0, 64, 24), false), 0);

    // The measured rectangle is the extent; TextOut puts the same pixels down.
    CRect calc(0, 0, 0, 0);
    narrow.dc.DrawText(text.GetString(), -1, calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.Size(), extent);
    EXPECT_TRUE(out.dc.TextOut(0, 0, text));
    EXPECT_TRUE(out.SameAs(wide));
}

TEST_F(Gdi, BitBltAndStretchBltBetweenMemoryDCs)
{
    Canvas src(8, 8);
    src.dc.FillSolidRect(0, 0, 4, 4, kRed);
    src.dc.FillSolidRect(4, 0, 4, 4, kGreen);
    src.dc.FillSolidRect(0, 4, 4, 4, kBlue);
    src.dc.FillSolidRect(4, 4, 4, 4, kBlack);

    Canvas dst(24, 24);
    EXPECT_TRUE(dst.dc.BitBlt(5, 6, 8, 8, &src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 3, 3, &src.dc, 5, 5, SRCCOPY));  // from inside the source
    ExpectPixels(dst,
                 {{5, 6, kRed},
                  {12, 6, kGreen},
                  {5, 13, kBlue},
                  {12, 13, kBlack},
                  {4, 6, kWhite},
                  {13, 13, kWhite},
                  {5, 14, kWhite},
                  {0, 0, kBlack},
                  {2, 2, kBlack},
                  {3, 3, kWhite}},
                 "BitBlt");
    EXPECT_EQ(dst.CountNot(kWhite), 64 + 9);

    Canvas big(16, 16);
    big.dc.SetStretchBltMode(COLORONCOLOR);
    EXPECT_TRUE(big.dc.StretchBlt(0, 0, 16, 16, &src.dc, 0, 0, 8, 8, SRCCOPY));
    ExpectPixels(big, {{0, 0, kRed}, {7, 7, kRed}, {8, 0, kGreen}, {0, 8, kBlue}, {15, 15, kBlack}}, "StretchBlt");
    EXPECT_EQ(big.Count(kRed, CRect(0, 0, 16, 16)), 64);
}

TEST_F(Gdi, MonochromeMaskOfAKeyColour)
{
    // The start of a transparent blit: key-coloured pixels become white in a
    // 1-bit mask, all others black.
    Canvas src(8, 4, kBlue);
    const COLORREF key = RGB(255, 0, 255);
    src.dc.FillSolidRect(2, 1, 3, 2, key);
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(8, 4, 1, 1, nullptr));
    BITMAP info{};
    ASSERT_TRUE(mask.GetBitmap(&info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 8);
    CDC maskDC;
    ASSERT_TRUE(maskDC.CreateCompatibleDC(&src.dc));
    CBitmap* old = maskDC.SelectObject(&mask);
    ASSERT_NE(old, nullptr);
    src.dc.SetBkColor(key);
    ASSERT_TRUE(maskDC.BitBlt(0, 0, 8, 4, &src.dc, 0, 0, SRCCOPY));
    int white = 0;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool keyed = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(::GetPixel(maskDC, x, y), keyed ? kWhite : kBlack) << x << "," << y;
            white += keyed;
        }
    }
    EXPECT_EQ(white, 6);
    maskDC.SelectObject(old);
}

TEST_F(Gdi, RoundedRegionLeavesTheCornersOut)
{
    Canvas c(40, 30);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRoundRectRgn(0, 0, 40, 30, 12, 12));
    CBrush blue(kBlue);
    ASSERT_TRUE(::FillRgn(c.dc, rgn, blue));
    ExpectPixels(c,
                 {{0, 0, kWhite},
                  {38, 0, kWhite},
                  {0, 28, kWhite},
                  {38, 28, kWhite},
                  {1, 1, kWhite},
                  {20, 15, kBlue},
                  {0, 15, kBlue},
                  {20, 0, kBlue},
                  {6, 6, kBlue},
                  {20, 28, kBlue}},
                 "round region");
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(::PtInRegion(rgn, 20, 15));
}

TEST_F(Gdi, EdgesAndIcons)
{
    Canvas c(48, 48);
    CRect etched(0, 10, 48, 20);
    EXPECT_TRUE(c.dc.DrawEdge(etched, EDGE_ETCHED, BF_TOP));
    ExpectPixels(c,
                 {{24, 9, kWhite},
                  {24, 10, ::GetSysColor(COLOR_BTNSHADOW)},
                  {24, 11, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
                  {24, 12, kWhite}},
                 "etched top edge");
    EXPECT_EQ(c.Count(kWhite, CRect(0, 12, 48, 20)), 48 * 8);  // one edge only

    Canvas normal(40, 40);
    Canvas disabled(40, 40);
    HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(normal.dc.DrawState(CPoint(4, 4), CSize(32, 32), icon, DSS_NORMAL));
    EXPECT_TRUE(disabled.dc.DrawState(CPoint(4, 4), CSize(32, 32), icon, DSS_DISABLED));
    EXPECT_GT(normal.CountNot(kWhite), 50);
    EXPECT_EQ(normal.Count(kWhite, CRect(0, 0, 40, 4), false), 0);  // nothing above the icon
    EXPECT_GT(disabled.CountNot(kWhite), 0);
    EXPECT_FALSE(normal.SameAs(disabled));
}

TEST_F(Gdi, ResourceBitmapLoadsWithItsColours)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(101));
    BITMAP info{};
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    Canvas c(3, 2);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&c.dc));
    CBitmap* old = mem.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    c.dc.BitBlt(0, 0, 3, 2, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    ExpectPixels(c,
                 {{0, 0, RGB(255, 0, 0)},
                  {1, 0, RGB(0, 255, 0)},
                  {2, 0, RGB(0, 0, 255)},
                  {0, 1, RGB(255, 255, 0)},
                  {1, 1, RGB(0, 255, 255)},
                  {2, 1, RGB(128, 64, 32)}},
                 "bitmap 101");

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(999));
    EXPECT_EQ(missing.m_hObject, nullptr);
}

// ---- SelectObject and the handle maps

TEST_F(Gdi, SelectObjectGivesBackThePreviousObjectInItsClass)
{
    Canvas c(4, 4);
    const HGDIOBJ stockPen = ::GetCurrentObject(c.dc, OBJ_PEN);
    CPen a(PS_SOLID, 1, kRed);
    CPen b(PS_SOLID, 1, kBlue);
    CPen* first = c.dc.SelectObject(&a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, stockPen);  // a temporary wrapper of the default pen
    EXPECT_NE(first, &a);
    EXPECT_EQ(c.dc.SelectObject(&b), &a);  // the owning wrapper itself
    EXPECT_EQ(c.dc.SelectObject(first), &b);
    EXPECT_EQ(::GetCurrentObject(c.dc, OBJ_PEN), stockPen);

    CFont font;
    ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    const HGDIOBJ oldFont = ::GetCurrentObject(c.dc, OBJ_FONT);
    CFont* prevFont = c.dc.SelectObject(&font);
    ASSERT_NE(prevFont, nullptr);
    EXPECT_EQ(prevFont->m_hObject, oldFont);
    EXPECT_EQ(c.dc.SelectObject(prevFont), &font);

    // The stock form answers with the owner when the previous object has one,
    // and CGdiObject::FromHandle finds owners of every class.
    CBrush brush(kGreen);
    c.dc.SelectObject(&brush);
    CGdiObject* prevBrush = c.dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(prevBrush, static_cast<CGdiObject*>(&brush));
    EXPECT_EQ(CGdiObject::FromHandle(a), static_cast<CGdiObject*>(&a));
    EXPECT_EQ(c.dc.SelectObject(static_cast<CGdiObject*>(&brush))->m_hObject, ::GetStockObject(NULL_BRUSH));

    // Nothing to select: null, and the DC keeps what it had.
    CPen empty;
    EXPECT_EQ(c.dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(c.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    EXPECT_EQ(::GetCurrentObject(c.dc, OBJ_PEN), stockPen);
    c.dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Gdi, TemporaryWrappersLiveUntilTheCleanupAndOwnNothing)
{
    ASSERT_EQ(AfxGetTempGdiObjectCount(), 0u);
    HDC screen = ::GetDC(nullptr);
    HPEN foreign = ::CreatePen(PS_SOLID, 1, kRed);
    ASSERT_TRUE(screen && foreign);

    CDC* tempDC = CDC::FromHandle(screen);
    ASSERT_NE(tempDC, nullptr);
    EXPECT_EQ(tempDC->m_hDC, screen);
    EXPECT_EQ(CDC::FromHandle(screen), tempDC);  // one wrapper per handle
    CPen* tempPen = CPen::FromHandle(foreign);
    CGdiObject* tempObject = CGdiObject::FromHandle(foreign);
    ASSERT_TRUE(tempPen && tempObject);
    EXPECT_NE(static_cast<CGdiObject*>(tempPen), tempObject);  // each class its own
    EXPECT_EQ(CPen::FromHandle(foreign), tempPen);
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 3u);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    EXPECT_EQ(CPen::FromHandle(nullptr), nullptr);

    // Owners are found, never wrapped again.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(tempDC));
    CPen own(PS_SOLID, 1, kBlue);
    EXPECT_EQ(CDC::FromHandle(mem), &mem);
    EXPECT_EQ(CPen::FromHandle(own), &own);
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 3u);

    AfxDeleteTempGdiObjects();
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 0u);
    // The handles are untouched and the owners still known.
    EXPECT_EQ(::GetObjectType(foreign), static_cast<DWORD>(OBJ_PEN));
    EXPECT_GT(::GetDeviceCaps(screen, BITSPIXEL), 0);
    EXPECT_EQ(CDC::FromHandle(mem), &mem);
    EXPECT_EQ(CPen::FromHandle(own), &own);

    // A temporary through which its handle was deleted takes the handle again
    // when it is asked for once more.
    CPen* again = CPen::FromHandle(foreign);
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 1u);
    EXPECT_TRUE(again->DeleteObject());
    EXPECT_EQ(::GetObjectType(foreign), 0u);
    EXPECT_EQ(again->m_hObject, nullptr);
    EXPECT_EQ(CPen::FromHandle(foreign)->m_hObject, foreign);
    ::ReleaseDC(nullptr, screen);
}

TEST_F(Gdi, OwnersDeleteTheirObjectsAndDetachGivesThemUp)
{
    HGDIOBJ brushHandle = nullptr;
    HDC dcHandle = nullptr;
    {
        CBrush brush(kRed);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        brushHandle = brush;
        dcHandle = dc;
        EXPECT_EQ(::GetObjectType(brushHandle), static_cast<DWORD>(OBJ_BRUSH));
        EXPECT_EQ(::GetObjectType(dcHandle), static_cast<DWORD>(OBJ_MEMDC));
    }
    EXPECT_EQ(::GetObjectType(brushHandle), 0u);
    EXPECT_EQ(::GetObjectType(dcHandle), 0u);

    // Creating again replaces the object and deletes the old one.
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(kRed));
    HGDIOBJ first = brush;
    ASSERT_TRUE(brush.CreateSolidBrush(kBlue));
    EXPECT_NE(brush.m_hObject, first);
    EXPECT_EQ(::GetObjectType(first), 0u);
    EXPECT_EQ(CBrush::FromHandle(brush), &brush);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    HDC firstDC = dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(::GetObjectType(firstDC), 0u);
    EXPECT_FALSE(brush.Attach(nullptr));  // attaching nothing leaves the wrapper empty
    EXPECT_EQ(brush.m_hObject, nullptr);

    // Stock objects are shared, never owned: any number of wrappers, and the
    // object stays when they go.
    {
        CFont gui1;
        CFont gui2;
        ASSERT_TRUE(gui1.CreateStockObject(DEFAULT_GUI_FONT));
        ASSERT_TRUE(gui2.CreateStockObject(DEFAULT_GUI_FONT));
        EXPECT_EQ(gui1.m_hObject, gui2.m_hObject);
        LOGFONTA lf{};
        EXPECT_EQ(gui2.GetLogFont(&lf), static_cast<int>(sizeof(lf)));
        EXPECT_NE(lf.lfFaceName[0], 0);
        EXPECT_NE(CFont::FromHandle(gui1), &gui1);
    }
    EXPECT_EQ(::GetObjectType(::GetStockObject(DEFAULT_GUI_FONT)), static_cast<DWORD>(OBJ_FONT));
    AfxDeleteTempGdiObjects();

    // Detach: the handle lives on and belongs to nobody.
    CPen pen(PS_SOLID, 1, kGreen);
    HGDIOBJ penHandle = pen;
    EXPECT_EQ(pen.Detach(), penHandle);
    EXPECT_EQ(pen.m_hObject, nullptr);
    EXPECT_FALSE(pen.DeleteObject());
    EXPECT_EQ(::GetObjectType(penHandle), static_cast<DWORD>(OBJ_PEN));
    CPen* wrapper = CPen::FromHandle(static_cast<HPEN>(penHandle));
    EXPECT_NE(wrapper, &pen);
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 1u);
    {
        CGdiObject* plain = CGdiObject::FromHandle(penHandle);
        CPen adopted;
        ASSERT_TRUE(adopted.Attach(penHandle));
        EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(penHandle)), &adopted);
        EXPECT_EQ(CGdiObject::FromHandle(penHandle), static_cast<CGdiObject*>(&adopted));
        // The temporaries made before the owner came are not freed when the
        // owner detaches.
        EXPECT_EQ(adopted.Detach(), penHandle);
        EXPECT_EQ(CGdiObject::FromHandle(penHandle), plain);
        EXPECT_EQ(plain->m_hObject, penHandle);
        EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(penHandle)), wrapper);
        ASSERT_TRUE(adopted.Attach(penHandle));
        // One owner only: a second one is refused and keeps what it had.
        CPen second(PS_SOLID, 1, kRed);
        HGDIOBJ secondHandle = second;
        EXPECT_FALSE(second.Attach(penHandle));
        EXPECT_EQ(second.m_hObject, secondHandle);
        EXPECT_EQ(::GetObjectType(secondHandle), static_cast<DWORD>(OBJ_PEN));
    }
    EXPECT_EQ(::GetObjectType(penHandle), 0u);
}

TEST_F(Gdi, EachThreadHasItsOwnWrappers)
{
    HDC screen = ::GetDC(nullptr);
    CDC* mine = CDC::FromHandle(screen);
    CPen pen(PS_SOLID, 1, kRed);
    size_t theirCountBefore = 99;
    size_t theirCountAfter = 99;
    CDC* theirs = nullptr;
    CPen* theirPen = nullptr;
    std::thread([&] {
        theirCountBefore = AfxGetTempGdiObjectCount();
        theirs = CDC::FromHandle(screen);
        theirPen = CPen::FromHandle(pen);  // our owner is not theirs
        theirCountAfter = AfxGetTempGdiObjectCount();
        AfxDeleteTempGdiObjects();
    }).join();
    EXPECT_EQ(theirCountBefore, 0u);
    EXPECT_EQ(theirCountAfter, 2u);
    EXPECT_NE(theirs, mine);
    EXPECT_NE(theirPen, &pen);
    // Their cleanup left ours alone.
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 1u);
    EXPECT_EQ(CDC::FromHandle(screen), mine);
    EXPECT_EQ(CPen::FromHandle(pen), &pen);
    ::ReleaseDC(nullptr, screen);
}

// What a drawing thread leaves behind: temporaries, owners made and
// destroyed, nothing cleaned up. Its maps go when it ends (a thread_local
// would be freed before its destructor ran and crash here).
void DrawAndLeave(HDC screen, HPEN foreign, int* done)
{
    for (int i = 0; i < 20; ++i) {
        CDC::FromHandle(screen);
        CPen::FromHandle(foreign);
        CGdiObject::FromHandle(::GetStockObject(WHITE_BRUSH));
        CDC mem;
        mem.CreateCompatibleDC(CDC::FromHandle(screen));
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen), 4, 4);
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 4, 4, kRed);
        mem.SelectObject(old);
    }
    *done += AfxGetTempGdiObjectCount() >= 4 ? 1 : 0;
}

DWORD WINAPI DrawAndLeaveThread(void* arg)
{
    auto* args = static_cast<std::tuple<HDC, HPEN, int*>*>(arg);
    DrawAndLeave(std::get<0>(*args), std::get<1>(*args), std::get<2>(*args));
    return 0;
}

TEST_F(Gdi, ThreadsThatEndWithWrappersLeftOver)
{
    HDC screen = ::GetDC(nullptr);
    HPEN foreign = ::CreatePen(PS_SOLID, 1, kBlue);
    int done = 0;
    for (int round = 0; round < 20; ++round) {
        std::thread(DrawAndLeave, screen, foreign, &done).join();
        std::tuple<HDC, HPEN, int*> args(screen, foreign, &done);
        HANDLE thread = ::CreateThread(nullptr, 0, DrawAndLeaveThread, &args, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        ::WaitForSingleObject(thread, INFINITE);
        ::CloseHandle(thread);
    }
    EXPECT_EQ(done, 40);
    EXPECT_EQ(::GetObjectType(foreign), static_cast<DWORD>(OBJ_PEN));  // temporaries own nothing
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 0u);
    ::DeleteObject(foreign);
    ::ReleaseDC(nullptr, screen);
}

// ---- window DCs

const COLORREF kPaintColour = RGB(20, 120, 220);

class CPaintedWnd : public CWnd {
public:
    int paints = 0;
    bool foundPaintDC = false;
    HDC paintDC = nullptr;
    HDC eraseDC = nullptr;
    bool nestClientDC = false;
    HDC nestedDC = nullptr;

    // MFC style: the paint DC of this window.
    void OnPaint()
    {
        CPaintDC dc(this);
        foundPaintDC = CDC::FromHandle(dc) == &dc;
        paintDC = dc;
        dc.FillSolidRect(&dc.m_ps.rcPaint, kPaintColour);
        if (nestClientDC) {
            {
                CClientDC client(this);
                nestedDC = client;
                client.FillSolidRect(0, 0, 8, 8, kGreen);
            }
            dc.FillSolidRect(8, 0, 8, 8, kBlack);  // the paint DC still draws
        }
        ++paints;
    }
    // BeginPaint asks for it before the paint DC has its wrapper.
    BOOL OnEraseBkgnd(CDC* dc)
    {
        eraseDC = dc ? dc->m_hDC : nullptr;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(Gdi, PaintClientAndWindowDCsOfAWindow)
{
    CPaintedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48, nullptr, nullptr));
    wnd.UpdateWindow();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_TRUE(wnd.foundPaintDC);
    EXPECT_NE(wnd.paintDC, nullptr);
    EXPECT_EQ(wnd.eraseDC, wnd.paintDC);
    EXPECT_FALSE(::GetUpdateRect(wnd, nullptr, FALSE));  // EndPaint validated it
    AfxDeleteTempGdiObjects();

    {
        CClientDC client(&wnd);
        ASSERT_NE(client.m_hDC, nullptr);
        EXPECT_EQ(CDC::FromHandle(client), &client);
        client.FillSolidRect(0, 0, 8, 8, kRed);
    }
    Canvas shot(64, 48);
    {
        CWindowDC window(&wnd);
        ASSERT_NE(window.m_hDC, nullptr);
        EXPECT_TRUE(shot.dc.BitBlt(0, 0, 64, 48, &window, 0, 0, SRCCOPY));
    }
    shot.SavePng("mfc_gdi_window.png");
    EXPECT_EQ(shot.Count(kRed, CRect(0, 0, 8, 8)), 64);
    EXPECT_EQ(shot.Count(kPaintColour, CRect(0, 0, 64, 48)), 64 * 48 - 64);
    EXPECT_EQ(AfxGetTempGdiObjectCount(), 0u);  // the window DCs own theirs

    // A null window stands for the screen, by handle or by object.
    {
        CClientDC byHandle(static_cast<HWND>(nullptr));
        CWindowDC byObject(static_cast<CWnd*>(nullptr));
        EXPECT_EQ(byHandle.GetDeviceCaps(HORZRES), ::GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(byObject.GetDeviceCaps(VERTRES), ::GetSystemMetrics(SM_CYSCREEN));
    }
    wnd.DestroyWindow();
}

TEST_F(Gdi, AClientDCInsideThePaintOfAWindowWithItsOwnDC)
{
    // GetDC gives such a window the DC that BeginPaint gave.
    CPaintedWnd wnd;
    wnd.nestClientDC = true;
    ASSERT_TRUE(
        wnd.CreateEx(0, AfxRegisterWndClass(CS_OWNDC), "", WS_POPUP | WS_VISIBLE, 80, 10, 32, 16, nullptr, nullptr));
    wnd.UpdateWindow();
    EXPECT_GE(wnd.paints, 1);
    EXPECT_EQ(wnd.nestedDC, wnd.paintDC);
    Canvas shot(32, 16);
    {
        CClientDC client(&wnd);
        shot.dc.BitBlt(0, 0, 32, 16, &client, 0, 0, SRCCOPY);
    }
    EXPECT_EQ(shot.Count(kGreen, CRect(0, 0, 8, 8)), 64);
    EXPECT_EQ(shot.Count(kBlack, CRect(8, 0, 16, 8)), 64);
    EXPECT_EQ(shot.Count(kPaintColour, CRect(0, 8, 32, 16)), 32 * 8);
    wnd.DestroyWindow();
}

}  // namespace
