// What the panes' tests share: the game's application object with a
// connection that keeps the requests it is given (or a live one), the table
// of users, a chat pane with the test's clock that keeps its own bubbles, a
// player list with its ways out watched, and a fixture that makes panes in
// pop-ups of the test.
#pragma once

#include "chat_test_support.h"
#include "chat_view.h"
#include "connection.h"
#include "game_records.h"
#include "game_requests.h"
#include "game_result.h"
#include "hall_fixture.h"
#include "kobu_app.h"
#include "kobu_res.h"
#include "owner_draw_menu.h"
#include "player_view.h"
#include "popup_notice_dlg.h"
#include "quit_request_dlg.h"
#include "richeditlibrary.h"
#include "yat_messages.h"
#include "yat_testimage.h"
#include "yat_wincapture.h"

#include "mfc/view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Keeps every request instead of sending it; refuses them all when told.
class CRecordingConnection : public CConnection {
public:
    using CConnection::CConnection;
    struct Sent {
        int type;
        std::vector<uint8_t> body;
    };
    std::vector<Sent> sent;
    bool refuse = false;

    BOOL SendRequest(CString& errorText, int type, int& length, const void* body, int& code, uint8_t*& reply,
                     BOOL wait) override
    {
        reply = nullptr;
        if (refuse) {
            code = RC_DISCONNECTED;
            return FALSE;
        }
        const auto* bytes = static_cast<const uint8_t*>(body);
        sent.push_back({type, std::vector<uint8_t>(bytes, bytes + length)});
        code = 0;
        length = 0;
        return TRUE;
    }
    int Count(int type) const
    {
        int n = 0;
        for (const Sent& s : sent) {
            n += s.type == type;
        }
        return n;
    }
    template <class Record> bool Last(int type, Record& record) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->type == type && it->body.size() >= sizeof record) {
                std::memcpy(&record, it->body.data(), sizeof record);
                return true;
            }
        }
        return false;
    }
};

class CTestKobuApp : public CKobuApp {
public:
    CRecordingConnection recorder{this};
    // The connection the panes use: the recorder, or a live one.
    CConnection* connection = &recorder;
    CGameConnection* GetConnection() override { return connection; }
    // Keeps the machine INI of the system alone.
    const char* GetMachineId() const override { return "panes-test"; }

protected:
    BOOL PlaySoundNow(UINT, DWORD) override { return TRUE; }
};

inline CTestKobuApp& App()
{
    static CTestKobuApp app;
    return app;
}

// Players 东风 1001, 南风 1002 (special), 西风 1003, 北风 1004 at chairs
// 0..3; lookers-on 看客甲 2001 watching chair 3 and 看客乙 2002 watching
// chair 0. Own user and chair as given.
inline void SetUpTable(int ownUser, int ownChair, int lookerOn)
{
    char line[128];
    std::snprintf(line, sizeof line, "23|127.0.0.1|501|0|9|%d|12|%d|%d|0|升级|4000", ownUser, ownChair, lookerOn);
    ASSERT_TRUE(App().ParseHallHandOver(line));
    GameUserInfo special = MakeUser(1002, 1, 0, "南风", "小南");
    special.Flags = USER_FLAG_SPECIAL;
    std::vector<GameUserInfo> players = {MakeUser(1001, 0, 0, "东风"), special, MakeUser(1003, 2, 0, "西风"),
                                         MakeUser(1004, 3, 0, "北风")};
    std::vector<GameUserInfo> lookers = {MakeUser(2001, 3, 1, "看客甲"), MakeUser(2002, 0, 1, "看客乙", "乙")};
    std::vector<uint8_t> data = MakeStartData(players, lookers);
    ASSERT_TRUE(App().StoreTableUsers(data.data(), data.size()));
    App().recorder.sent.clear();
    App().recorder.refuse = false;
    App().connection = &App().recorder;
}

// A chat pane with the test's clock and the own bubbles kept.
class CClockedChatView : public CChatView {
public:
    DWORD now = 100000;
    std::vector<ChatRecord> bubbles;

protected:
    DWORD GetNow() override { return now; }
    void ShowOwnBubble(const ChatRecord& record) override { bubbles.push_back(record); }
};

class CTestPlayerView : public CPlayerView {
public:
    int ownCards = 25;
    CChatView* chat = nullptr;
    int tracked = 0;
    std::string lookText;
    bool lookGrey = false;

protected:
    CConnection* GetGameConnection() override { return App().connection; }
    int GetOwnCardCount() override { return ownCards; }
    CChatView* GetChatPane() override { return chat; }
    void TrackMenu(COwnerDrawMenu* popup, CPoint) override
    {
        ++tracked;
        lookText.clear();
        for (int i = 0; i < popup->GetRecordCount(); ++i) {
            const CMenuItemData* r = popup->GetRecord(i);
            if (r->m_id == ID_PLAYER_ALLOW_LOOK) {
                char text[128] = {};
                ::WideCharToMultiByte(936, 0, r->m_text.c_str(), -1, text, sizeof text - 1, nullptr, nullptr);
                lookText = text;
            }
        }
        lookGrey = (::GetMenuState(popup->GetSafeHmenu(), ID_PLAYER_ALLOW_LOOK, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
};

// A pane made from its run-time class, or the one given, in a pop-up of
// the test; the pop-up is the main window while it lives.
class PaneTest : public ::testing::Test {
protected:
    template <class Pane> Pane* MakePane(const CRuntimeClass* runtimeClass, Pane* given, int x, int width, int height)
    {
        InitRichEditLibrary();
        const char* cls = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        CWnd* parent = new CWnd;
        m_parents.push_back(parent);
        if (!parent->CreateEx(0, cls, "pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, 40, width, height, nullptr,
                              nullptr)) {
            return nullptr;
        }
        CView* pane = given;
        if (!pane) {
            CObject* made = runtimeClass->CreateObject();
            if (!made || !made->IsKindOf(runtimeClass)) {
                delete made;
                return nullptr;
            }
            pane = static_cast<CView*>(made);
        }
        pane->m_bAutoDelete = TRUE;
        if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), parent,
                          AFX_IDW_PANE_FIRST)) {
            return nullptr;
        }
        pane->OnInitialUpdate();
        ::MoveWindow(pane->m_hWnd, 0, 0, width, height, TRUE);
        App().m_pMainWnd = m_parents.front();
        PumpFor(50);
        return static_cast<Pane*>(pane);
    }
    void TearDown() override
    {
        App().SetChatPane(nullptr);
        App().m_pMainWnd = nullptr;
        for (CWnd* parent : m_parents) {
            if (parent->m_hWnd) {
                parent->DestroyWindow();
            }
            delete parent;
        }
        DWORD start = ::GetTickCount();
        while (CPopupNoticeDlg::Shared().openNotices > 0 && ::GetTickCount() - start < 5000) {
            PumpFor(20);
        }
        EXPECT_EQ(CPopupNoticeDlg::Shared().openNotices, 0);
    }
    // A chat pane with the test's clock for the own user, entered.
    CClockedChatView* OpenTestChat(int ownUser, int ownChair, int lookerOn)
    {
        SetUpTable(ownUser, ownChair, lookerOn);
        CClockedChatView* chat = MakePane<CClockedChatView>(nullptr, new CClockedChatView, 40, 420, 300);
        if (chat) {
            chat->SendMessage(WM_GAME_ENTERED);
        }
        return chat;
    }
    // 北风's chat pane (the application's chat pane too) and player list,
    // entered; the list writes its lines into that pane.
    CTestPlayerView* OpenPlayerList(CChatView*& chat)
    {
        SetUpTable(1004, 3, 0);
        chat = MakePane<CChatView>(RUNTIME_CLASS(CChatView), nullptr, 40, 420, 200);
        auto* view = MakePane<CTestPlayerView>(nullptr, new CTestPlayerView, 480, 420, 200);
        if (!chat || !view) {
            return nullptr;
        }
        App().SetChatPane(chat);
        view->chat = chat;
        view->SendMessage(WM_GAME_ENTERED);
        return view;
    }
    void Shot(CWnd* pane, const char* name)
    {
        pane->GetParent()->UpdateWindow();
        PumpFor(100);
        YatSaveWindowShot(pane->GetParent()->m_hWnd, name);
    }
    std::vector<CWnd*> m_parents;
};

inline std::string Shown(CChatView* view)
{
    return DisplayText(view->GetDisplay());
}

inline COLORREF ColourOf(CChatView* view, const char* text)
{
    CHARFORMATA format;
    if (!FormatAt(view->GetDisplay(), text, format)) {
        ADD_FAILURE() << "not shown: " << text;
        return 0xFFFFFFFF;
    }
    return format.crTextColor;
}

inline std::string InputText(CChatView* view)
{
    CString text;
    view->GetInput().GetWindowText(text);
    return static_cast<const char*>(text);
}
