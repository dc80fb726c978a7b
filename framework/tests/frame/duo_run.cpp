// A client whose frame holds, in a static splitter, the table view base,
// the player list and the chat pane, with the notification sink as the
// application's; two copies run against one stand-in server, each started
// by its own stand-in hall (duo_run.sh). Once entered, each notes the
// player list's rows. The speaker (YAT_DUO_ROLE=speak) types a line into
// its chat pane and sends it when the file YAT_DUO_GO appears; the listener
// notes its display's text when the line arrives. Both close when the file
// YAT_DUO_CLOSE appears. Lines go to YAT_FRAME_OUT, one each.
// The look roles (look_run.sh): the looker (a looker-on) asks the watched
// player to see his cards when YAT_DUO_GO appears, as its look button
// would, and notes the answer; the player gets the request through the
// server, opens the look-request pop-up, saves its picture and presses its
// "同意", and sends the answer when the pop-up tells its player list. Both
// close as a user's click on the window's close box would.
#include "chat_test_res.h"
#include "chat_test_support.h"
#include "frame_run_support.h"
#include "frame_test_res.h"
#include "game_app.h"
#include "game_chat_view.h"
#include "game_connection.h"
#include "game_doc_view.h"
#include "game_frame_wnd.h"
#include "game_lookreq_dlg.h"
#include "game_notify_sink.h"
#include "game_player_view.h"
#include "game_requests.h"
#include "game_table_view.h"
#include "kobu_res.h"
#include "player_view_test_res.h"
#include "yat_wincapture.h"

#include "mfc/app.h"
#include "mfc/frame.h"
#include "mfc/splitter.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT IDT_DUO_POLL = 7301;
constexpr UINT kDuoPollMs = 200;
constexpr const char* kSpokenLine = "大家好 from A";

// The game's look requests and notifications, as its look button and
// player list send them and its sink takes them.
constexpr int REQ_ASK_LOOK = 221050;  // also the relayed request
constexpr int REQ_LOOK_ANSWER = 221052;
constexpr int NTF_LOOK_RESULT = 221160;
constexpr int NTF_LOOK_CARDS = 221200;

struct LookAnswerRecord {
    RequestIdentity Identity;
    int32_t Watcher;
    int32_t Allow;
    uint8_t Zero[16];
};
static_assert(sizeof(LookAnswerRecord) == 40, "LookAnswerRecord is 40 bytes");

std::string Env(const char* name)
{
    const char* s = std::getenv(name);
    return s ? s : "";
}

bool FileThere(const std::string& path)
{
    return !path.empty() && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool LookRole()
{
    return Env("YAT_DUO_ROLE") == "player" || Env("YAT_DUO_ROLE") == "looker";
}

// A request of the game through the application's connection, not waited
// for; what SendRequest answered.
BOOL SendGameRequest(int type, const void* body, int length)
{
    CGameApp* app = GetGameApp();
    CGameConnection* connection = app ? app->GetConnection() : nullptr;
    if (!connection) {
        return FALSE;
    }
    CString text;
    int code = 0;
    uint8_t* reply = nullptr;
    BOOL sent = connection->SendRequest(text, type, length, body, code, reply, FALSE);
    delete[] reply;
    return sent;
}

// The look-request pop-up of this thread, or null.
BOOL CALLBACK FindLookPopup(HWND window, LPARAM found)
{
    if (::GetDlgItem(window, IDC_LOOK_AGREE) && ::GetDlgItem(window, IDC_LOOK_NAME)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND LookPopup()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindLookPopup, reinterpret_cast<LPARAM>(&found));
    return found;
}

class CDuoChatView : public CGameChatView {
    DECLARE_DYNCREATE(CDuoChatView)
public:
    CDuoChatView() : CGameChatView(IDD_CHAT_TEST_PANE) {}
};
IMPLEMENT_DYNCREATE(CDuoChatView, CGameChatView)

// The player list with the game's part of the look answer: the pop-up's
// answer goes to the server and the allowed watchers.
class CDuoPlayerView : public CGamePlayerView {
    DECLARE_DYNCREATE(CDuoPlayerView)
public:
    CDuoPlayerView() : CGamePlayerView(IDD_PLAYER_TEST_PANE) {}
    LRESULT OnLookAnswer(WPARAM watcher, LPARAM allow)
    {
        const int id = static_cast<int>(watcher);
        Note("look answer watcher %d allow %d", id, static_cast<int>(allow));
        CGameApp* app = GetGameApp();
        if (!app) {
            return 0;
        }
        LookAnswerRecord record;
        std::memset(&record, 0, sizeof record);
        record.Identity = MakeRequestIdentity(app->GetHandOver());
        record.Watcher = id;
        record.Allow = allow ? 1 : 0;
        if (record.Allow) {
            GetAllowedWatchers().Allow(id);
        } else {
            GetAllowedWatchers().Revoke(id);
        }
        Note("look answer sent %d", SendGameRequest(REQ_LOOK_ANSWER, &record, static_cast<int>(sizeof record)));
        Note("look allowed %d", IsLookAllowed(id));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CDuoPlayerView, CGamePlayerView)
BEGIN_MESSAGE_MAP(CDuoPlayerView, CGamePlayerView)
ON_MESSAGE(WM_LOOK_ANSWER, OnLookAnswer)
END_MESSAGE_MAP()

class CDuoFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CDuoFrame)
public:
    CSplitterWnd splitter;
    CGameTableView* GetTableView() override
    {
        return static_cast<CGameTableView*>(Pane(0, RUNTIME_CLASS(CGameTableView)));
    }
    CGamePlayerView* GetPlayerView() override
    {
        return static_cast<CGamePlayerView*>(Pane(1, RUNTIME_CLASS(CGamePlayerView)));
    }
    CGameChatView* GetChatView() override { return static_cast<CGameChatView*>(Pane(2, RUNTIME_CLASS(CGameChatView))); }

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override
    {
        CCreateContext paneContext = context ? *context : CCreateContext();
        if (!splitter.CreateStatic(this, 1, 3)) {
            return FALSE;
        }
        if (!splitter.CreateView(0, 0, RUNTIME_CLASS(CRunTableView), CSize(300, 300), &paneContext) ||
            !splitter.CreateView(0, 1, RUNTIME_CLASS(CDuoPlayerView), CSize(220, 300), &paneContext) ||
            !splitter.CreateView(0, 2, RUNTIME_CLASS(CDuoChatView), CSize(200, 300), &paneContext)) {
            return FALSE;
        }
        // The document's own (empty) view, kept out of sight.
        if (context && context->m_pNewViewClass) {
            if (CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST + 1)) {
                view->ShowWindow(SW_HIDE);
            }
        }
        return TRUE;
    }
    LRESULT OnEntered(WPARAM, LPARAM)
    {
        Note("entered");
        GetPlayerView()->SendMessage(WM_GAME_ENTERED);
        GetChatView()->SendMessage(WM_GAME_ENTERED);
        NoteRows();
        SetTimer(IDT_DUO_POLL, kDuoPollMs, nullptr);
        return 0;
    }
    void OnTimer(UINT_PTR id)
    {
        if (id != IDT_DUO_POLL) {
            CGameFrameWnd::OnTimer(id);
            return;
        }
        CGameChatView* chat = GetChatView();
        if (Env("YAT_DUO_ROLE") == "speak" && !m_spoken && FileThere(Env("YAT_DUO_GO"))) {
            m_spoken = true;
            chat->GetInput().SetWindowText(kSpokenLine);
            chat->SendMessage(WM_COMMAND, MAKEWPARAM(CHAT_INPUT_ID, 0), 0);
            Note("spoken");
        }
        std::string shown = DisplayText(chat->GetDisplay());
        if (!m_heard && shown.find(kSpokenLine) != std::string::npos) {
            m_heard = true;
            NoteChat();
            NoteRows();
            Shot("frame_duo_" + Env("YAT_DUO_ROLE") + ".png");
        }
        if (Env("YAT_DUO_ROLE") == "looker" && !m_lookAsked && FileThere(Env("YAT_DUO_GO"))) {
            m_lookAsked = true;
            IdentityRequest ask = BuildIdentityRequest(GetGameApp()->GetHandOver());
            Note("look asked, sent %d", SendGameRequest(REQ_ASK_LOOK, &ask, static_cast<int>(sizeof ask)));
        }
        if (m_lookShown) {
            AnswerLookPopup();
        }
        if (!m_closing && FileThere(Env("YAT_DUO_CLOSE"))) {
            m_closing = true;
            KillTimer(IDT_DUO_POLL);
            // The look roles close as the window's close box does.
            if (LookRole()) {
                PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            } else {
                PostMessage(WM_CLOSE);
            }
        }
    }
    // The relayed look request: the player list opens its pop-up.
    void OnLookRequest(int watcher)
    {
        Note("look asked by %d", watcher);
        NoteRows();
        NoteChat();
        Note("look pop-up opened %d", GetPlayerView()->ShowLookRequest(watcher));
        m_lookShown = true;
        m_lastHeight = -1;
    }
    // Once the pop-up has risen: its name, its picture, then a click on
    // "同意"; then waits for it to go.
    void AnswerLookPopup()
    {
        HWND popup = LookPopup();
        if (m_lookClicked) {
            if (!popup) {
                Note("look pop-up gone");
                m_lookShown = false;
            }
            return;
        }
        if (!popup) {
            return;
        }
        CRect rect;
        ::GetWindowRect(popup, &rect);
        const bool risen = rect.Height() > 0 && rect.Height() == m_lastHeight;
        m_lastHeight = rect.Height();
        if (!risen) {
            return;
        }
        char name[64] = {};
        ::GetDlgItemTextA(popup, IDC_LOOK_NAME, name, sizeof name);
        Note("look pop-up name: %s", name);
        Note("look pop-up size %dx%d", rect.Width(), rect.Height());
        ::UpdateWindow(popup);
        Note("look pop-up shot %d", YatSaveWindowShot(popup, "frame_look_request.png") ? 1 : 0);
        HWND agree = ::GetDlgItem(popup, IDC_LOOK_AGREE);
        ::SendMessageA(agree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        ::SendMessageA(agree, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        m_lookClicked = true;
        Note("look clicked");
    }
    void Shot(const std::string& name)
    {
        ::UpdateWindow(m_hWnd);
        Note("frame shot %d", YatSaveWindowShot(m_hWnd, name) ? 1 : 0);
    }

    // The chat display's text, its line breaks as "\n".
    void NoteChat()
    {
        std::string shown = DisplayText(GetChatView()->GetDisplay());
        for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r')) {
            shown.replace(at, 1, "\\n");
        }
        Note("chat shows: %s", shown.c_str());
    }
    // Each row of the player list: its cells joined by '|'.
    void NoteRows()
    {
        CListCtrl& list = GetPlayerView()->GetList();
        HWND header = reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER, 0, 0));
        int columns = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
        int rows = list.GetItemCount();
        Note("rows %d", rows);
        for (int row = 0; row < rows; ++row) {
            std::string line;
            for (int col = 0; col < columns; ++col) {
                line += static_cast<const char*>(list.GetItemText(row, col));
                line += "|";
            }
            Note("row %d: %s", row, line.c_str());
        }
    }

protected:
    CWnd* Pane(int col, const CRuntimeClass* kind)
    {
        if (!splitter.m_hWnd) {
            return nullptr;
        }
        CWnd* pane = splitter.GetPane(0, col);
        return pane && pane->IsKindOf(kind) ? pane : nullptr;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_spoken = false;
    bool m_heard = false;
    bool m_closing = false;
    bool m_lookAsked = false;
    bool m_lookShown = false;
    bool m_lookClicked = false;
    int m_lastHeight = -1;
};

IMPLEMENT_DYNCREATE(CDuoFrame, CGameFrameWnd)
BEGIN_MESSAGE_MAP(CDuoFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnEntered)
ON_WM_TIMER()  // void OnTimer(UINT_PTR id)
END_MESSAGE_MAP()

// The notification sink with the game's look notifications: the relayed
// request opens the player list's pop-up, the answer and the watched cards
// are noted; a looker-on who left is noted with the rows left.
class CDuoSink : public CGameNotifySink {
public:
    void OnServerNotify(int type, const uint8_t* body, int length) override
    {
        auto* frame = static_cast<CDuoFrame*>(GetMainFrame());
        int a = 0;
        int b = 0;
        int c = 0;
        switch (type) {
        case REQ_ASK_LOOK:
            if (frame && length >= static_cast<int>(sizeof(IdentityRequest)) && ReadNotifyInt(body, length, 0, a)) {
                frame->OnLookRequest(a);
            }
            return;
        case NTF_LOOK_RESULT:
            if (length >= static_cast<int>(sizeof(LookAnswerRecord)) && ReadNotifyInt(body, length, 0, a) &&
                ReadNotifyInt(body, length, 16, b) && ReadNotifyInt(body, length, 20, c)) {
                Note("look result player %d watcher %d allow %d", a, b, c);
                if (frame) {
                    frame->Shot("frame_look_looker.png");
                }
            }
            return;
        case NTF_LOOK_CARDS:
            Note("look cards %d bytes", length);
            return;
        default:
            break;
        }
        CGameNotifySink::OnServerNotify(type, body, length);
        if (type == NTF_LOOKER_LEFT && ReadNotifyInt(body, length, 0, a)) {
            Note("looker left %d", a);
            if (frame) {
                frame->NoteRows();
                frame->NoteChat();
                Note("look allowed after leave %d", frame->GetPlayerView()->IsLookAllowed(a));
                frame->Shot("frame_look_player.png");
            }
        }
    }
};

class CDuoApp : public CGameApp {
public:
    CDuoApp() : CGameApp("kobu", 31118, 12, 0) {}
    CGameConnection connection{nullptr, 0, 0, 0, this};
    CDuoSink sink;
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotifySink* GetNotifySink() override { return &sink; }
    std::unique_ptr<CSingleDocTemplate> docTemplate;

    BOOL InitInstance() override
    {
        Note("start %s", Env("YAT_DUO_ROLE").c_str());
        if (!CGameApp::InitInstance()) {
            Note("start-up failed");
            return FALSE;
        }
        docTemplate = std::make_unique<CSingleDocTemplate>(IDI_KOBU, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CDuoFrame),
                                                           RUNTIME_CLASS(CGameView));
        CFrameWnd* frame = nullptr;
        if (!docTemplate->OpenDocumentFile(nullptr, FALSE, &frame) || !frame) {
            Note("no frame");
            return FALSE;
        }
        m_pMainWnd = frame;
        const std::string role = Env("YAT_DUO_ROLE");
        int x = role == "speak" || role == "player" ? 20 : 400;
        int y = role == "looker" ? 520 : 100;  // below the player's pop-up
        frame->SetWindowPos(nullptr, x, y, 760, 360, SWP_NOZORDER);
        frame->ActivateFrame(SW_SHOW);
        Note("frame %d", frame->IsKindOf(RUNTIME_CLASS(CGameFrameWnd)) ? 1 : 0);
        NotifyHallWindow(frame);
        return TRUE;
    }
    int ExitInstance() override
    {
        Note("exit");
        int code = CGameApp::ExitInstance();
        docTemplate.reset();
        return code;
    }
};

CDuoApp theApp;

}  // namespace
