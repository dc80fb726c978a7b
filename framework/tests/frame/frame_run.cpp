// A client on CGameApp with a CGameFrameWnd and a table view base, started
// by the stand-in hall against the host build's stand-in server
// (frame_run.sh). YAT_FRAME_SCENARIO chooses what it does once it entered:
// - close: after three heartbeats (the period shortened) it closes itself
//   as a player;
// - heartbeat: at the frame's own period it closes itself after two
//   heartbeats;
// - lost: it starts the table's clock and waits for the server to go; then
//   it reads the connection box, saves it and presses OK;
// - hallgone: it waits for the hall to go.
// It writes what happened to YAT_FRAME_OUT, one line each; the script
// compares them, the server's log and the hall's log with what must happen.
#include "frame_run_support.h"
#include "frame_test_res.h"
#include "game_app.h"
#include "game_comm_thread.h"
#include "game_connection.h"
#include "game_doc_view.h"
#include "game_frame_wnd.h"
#include "game_table_view.h"
#include "kobu_res.h"
#include "yat_wincapture.h"

#include "mfc/app.h"
#include "mfc/frame.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The heartbeat as the close scenario runs it: the frame asks for 60 s.
constexpr UINT kTestHeartbeatMs = 250;
constexpr UINT kInspectBox = WM_APP + 1531;
constexpr UINT kShot = WM_APP + 1532;

std::string Scenario()
{
    const char* s = std::getenv("YAT_FRAME_SCENARIO");
    return s ? s : "close";
}

class CRunConnection : public CGameConnection {
public:
    using CGameConnection::CGameConnection;
    int heartbeats = 0;
    BOOL SendHeartbeat() override;
};

class CRunFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CRunFrame)
public:
    CRunTableView* table = nullptr;
    CGameTableView* GetTableView() override { return table; }

    BOOL OnCreateClient(CREATESTRUCTA* cs, CCreateContext* context) override
    {
        CCreateContext tableContext = context ? *context : CCreateContext();
        tableContext.m_pNewViewClass = RUNTIME_CLASS(CRunTableView);
        table = static_cast<CRunTableView*>(CreateView(&tableContext, AFX_IDW_PANE_FIRST));
        // The document's own (empty) view, kept out of sight.
        if (context && context->m_pNewViewClass) {
            if (CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST + 1)) {
                view->ShowWindow(SW_HIDE);
            }
        }
        return table != nullptr;
    }
    void OnConnectionLost() override
    {
        Note("connection lost, game running %d", GetGameApp()->IsGameRunning());
        CGameFrameWnd::OnConnectionLost();
        PostMessage(kInspectBox);
    }
    LRESULT OnEntered(WPARAM, LPARAM)
    {
        Note("entered tick %lu", static_cast<unsigned long>(::GetTickCount()));
        if (Scenario() == "lost") {
            table->StartClock();
            Note("clock %d", table->IsClockRunning());
        }
        PostMessage(kShot);
        return 0;
    }
    LRESULT OnShot(WPARAM, LPARAM)
    {
        ::UpdateWindow(m_hWnd);
        Note("frame shot %d", YatSaveWindowShot(m_hWnd, "frame_run_" + Scenario() + ".png") ? 1 : 0);
        return 0;
    }
    LRESULT OnInspectBox(WPARAM, LPARAM)
    {
        HWND box = YatFindThreadWindow("#32770");
        if (!box) {
            Note("no box");
            return 0;
        }
        char text[256] = {};
        ::GetDlgItemTextA(box, IDC_MSGBOX_TEXT, text, sizeof text);
        std::string shown = text;
        for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n")) {
            shown.replace(at, 2, "\\n");
        }
        Note("box: %s", shown.c_str());
        ::UpdateWindow(box);
        YatSaveWindowShot(box, "frame_run_lost_box.png");
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return 0;
    }

protected:
    UINT_PTR StartFrameTimer(UINT id, UINT periodMs) override
    {
        if (id == IDT_HEARTBEAT) {
            Note("heartbeat period %u", periodMs);
            if (Scenario() != "heartbeat") {
                periodMs = kTestHeartbeatMs;
            }
        }
        return CGameFrameWnd::StartFrameTimer(id, periodMs);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CRunFrame, CGameFrameWnd)
BEGIN_MESSAGE_MAP(CRunFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnEntered)
ON_MESSAGE(kInspectBox, OnInspectBox)
ON_MESSAGE(kShot, OnShot)
END_MESSAGE_MAP()

class CRunApp : public CGameApp {
public:
    CRunApp() : CGameApp("kobu", 31118, 12, 0) {}
    CRunConnection connection{nullptr, 0, 0, 0, this};
    CGameConnection* GetConnection() override { return &connection; }
    std::unique_ptr<CSingleDocTemplate> docTemplate;

    BOOL InitInstance() override
    {
        Note("start %s", Scenario().c_str());
        if (!CGameApp::InitInstance()) {
            Note("start-up failed");
            if (CGameCommThread* comm = GetCommThread()) {
                char text[256] = "";
                ::GetDlgItemTextA(comm->GetDialogWindow(), 1009, text, sizeof text);
                Note("wait text: %s", text);
            }
            return FALSE;
        }
        docTemplate = std::make_unique<CSingleDocTemplate>(IDI_KOBU, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CRunFrame),
                                                           RUNTIME_CLASS(CGameView));
        CFrameWnd* frame = nullptr;
        if (!docTemplate->OpenDocumentFile(nullptr, FALSE, &frame) || !frame) {
            Note("no frame");
            return FALSE;
        }
        m_pMainWnd = frame;
        // The long real-time run shares the display with other tests: out of their way.
        if (Scenario() == "heartbeat") {
            frame->SetWindowPos(nullptr, 880, 740, 380, 260, SWP_NOZORDER);
        } else {
            frame->SetWindowPos(nullptr, 100, 100, 480, 320, SWP_NOZORDER);
        }
        frame->ActivateFrame(SW_SHOW);
        Note("frame %d", frame->IsKindOf(RUNTIME_CLASS(CGameFrameWnd)) ? 1 : 0);
        NotifyHallWindow(frame);
        return TRUE;
    }
    int ExitInstance() override
    {
        Note("exit heartbeats=%d", connection.heartbeats);
        int code = CGameApp::ExitInstance();
        docTemplate.reset();
        return code;
    }
};

CRunApp theApp;

BOOL CRunConnection::SendHeartbeat()
{
    BOOL sent = CGameConnection::SendHeartbeat();
    ++heartbeats;
    Note("heartbeat %d sent %d tick %lu", heartbeats, sent, static_cast<unsigned long>(::GetTickCount()));
    if ((heartbeats == 3 && Scenario() == "close") || (heartbeats == 2 && Scenario() == "heartbeat")) {
        if (CWnd* main = theApp.m_pMainWnd) {
            main->PostMessage(WM_CLOSE);
        }
    }
    return sent;
}

}  // namespace
