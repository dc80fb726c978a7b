// A client whose frame holds, in a static splitter, the table view base,
// the player list and the chat pane, with the notification sink as the
// application's; two copies run against one stand-in server, each started
// by its own stand-in hall (duo_run.sh). Once entered, each notes the
// player list's rows. The speaker (YAT_DUO_ROLE=speak) types a line into
// its chat pane and sends it when the file YAT_DUO_GO appears; the listener
// notes its display's text when the line arrives. Both close when the file
// YAT_DUO_CLOSE appears. Lines go to YAT_FRAME_OUT, one each.
#include "chat_test_res.h"
#include "chat_test_support.h"
#include "frame_run_support.h"
#include "frame_test_res.h"
#include "game_app.h"
#include "game_chat_view.h"
#include "game_connection.h"
#include "game_doc_view.h"
#include "game_frame_wnd.h"
#include "game_notify_sink.h"
#include "game_player_view.h"
#include "game_table_view.h"
#include "kobu_res.h"
#include "player_view_test_res.h"
#include "yat_wincapture.h"

#include "mfc/app.h"
#include "mfc/frame.h"
#include "mfc/splitter.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT IDT_DUO_POLL = 7301;
constexpr UINT kDuoPollMs = 200;
constexpr const char* kSpokenLine = "大家好 from A";

std::string Env(const char* name)
{
    const char* s = std::getenv(name);
    return s ? s : "";
}

bool FileThere(const std::string& path)
{
    return !path.empty() && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class CDuoChatView : public CGameChatView {
    DECLARE_DYNCREATE(CDuoChatView)
public:
    CDuoChatView() : CGameChatView(IDD_CHAT_TEST_PANE) {}
};
IMPLEMENT_DYNCREATE(CDuoChatView, CGameChatView)

class CDuoPlayerView : public CGamePlayerView {
    DECLARE_DYNCREATE(CDuoPlayerView)
public:
    CDuoPlayerView() : CGamePlayerView(IDD_PLAYER_TEST_PANE) {}
};
IMPLEMENT_DYNCREATE(CDuoPlayerView, CGamePlayerView)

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
            for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r')) {
                shown.replace(at, 1, "\\n");
            }
            Note("chat shows: %s", shown.c_str());
            NoteRows();
            ::UpdateWindow(m_hWnd);
            Note("frame shot %d", YatSaveWindowShot(m_hWnd, "frame_duo_" + Env("YAT_DUO_ROLE") + ".png") ? 1 : 0);
        }
        if (!m_closing && FileThere(Env("YAT_DUO_CLOSE"))) {
            m_closing = true;
            KillTimer(IDT_DUO_POLL);
            PostMessage(WM_CLOSE);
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
    DECLARE_MESSAGE_MAP()

private:
    bool m_spoken = false;
    bool m_heard = false;
    bool m_closing = false;
};

IMPLEMENT_DYNCREATE(CDuoFrame, CGameFrameWnd)
BEGIN_MESSAGE_MAP(CDuoFrame, CGameFrameWnd)
ON_MESSAGE(WM_GAME_ENTERED, OnEntered)
ON_WM_TIMER()  // void OnTimer(UINT_PTR id)
END_MESSAGE_MAP()

class CDuoApp : public CGameApp {
public:
    CDuoApp() : CGameApp("kobu", 31118, 12, 0) {}
    CGameConnection connection{nullptr, 0, 0, 0, this};
    CGameNotifySink sink;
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
        int x = Env("YAT_DUO_ROLE") == "speak" ? 20 : 400;
        frame->SetWindowPos(nullptr, x, 100, 760, 360, SWP_NOZORDER);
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
