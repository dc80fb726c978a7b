// The chat display under Wine: markup lines give the right text and each run
// its character format; link runs are marked, looked up and clicked
// (EN_LINK); face pictures from bitmap files drawn here are inserted as OLE
// pictures and painted; the text limit, scrolling, and an OLE failure that
// stops an append. The bitmap data object on its own. Pictures of the
// display are kept in the screenshot folder.
#include "bitmapdataobject.h"
#include "chatrichedit.h"
#include "face_bitmap_file.h"
#include "richeditlibrary.h"

#include "test_scratch.h"
#include "yat_wincapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by the fixture's display and the failing one, since CChatHost::OnNotify picks out the
// display's notifications by this id.
constexpr UINT kDisplayId = 1005;
// A COLORREF keeps red in its low byte, so the markup "c=255" is this red, and "c=32768" (0x8000)
// is RGB(0, 128, 0).
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kSky = RGB(0, 128, 255);
const COLORREF kLime = RGB(0, 255, 0);

// The display's parent: records EN_LINK and reads the link's text the way
// the chat pane does (select the range, read it, restore the selection).
class CChatHost : public CWnd {
public:
    // One EN_LINK notification. The text is filled in for WM_LBUTTONDOWN alone; for other mouse
    // messages it stays empty.
    struct Click {
        UINT msg;
        CHARRANGE range;
        CString text;
    };

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        // The pointer is null until MakeWindows has created the display, so notifications sent
        // during creation go to the base class.
        if (header->idFrom == kDisplayId && header->code == EN_LINK && display) {
            ENLINK* link = reinterpret_cast<ENLINK*>(lParam);
            Click click = {link->msg, link->chrg, CString()};
            if (link->msg == WM_LBUTTONDOWN) {
                // EN_LINK carries character positions but no text, so the range has to be selected
                // to be read. The old selection is saved first and put back after.
                CHARRANGE old = {};
                display->GetSel(old);
                display->SetSel(link->chrg);
                click.text = display->GetSelText();
                display->SetSel(old);
            }
            // Other mouse messages over a link are recorded too, not only presses, so a test has
            // to look at msg before it counts an entry as a click.
            clicks.push_back(click);
            *result = 1;
            // TRUE tells MFC that the notification is handled, so the 1 in result goes back to the
            // rich edit. For EN_LINK a nonzero answer keeps the control from processing the mouse
            // message itself.
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, result);
    }

    // Borrowed from the fixture, which owns the display and sets this after creating it.
    CChatRichEdit* display = nullptr;
    std::vector<Click> clicks;
};

// Counts exact matches only. Smoothed glyph edges are blends and do not count, so tests of text
// ask for a minimum while tests of pictures can ask for an exact number.
int CountPixels(const CTestImage& image, COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            n += image.GetPixel(x, y) == colour;
        }
    }
    return n;
}

class ChatRichEdit : public ::testing::Test {
protected:
    // The rich edit window class must be registered before any display can be created, so this
    // runs once ahead of all the tests here.
    static void SetUpTestSuite() { ASSERT_EQ(InitRichEditLibrary(), 1); }

    // A failed ASSERT in MakeWindows returns from MakeWindows only, but googletest then skips the
    // test body because a fatal failure was recorded during SetUp.
    void SetUp() override { MakeWindows(&m_host, &m_display, 360, 160); }
    void TearDown() override
    {
        // Every test's window as it was left.
        if (m_host.IsWindowVisible()) {
            m_host.UpdateWindow();
            YatPumpMessages(100);
            YatSaveWindowShot(m_host, std::string("chat_") +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        }
        // The child goes before its parent. A test may already have destroyed the display;
        // DestroyWindow then finds a null handle and just returns FALSE.
        m_display.DestroyWindow();
        m_host.DestroyWindow();
    }

    // Returns void because the ASSERT macros leave the function with a plain return.
    static void MakeWindows(CChatHost* host, CChatRichEdit* display, int width, int height)
    {
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(host->CreateEx(0, cls, "chat", WS_POPUP | WS_VISIBLE, 30, 30, width, height, nullptr, nullptr));
        // ES_READONLY keeps the user from typing, while the tests still add text through
        // AppendMarkupText.
        ASSERT_TRUE(display->Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
                                    CRect(0, 0, width, height), host, kDisplayId));
        host->display = display;
        // The expectations of 180 twips and 宋体 for untagged text rest on this call.
        display->SetDefaultFont();
    }

    // Reads through the selection, so a line break comes back as the control's single "\r" and
    // offsets in the result agree with character positions for Latin text. The caller's selection
    // is restored.
    CString Text()
    {
        CHARRANGE old = {};
        m_display.GetSel(old);
        m_display.SetSel(0, -1);
        CString text = m_display.GetSelText();
        m_display.SetSel(old);
        return text;
    }

    // The format over [start, end) and the mask of what is the same in it.
    DWORD FormatOf(long start, long end, CHARFORMATA& format)
    {
        format = CHARFORMATA{};
        // Unlike Text, this leaves the range selected when it returns.
        m_display.SetSel(start, end);
        return m_display.GetSelectionCharFormat(format);
    }

    int ObjectCount()
    {
        IRichEditOle* ole = m_display.GetIRichEditOle();
        if (!ole) {
            // -1 keeps "no OLE interface" apart from a display that simply holds no objects.
            return -1;
        }
        int n = ole->GetObjectCount();
        // GetIRichEditOle hands over a reference, which the caller has to give back.
        ole->Release();
        return n;
    }

    bool Shoot(const char* name, CTestImage& image)
    {
        // An empty selection at the start keeps highlight colours out of the picture, which would
        // spoil the pixel counts.
        m_display.SetSel(0, 0);
        m_display.Invalidate();
        m_display.UpdateWindow();
        YatPumpMessages(300);
        YatSaveWindowShot(m_host, name);
        // The saved picture shows the host, but the pixels that are counted come from the
        // display's client area. Only a failed capture makes the result false.
        return YatCaptureClient(m_display, image);
    }

    CChatHost m_host;
    CChatRichEdit m_display;
};

TEST_F(ChatRichEdit, TheDefaultFontIsNinePointSongTi)
{
    CHARFORMATA format = {};
    m_display.GetDefaultCharFormat(format);
    // Heights are in twips, twenty to a point, so 9 points are 180.
    EXPECT_EQ(format.yHeight, 180);
    EXPECT_STREQ(format.szFaceName, "宋体");
    EXPECT_EQ(format.bCharSet, GB2312_CHARSET);
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
}

TEST_F(ChatRichEdit, AMarkupLineGivesItsTextAndEachRunItsFormat)
{
    m_display.SetMaxFontSize(300);
    // The "s=2000" is cut to the cap of 300 set above. The last "<" has no closing ">", so "<b"
    // stays in the text. Positions count characters, not bytes: 大字 takes 9 to 11, "a" is 11 and
    // "<b" runs from 12 to 14.
    ASSERT_TRUE(m_display.AppendMarkupText("abc<c=255>def<>ghi<c=32768,e=bui,s=2000,f=黑体>大字<>a<b"));
    EXPECT_EQ(Text(), CString("abcdefghi大字a<b"));

    struct Run {
        long start, end;
        COLORREF color;
        LONG height;
        const char* face;
        DWORD effects;
    } runs[] = {
        {0, 3, RGB(0, 0, 0), 180, "宋体", 0},  // the control's default (SetDefaultFont)
        {3, 6, kRed, 180, "宋体", 0},
        {6, 9, RGB(0, 0, 0), 180, "宋体", 0},
        {9, 11, RGB(0, 128, 0), 300, "黑体", CFE_BOLD | CFE_UNDERLINE | CFE_ITALIC},
        {11, 12, RGB(0, 0, 0), 180, "宋体", 0},
        {12, 14, RGB(0, 0, 0), 180, "宋体", 0},  // "<b": no tag, the default format
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.start);
        CHARFORMATA f;
        DWORD mask = FormatOf(run.start, run.end, f);
        // A clear mask bit means that the attribute varies within the run, and the value read for
        // it would then say nothing about the whole run. The three masks are therefore checked
        // along with the values.
        EXPECT_TRUE(mask & CFM_COLOR);
        EXPECT_TRUE(mask & CFM_SIZE);
        EXPECT_TRUE(mask & CFM_FACE);
        EXPECT_EQ(f.crTextColor, run.color);
        EXPECT_EQ(f.yHeight, run.height);
        EXPECT_STREQ(f.szFaceName, run.face);
        EXPECT_EQ(f.bCharSet, GB2312_CHARSET);
        // Comparing the masked bits as a whole also proves what is absent: no run is a link, and
        // black is an explicit colour rather than the automatic one.
        EXPECT_EQ(f.dwEffects & (CFE_BOLD | CFE_UNDERLINE | CFE_ITALIC | CFE_LINK | CFE_AUTOCOLOR), run.effects);
    }
    CTestImage shot;
    ASSERT_TRUE(Shoot("chat_markup_line.png", shot));
    // A low minimum is used because the number of fully coloured pixels in a glyph depends on the
    // font that is drawn.
    EXPECT_GT(CountPixels(shot, kRed), 20);
    EXPECT_GT(CountPixels(shot, RGB(0, 128, 0)), 20);
}

TEST_F(ChatRichEdit, TheSizeCapAndTheLinkFlagAreReadAtEachAppend)
{
    m_display.SetMaxFontSize(300);
    m_display.SetLinksAllowed(0);
    m_display.AppendMarkupText("<s=2000,e=l,l=x>a");
    // Raising the cap must not touch what is already there: the first run has to stay at 300
    // although the cap is now 3000.
    m_display.SetMaxFontSize(3000);
    m_display.SetLinksAllowed(1);
    m_display.AppendMarkupText("<s=2000,e=l,l=y>b");
    CHARFORMATA f;
    FormatOf(0, 1, f);
    EXPECT_EQ(f.yHeight, 300);
    EXPECT_FALSE(f.dwEffects & CFE_LINK);
    FormatOf(1, 2, f);
    EXPECT_EQ(f.yHeight, 2000);
    EXPECT_TRUE(f.dwEffects & CFE_LINK);
    // With links off the address is dropped as well as the mark, so "a" has no entry even though
    // its tag carried "l=x".
    EXPECT_EQ(m_display.LookupLinkFormat("a"), CString());
    EXPECT_EQ(m_display.LookupLinkFormat("b"), CString("y"));
}

TEST_F(ChatRichEdit, ALinkRunIsMarkedLookedUpAndReportsItsClick)
{
    m_display.SetLinksAllowed(1);
    // The control sends no EN_LINK unless this bit is in its event mask. It is added to the
    // current mask so that the other events stay as they are.
    m_display.SetEventMask(m_display.GetEventMask() | ENM_LINK);
    // Positions used below: "see " is 0 to 4, 这里 is 4 to 6, " now" is 6 to 10 and the line break
    // is one character at 10. The next line has "dup" at 11, the blank at 14 and the second "dup"
    // at 15.
    ASSERT_TRUE(m_display.AppendMarkupText("see <e=l,l=http://example.com/x>这里<> now\r\n"));
    m_display.AppendMarkupText("<e=l,l=first>dup<> <e=l,l=second>dup");
    EXPECT_EQ(m_display.LookupLinkFormat("这里"), CString("http://example.com/x"));
    EXPECT_EQ(m_display.LookupLinkFormat("dup"), CString("second"));  // the later one
    EXPECT_EQ(m_display.LookupLinkFormat(" now\r\n"), CString());
    // The lookup matches letter case exactly.
    EXPECT_EQ(m_display.LookupLinkFormat("Dup"), CString());

    CHARFORMATA f;
    FormatOf(4, 6, f);
    EXPECT_TRUE(f.dwEffects & CFE_LINK);
    FormatOf(6, 10, f);
    EXPECT_FALSE(f.dwEffects & CFE_LINK);
    FormatOf(14, 15, f);  // the blank between the two "dup" links
    EXPECT_FALSE(f.dwEffects & CFE_LINK);
    FormatOf(6, 7, f);
    EXPECT_FALSE(f.dwEffects & CFE_LINK);

    // A click on the link's first character (WM_LBUTTONDOWN/UP at its point).
    POINTL at = {};
    // This form of the message takes a POINTL in wParam and the character index in lParam, and
    // fills in the character's position in client coordinates.
    m_display.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 4);
    // A few pixels right and down put the point inside the character instead of on its corner.
    LPARAM point = MAKELPARAM(at.x + 3, at.y + 5);
    // Both messages are posted, so the release is already queued when the press is handled, and
    // YatPumpMessages delivers them in order.
    m_display.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    m_display.PostMessage(WM_LBUTTONUP, 0, point);
    YatPumpMessages(300);
    // The loop checks nothing if no press was reported, so this flag makes that case fail too.
    bool down = false;
    for (const CChatHost::Click& click : m_host.clicks) {
        if (click.msg == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(click.range.cpMin, 4);
            EXPECT_EQ(click.range.cpMax, 6);
            EXPECT_EQ(click.text, CString("这里"));
            // The text read back in OnNotify is the key to the address, which closes the path from
            // the mouse press to the "l=" value.
            EXPECT_EQ(m_display.LookupLinkFormat(click.text), CString("http://example.com/x"));
        }
    }
    EXPECT_TRUE(down);

    // A click off the link reports nothing.
    m_host.clicks.clear();
    // Character 1 is the first "e" of "see", which is plain text. The list was emptied first
    // because the entries of the earlier click were still in it.
    m_display.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 1);
    point = MAKELPARAM(at.x + 2, at.y + 5);
    m_display.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    m_display.PostMessage(WM_LBUTTONUP, 0, point);
    YatPumpMessages(300);
    EXPECT_TRUE(m_host.clicks.empty());
}

TEST_F(ChatRichEdit, WithLinksOffTheLinkLetterMarksNothing)
{
    m_display.SetLinksAllowed(0);
    m_display.AppendMarkupText("<e=l,l=abc>go");
    CHARFORMATA f;
    FormatOf(0, 2, f);
    EXPECT_FALSE(f.dwEffects & CFE_LINK);
    // The tag leaves no address behind either, so a lookup cannot bring the link back.
    EXPECT_EQ(m_display.LookupLinkFormat("go"), CString());
}

// A notice: links allowed and addresses detected at once; both kinds of
// link keep their marks through the runs appended after them.
TEST_F(ChatRichEdit, DetectedAddressesAndTaggedLinksAreBothLinks)
{
    m_display.SetLinksAllowed(1);
    // Detection has to be on before the append, as the address is marked when its text comes in.
    m_display.SetAutoUrlDetect(TRUE);
    ASSERT_TRUE(m_display.AppendMarkupText("visit http://example.com/page now <e=l,l=http://b.example/>go<> end\r\n"));
    // Both settings go off before the second append. That shows two things at once: the marks made
    // earlier survive, and the new address gets none.
    m_display.SetAutoUrlDetect(FALSE);
    m_display.SetLinksAllowed(0);
    m_display.AppendMarkupText("<c=255>next http://example.com/off\r\n");
    // The line break counts as one character, so "next" starts at 41. The first address has 23
    // characters and runs from 6 to 29; the last has 22 and runs from 46 to 68.
    EXPECT_EQ(Text().Left(45), CString("visit http://example.com/page now go end\rnext"));
    struct Case {
        long start, end;
        bool link;
    } cases[] = {
        {0, 5, false},    // "visit"
        {6, 29, true},    // the detected address
        {30, 33, false},  // "now"
        {34, 36, true},   // "go", a tagged link
        {37, 40, false},  // "end"
        {41, 45, false},  // "next"
        {46, 68, false},  // an address after detection was turned off
    };
    for (const Case& c : cases) {
        CHARFORMATA f;
        FormatOf(c.start, c.end, f);
        EXPECT_EQ((f.dwEffects & CFE_LINK) != 0, c.link) << c.start;
    }
    EXPECT_EQ(m_display.LookupLinkFormat("go"), CString("http://b.example/"));
    // A detected address has the link format but no stored entry, because only tagged runs are
    // recorded. Its own text is the address.
    EXPECT_EQ(m_display.LookupLinkFormat("http://example.com/page"), CString());
}

TEST_F(ChatRichEdit, FacePicturesAreInsertedAsOlePicturesAndPainted)
{
    std::string folder = ScratchFolder("faces");
    ASSERT_FALSE(folder.empty());
    // The two colours fill equal halves, 24 by 10 pixels each, which is what the counts at the end
    // expect.
    ASSERT_TRUE(WriteFaceBitmap(folder + "7.bmp", 24, 20, kMagenta, kSky));
    ASSERT_TRUE(WriteFaceBitmap(folder + "123.bmp", 16, 16, kLime, kLime));
    FILE* junk = fopen((folder + "9.bmp").c_str(), "wb");
    ASSERT_NE(junk, nullptr);
    fputs("not a bitmap", junk);
    fclose(junk);
    // A folder with a picture's name exists on disk but cannot be read as a bitmap file, so a test
    // for existence alone would not be enough.
    ASSERT_TRUE(::CreateDirectoryA((folder + "8.bmp").c_str(), nullptr));
    m_display.SetFaceDirectory(folder.c_str());

    // Missing, a folder, unreadable: nothing, not even a mark.
    ASSERT_TRUE(m_display.AppendMarkupText("<z=5>a<z=8>b<z=9>c"));
    EXPECT_EQ(Text(), CString("abc"));
    EXPECT_EQ(ObjectCount(), 0);

    // The picture lands before the text of its piece; z reads three digits.
    ASSERT_TRUE(m_display.AppendMarkupText("<z=7>hi<z=1234>"));
    EXPECT_EQ(ObjectCount(), 2);
    IRichEditOle* ole = m_display.GetIRichEditOle();
    ASSERT_NE(ole, nullptr);
    REOBJECT first = {};
    // The caller has to set the structure's size before GetObject.
    first.cbStruct = sizeof(first);
    // With this flag no interface pointers are returned in the REOBJECT, so only ole itself needs
    // a Release.
    EXPECT_EQ(ole->GetObject(0, &first, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_EQ(first.cp, 3);
    REOBJECT second = {};
    second.cbStruct = sizeof(second);
    EXPECT_EQ(ole->GetObject(1, &second, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_EQ(second.cp, 6);
    ole->Release();
    m_display.SetSel(4, 6);
    EXPECT_EQ(m_display.GetSelText(), CString("hi"));
    m_display.SetSel(3, 4);
    // The selection type confirms that the character at 3 is an OLE object and not text.
    EXPECT_EQ(m_display.SendMessage(EM_SELECTIONTYPE) & SEL_OBJECT, SEL_OBJECT);

    CTestImage shot;
    ASSERT_TRUE(Shoot("chat_face_pictures.png", shot));
    // Exact counts show that each picture is painted once, at its own size, with its colours
    // unchanged and nothing covering it.
    EXPECT_EQ(CountPixels(shot, kMagenta), 24 * 10);
    EXPECT_EQ(CountPixels(shot, kSky), 24 * 10);
    EXPECT_EQ(CountPixels(shot, kLime), 16 * 16);
}

TEST_F(ChatRichEdit, APicturePathPastTheSystemLimitIsSkipped)
{
    std::string folder = ScratchFolder("longface");
    ASSERT_TRUE(WriteFaceBitmap(folder + "1.bmp", 8, 8, kMagenta, kMagenta));
    // The 300 letters alone exceed MAX_PATH (260). The append must skip the picture, still add the
    // text and still report success.
    m_display.SetFaceDirectory((folder + std::string(300, 'x') + "\\").c_str());
    EXPECT_TRUE(m_display.AppendMarkupText("<z=1>x"));
    EXPECT_EQ(Text(), CString("x"));
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(ChatRichEdit, TheTextLimitIsRaisedOnCreateAndOnSubclass)
{
    EXPECT_EQ(m_display.GetLimitText(), kChatTextLimit);
    // Made with the plain Win32 call, so no CChatRichEdit code runs while it is created. The check
    // after it shows the control's own lower limit, which SubclassWindow then has to raise.
    HWND raw = ::CreateWindowExA(0, RICHEDIT_CLASSA, "", WS_CHILD | ES_MULTILINE, 0, 0, 50, 50, m_host, nullptr,
                                 ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_LT(::SendMessageA(raw, EM_GETLIMITTEXT, 0, 0), kChatTextLimit);
    CChatRichEdit bound;
    ASSERT_TRUE(bound.SubclassWindow(raw));
    EXPECT_EQ(bound.GetLimitText(), kChatTextLimit);
    bound.DestroyWindow();

    // A session's worth of lines past the control's own default limit (the
    // limit itself is the check: Wine does not hold inserts to it).
    m_host.ShowWindow(SW_HIDE);  // no painting: the long text only has to be kept
    std::string block;
    for (int i = 0; i < 40; ++i) {
        block.clear();
        for (int j = 0; j < 10; ++j) {
            char line[128];
            // The tag is not kept, so a line is 9 + 80 characters and one line break, 90 in all.
            // 400 lines make 36000, past the 32767 checked below. With tag, both break characters
            // and terminator the buffer needs 97 bytes.
            snprintf(line, sizeof line, "<c=%d>line %03d %s\r\n", j, i * 10 + j, std::string(80, 'x').c_str());
            block += line;
        }
        m_display.AppendMarkupText(block.c_str());
    }
    // Puts the caret at the end of the text, so that GetSel reports the length.
    m_display.SetSel(-1, -1);
    long start = 0;
    long end = 0;
    m_display.GetSel(start, end);
    EXPECT_GT(end, 32767);
    // 95 characters reach back over the whole last line of 90, which is number 39 * 10 + 9 = 399.
    m_display.SetSel(end - 95, -1);
    EXPECT_NE(m_display.GetSelText().Find("line 399"), -1);
}

TEST_F(ChatRichEdit, AppendsScrollToTheNewestLineAndAnEmptyTextStillScrolls)
{
    for (int i = 0; i < 30; ++i) {
        m_display.AppendMarkupText(("<c=255>line " + std::to_string(i) + "\r\n").c_str());
    }
    EXPECT_EQ(m_display.GetLineCount(), 31);
    auto lastLineVisible = [&] {
        long last = m_display.GetWindowTextLength();
        POINTL at = {};
        m_display.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), last - 1);
        CRect client;
        m_display.GetClientRect(&client);
        // The position is relative to the client area: a negative y is scrolled off above, and one
        // at or past the bottom is below the view.
        return at.y >= 0 && at.y < client.bottom;
    };
    EXPECT_GT(m_display.SendMessage(EM_GETFIRSTVISIBLELINE), 10);
    EXPECT_TRUE(lastLineVisible());

    m_display.SendMessage(WM_VSCROLL, SB_TOP);
    // If the display were not at the top here, the scroll check after the empty append would prove
    // nothing.
    ASSERT_EQ(m_display.SendMessage(EM_GETFIRSTVISIBLELINE), 0);
    int length = m_display.GetWindowTextLength();
    EXPECT_TRUE(m_display.AppendMarkupText(""));
    EXPECT_EQ(m_display.GetWindowTextLength(), length);
    EXPECT_GT(m_display.SendMessage(EM_GETFIRSTVISIBLELINE), 10);
    EXPECT_TRUE(lastLineVisible());
    CTestImage shot;
    m_display.UpdateWindow();
    YatPumpMessages(200);
    YatSaveWindowShot(m_host, "chat_scrolled.png");
}

// A display whose OLE interface fails to give its client site: the append
// stops at the picture and what came before stays.
class CFailingOle : public IRichEditOle {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IRichEditOle)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts only and never deletes, because the object is a member of the display. It starts at
    // 0, so balanced use brings it back to 0.
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
    STDMETHODIMP_(ULONG) Release() override { return --refs; }
    STDMETHODIMP GetClientSite(IOleClientSite** site) override
    {
        *site = nullptr;
        return E_OUTOFMEMORY;
    }
    STDMETHODIMP_(LONG) GetObjectCount() override { return 0; }
    STDMETHODIMP_(LONG) GetLinkCount() override { return 0; }
    STDMETHODIMP GetObject(LONG, REOBJECT*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP InsertObject(REOBJECT*) override
    {
        // Counted so that the test can show the append gave up before it tried to insert.
        ++inserts;
        return E_NOTIMPL;
    }
    STDMETHODIMP ConvertObject(LONG, REFCLSID, LPCSTR) override { return E_NOTIMPL; }
    STDMETHODIMP ActivateAs(REFCLSID, REFCLSID) override { return E_NOTIMPL; }
    STDMETHODIMP SetHostNames(LPCSTR, LPCSTR) override { return E_NOTIMPL; }
    STDMETHODIMP SetLinkAvailable(LONG, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP SetDvaspect(LONG, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP HandsOffStorage(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP SaveCompleted(LONG, LPSTORAGE) override { return E_NOTIMPL; }
    STDMETHODIMP InPlaceDeactivate() override { return E_NOTIMPL; }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
    STDMETHODIMP ImportDataObject(LPDATAOBJECT, CLIPFORMAT, HGLOBAL) override { return E_NOTIMPL; }

    ULONG refs = 0;
    int inserts = 0;
};

// A display that swaps in the failing interface at the message level, so code that asks the window
// for its OLE interface gets the fake while all other messages work as usual.
class CFailingOleDisplay : public CChatRichEdit {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == EM_GETOLEINTERFACE) {
            *reinterpret_cast<IRichEditOle**>(lParam) = &ole;
            // The receiver will release the pointer, so it is handed out with a reference of its
            // own, as COM requires.
            ole.AddRef();
            return 1;
        }
        return CChatRichEdit::WindowProc(message, wParam, lParam);
    }
    CFailingOle ole;
};

TEST_F(ChatRichEdit, AnOleFailureStopsTheAppend)
{
    std::string folder = ScratchFolder("failing");
    // The picture file has to exist. A missing one is skipped without an error, and the append
    // would never reach the OLE failure.
    ASSERT_TRUE(WriteFaceBitmap(folder + "7.bmp", 8, 8, kMagenta, kSky));
    m_display.DestroyWindow();
    CFailingOleDisplay display;
    ASSERT_TRUE(display.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, CRect(0, 0, 360, 60),
                               &m_host, kDisplayId));
    display.SetFaceDirectory(folder.c_str());
    for (int i = 0; i < 3; ++i) {
        display.AppendMarkupText("line\r\n");
    }
    // The caret at the end gives the position where the next append starts, so its text can be
    // read apart from the three lines before it.
    display.SetSel(-1, -1);
    long length = 0;
    long end = 0;
    display.GetSel(length, end);

    // "before" is already in when the picture fails; "after" and the whole "more" piece are never
    // added.
    EXPECT_FALSE(display.AppendMarkupText("before<z=7>after<c=255>more"));
    display.SetSel(length, -1);
    EXPECT_EQ(display.GetSelText(), CString("before"));
    // The failure came from GetClientSite, ahead of any InsertObject.
    EXPECT_EQ(display.ole.inserts, 0);
    EXPECT_EQ(display.ole.refs, 0u);  // every reference it gave was released
    display.DestroyWindow();
}

// ---- the bitmap data object

HBITMAP MakeBitmap(COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    // Made from the screen DC on purpose: a fresh memory DC holds a monochrome bitmap, and a
    // bitmap compatible with it would lose the colour.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 4, 3);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT all = {0, 0, 4, 3};
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // The caller owns the bitmap. It was taken out of the DC first, since a bitmap selected into
    // one DC cannot be selected into another.
    return bitmap;
}

FORMATETC BitmapFormat()
{
    // The -1 asks for the whole content, and TYMED_GDI for a GDI handle instead of memory.
    FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    return format;
}

TEST(BitmapDataObject, AnswersForItsTwoInterfacesAndCountsReferences)
{
    // The count starts at 0 and the first QueryInterface makes it 1. The second makes 2, AddRef 3,
    // and the releases then give 2, 1 and finally 0.
    CBitmapDataObject* object = new CBitmapDataObject;
    IDataObject* data = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
    EXPECT_EQ(data, static_cast<IDataObject*>(object));
    IUnknown* unknown = nullptr;
    EXPECT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Starts as a non-null pointer, so the check below can see that a refused QueryInterface
    // clears it.
    void* other = &other;
    EXPECT_EQ(data->QueryInterface(IID_IOleObject, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(data->AddRef(), 3u);
    EXPECT_EQ(data->Release(), 2u);
    EXPECT_EQ(unknown->Release(), 1u);

    FORMATETC format = BitmapFormat();
    STGMEDIUM medium = {};
    EXPECT_EQ(data->GetData(&format, &medium), E_HANDLE);  // nothing stored yet
    EXPECT_EQ(data->GetDataHere(&format, &medium), E_NOTIMPL);
    EXPECT_EQ(data->QueryGetData(&format), E_NOTIMPL);
    FORMATETC out = {};
    EXPECT_EQ(data->GetCanonicalFormatEtc(&format, &out), E_NOTIMPL);
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), E_NOTIMPL);
    DWORD connection = 0;
    EXPECT_EQ(data->DAdvise(&format, 0, nullptr, &connection), E_NOTIMPL);
    EXPECT_EQ(data->DUnadvise(0), E_NOTIMPL);
    IEnumSTATDATA* advises = nullptr;
    EXPECT_EQ(data->EnumDAdvise(&advises), E_NOTIMPL);
    EXPECT_EQ(data->Release(), 0u);
}

TEST(BitmapDataObject, HandsOutCopiesAndFreesTheBitmapOnlyWhenItOwnsIt)
{
    for (BOOL owns : {TRUE, FALSE}) {
        SCOPED_TRACE(owns);
        HBITMAP bitmap = MakeBitmap(kSky);
        CBitmapDataObject* object = new CBitmapDataObject;
        IDataObject* data = nullptr;
        ASSERT_EQ(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
        FORMATETC format = BitmapFormat();
        STGMEDIUM medium = {};
        medium.tymed = TYMED_GDI;
        medium.hBitmap = bitmap;
        // The last argument is the ownership flag: TRUE passes the bitmap to the object, FALSE
        // leaves it with the caller.
        ASSERT_EQ(data->SetData(&format, &medium, owns), S_OK);

        STGMEDIUM copy = {};
        ASSERT_EQ(data->GetData(&format, &copy), S_OK);
        EXPECT_EQ(copy.tymed, static_cast<DWORD>(TYMED_GDI));
        // With no release object set, ReleaseStgMedium deletes the copy's bitmap itself, so the
        // receiver owns what it was given.
        EXPECT_EQ(copy.pUnkForRelease, nullptr);
        EXPECT_NE(copy.hBitmap, bitmap);
        BITMAP info = {};
        ASSERT_EQ(::GetObjectA(copy.hBitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 4);
        EXPECT_EQ(info.bmHeight, 3);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, copy.hBitmap);
        EXPECT_EQ(::GetPixel(dc, 2, 1), kSky);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::ReleaseStgMedium(&copy);

        EXPECT_EQ(data->Release(), 0u);
        // GetObjectType gives 0 for a deleted handle. The bitmap must be gone when the object
        // owned it and still be valid when it did not.
        EXPECT_EQ(::GetObjectType(bitmap) == OBJ_BITMAP, !owns);
        if (!owns) {
            ::DeleteObject(bitmap);
        }
    }
}

TEST(BitmapDataObject, AFailedInsertionStillFreesTheBitmap)
{
    HBITMAP bitmap = MakeBitmap(kRed);
    // The function takes over the bitmap even when it fails, so a caller must not delete it
    // afterwards.
    EXPECT_EQ(InsertRichEditBitmap(nullptr, bitmap), E_POINTER);
    EXPECT_EQ(::GetObjectType(bitmap), 0u);
}

}  // namespace
