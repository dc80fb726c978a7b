// The chat tests' shared pieces.
#include "chat_test_support.h"

#include "chat_test_res.h"
#include "richeditlibrary.h"
#include "skin_test_support.h"

#include "mfc/app.h"
#include "mfc/view.h"

#include <cstring>

// Sets up the table data the chat tests run on, hosts a chat pane in a pop-up and reads back what
// its display shows. A fixture fills the table first; Make then creates the parent and the pane
// and pumps messages before the test looks at them. Text and formats are read through rich edit
// messages, so the checks see what the control holds. Posted messages are handled inside PumpFor,
// so a check on their effect has to follow it.
void CChatTestApp::SetUpTable()
{
    ParseHallHandOver("23|127.0.0.1|501|0|9|1001|12|0|0");
    GameUserInfo special = MakeUser(1002, 1, 0, "李四", "小李");
    special.Flags = USER_FLAG_SPECIAL;
    GameUserInfo specialLooker = MakeUser(2002, 2, 1, "巡视", "");
    specialLooker.Flags = USER_FLAG_SPECIAL;
    std::vector<GameUserInfo> players = {MakeUser(1001, 0, 0, "张三", ""), special, MakeUser(1003, 2, 0, "王五", ""),
                                         MakeUser(1004, 3, 0, "赵六", "")};
    std::vector<GameUserInfo> lookers = {MakeUser(2001, 1, 1, "看客", "观"), specialLooker};
    std::vector<uint8_t> data = MakeStartData(players, lookers);
    StoreTableUsers(data.data(), data.size());
}

COLORREF FaceColour(int n)
{
    // Channels stay within 20 to 219, so no face is as white as the frame. Face 1 gives 73, 117,
    // 51.
    return RGB((n * 53) % 200 + 20, (n * 97) % 200 + 20, (n * 31) % 200 + 20);
}

bool WriteFaceBitmap(const std::string& path, COLORREF colour)
{
    return WriteBmp(path, 20, 20, [colour](int x, int y) {
        // Columns and rows 0, 1, 18 and 19 are frame, which leaves 16 x 16 pixels of colour.
        bool frame = x < 2 || y < 2 || x >= 18 || y >= 18;
        return frame ? RGB(255, 255, 255) : colour;
    });
}

BOOL CMessageKeeper::CreateKeeper()
{
    return CreateEx(0, nullptr, "keeper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

int CMessageKeeper::Count(UINT message) const
{
    int n = 0;
    for (const KeptMessage& m : kept) {
        n += m.message == message;
    }
    return n;
}

LRESULT CMessageKeeper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages below WM_APP go on to CWnd, which needs them to create and destroy the window. The
    // rest are recorded and answered with 0, whether sent or posted.
    if (message >= WM_APP) {
        kept.push_back({message, wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void PumpFor(DWORD ms)
{
    DWORD start = ::GetTickCount();
    // The queue is emptied at least once, even for 0 ms. The unsigned difference stays right when
    // the tick count wraps.
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::Sleep(5);
    } while (::GetTickCount() - start < ms);
}

CTestChatView::CTestChatView() : CGameChatView(IDD_CHAT_TEST_PANE) {}

bool ChatPaneFixture::Make(CTestChatView* pane)
{
    InitRichEditLibrary();
    if (!parent.CreateEx(0, nullptr, "chat", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 300, 200, nullptr,
                         nullptr)) {
        return false;
    }
    // A pane must come from new, because auto-delete frees it along with its window.
    view = pane ? pane : new CTestChatView;
    view->m_bAutoDelete = TRUE;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST)) {
        view = nullptr;
        return false;
    }
    // No frame window does the first update here, so it is called by hand.
    view->OnInitialUpdate();
    ::MoveWindow(view->m_hWnd, 0, 0, 300, 200, TRUE);
    PumpFor(50);
    return true;
}

ChatPaneFixture::~ChatPaneFixture()
{
    if (parent.m_hWnd) {
        parent.DestroyWindow();  // the pane goes with it
    }
}

std::string DisplayText(CChatRichEdit& display)
{
    GETTEXTLENGTHEX length = {GTL_NUMBYTES | GTL_PRECISE, 936};
    LRESULT bytes = display.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    // The spare bytes leave room for the closing zero, which ends the string returned below.
    std::vector<char> buffer(static_cast<size_t>(bytes > 0 ? bytes : 0) + 16, '\0');
    GETTEXTEX get = {};
    get.cb = static_cast<DWORD>(buffer.size());
    get.flags = GT_DEFAULT;
    get.codepage = 936;
    display.SendMessage(EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

bool FormatAt(CChatRichEdit& display, const std::string& text, CHARFORMATA& format)
{
    FINDTEXTEXA find = {};
    find.chrg.cpMin = 0;
    find.chrg.cpMax = -1;
    find.lpstrText = text.c_str();
    // Without FR_MATCHCASE the search ignores case. On a miss, format is left untouched.
    LRESULT chars = display.SendMessage(EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&find));
    if (chars < 0) {
        return false;
    }
    CHARRANGE old;
    // The format can only be read through the selection, so the old one is put back afterwards.
    display.GetSel(old);
    display.SetSel(chars, chars + 1);
    memset(&format, 0, sizeof format);
    display.GetSelectionCharFormat(format);
    display.SetSel(old);
    return true;
}
