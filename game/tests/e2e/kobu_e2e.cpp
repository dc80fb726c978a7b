// The real client (CKobuApp with its frame and panes) for the end-to-end
// scripts of this folder, started by the stand-in hall. It notes to
// YAT_FRAME_OUT what a user would see: the table's state after every
// notification the sink takes (and whether the notification changed it),
// the entry, the deal, the result dialog, pop-ups and boxes. A script
// drives it by appending lines to the file YAT_E2E_CMD, one command a line:
//   start | host | hostoff | look          the table's buttons
//   state                                  the state noted now
//   shot NAME                              the main window as NAME.png
//   close                                  WM_CLOSE to the main window
//   look-answer 0/1                        the look-request pop-up answered
//   quit-answer 0/1                        the newest quit-request pop-up answered
//   quit-ask REASON                        the quit dialog: the reason typed, "请求退出"
//   quit-force | quit-stay                 the quit dialog's other buttons
//   settings SILENCE REJECT                the settings dialog: boxes set, OK
//   box-ok                                 the open countdown box's OK
//   quick | slow                           while hosted, my move made at once on my turn, or not
// The result dialog is closed by itself after its screenshot (YAT_E2E_NAME
// prefixes the pictures' names).
#include "chat_test_support.h"
#include "frame_run_support.h"
#include "game_chat_view.h"
#include "game_records.h"
#include "kobu_app.h"
#include "main_frame.h"
#include "rule_table.h"
#include "seat_map.h"
#include "table_view.h"
#include "yat_crc32.h"
#include "yat_wincapture.h"

#include "../../../res/kobu_res.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Watches the running client by two routes that both write through Note. The recording sink
// brackets the handling of a notification with two state fingerprints, and a thread timer ticks to
// find phase changes and windows by comparing them with what the last tick saw. The same tick then
// reads new script lines and turns them into window messages. The timer belongs to no window, so a
// modal dialog's own message loop keeps it running; that lets a script answer a dialog while the
// client waits in it. Commands that open such a dialog are therefore posted, not sent.
constexpr UINT kPollMs = 100;

// The dialogs a script answers, known by a control only they have.
constexpr int kLookAgree = IDC_LOOK_AGREE;
constexpr int kLookRefuse = IDC_LOOK_REFUSE;
constexpr int kQuitAgree = IDC_QUIT_AGREE;
constexpr int kQuitRefuse = IDC_QUIT_REFUSE;
constexpr int kQuitName = IDC_QUIT_NAME;
constexpr int kQuitReasonShown = IDC_QUIT_REASON;
// The edit field of my own quit dialog, which also identifies that dialog; kQuitReasonShown is the
// text in the pop-up of another player's request.
constexpr int kQuitReason = IDC_QUIT_DLG_REASON;
constexpr int kQuitAsk = IDC_QUIT_ASK;
constexpr int kSettingSilence = 1032;
constexpr int kSettingReject = 1067;
// A command id posted to the frame, not a control of a dialog like its neighbours.
constexpr int kGameSettings = 1002;
constexpr int kDetailsName = 1040;
constexpr int kDetailsNick = 1042;
constexpr int kDetailsSilver = 1044;
constexpr int kDetailsScore = 1049;
constexpr int kDetailsWinRate = 1053;
constexpr int kDetailsWatching = 1056;

// Commas stand between values, none at the end: {3, 0, 7} gives "3,0,7", and n = 0 gives an empty
// string.
std::string Join(const int* values, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += (i ? "," : "") + std::to_string(values[i]);
    }
    return s;
}

// A null window gives an empty string, so callers can pass a GetDlgItem result unchecked. Text
// beyond 511 bytes is cut.
std::string WindowText(HWND w)
{
    char text[512] = {};
    if (w) {
        ::GetWindowTextA(w, text, sizeof text);
    }
    return text;
}

// The visible top-level dialogs of this thread that hold control id.
struct DialogSearch {
    int id;
    std::vector<HWND> found;
};

// Hidden windows are skipped, so a dialog counts as present from the moment it is shown.
// GetDlgItem looks at direct children, so the control must sit on the dialog itself. TRUE keeps
// the enumeration going to the last window.
BOOL CALLBACK CollectDialog(HWND w, LPARAM p)
{
    DialogSearch* s = reinterpret_cast<DialogSearch*>(p);
    if (::IsWindowVisible(w) && ::GetDlgItem(w, s->id)) {
        s->found.push_back(w);
    }
    return TRUE;
}

// Searches afresh at each call and keeps nothing, so a handle returned here may be dead by a later
// tick.
std::vector<HWND> DialogsWith(int id)
{
    DialogSearch search{id, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A link label clicked as by the mouse.
void ClickLabel(HWND label)
{
    ::SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The ints a script checks in the relayed records: who answered or asked,
// for whom, and the answer.
void NoteRelayed(int type, const uint8_t* body, int length)
{
    // Reads the int at a byte offset, or 0 when the body is null or too short. With length 20,
    // at(16) is read since 16 + 4 <= 20, while at(20) gives 0. The copy avoids an unaligned read
    // from the byte buffer.
    auto at = [body, length](int offset) {
        int32_t v = 0;
        if (body && offset + 4 <= length) {
            std::memcpy(&v, body + offset, 4);
        }
        return v;
    };
    // The offsets must match the record layouts: in the answer records the requester or watcher is
    // the fifth int (byte 16) and the answer the sixth (byte 20). Types not listed here add no
    // line.
    if (type == 400107) {
        Note("quit answer from %d requester %d agree %d", at(0), at(16), at(20));
    } else if (type == 400106) {
        Note("quit request from %d", at(0));
    } else if (type == 221160) {
        Note("look result from %d watcher %d allow %d", at(0), at(16), at(20));
    } else if (type == 221200) {
        Note("look cards chair %d count %d", at(4), at(8));
    } else if (type == 400104) {
        Note("offline state %d %d %d %d", at(4), at(8), at(12), at(16));
    }
}

// Leaves the handling to the base class and adds notes around it, so the client behaves as it
// would with the plain sink.
class CRecordingSink : public CNotifySink {
public:
    void OnServerNotify(int type, const uint8_t* body, int length) override;
};

class CE2EApp : public CKobuApp {
public:
    // The recorder stands in for the sink the base class would return, so it needs the game state
    // before a first notification can reach it.
    CE2EApp() { m_recorder.SetGameState(&GetGameState()); }
    BOOL InitInstance() override;
    CGameNotifySink* GetNotifySink() override { return &m_recorder; }
    void Poll();
    // The table's state as one line of key=value fields.
    std::string Fingerprint();
    CTableView* Table();
    // What the chat display shows since the last call, line breaks as "\n".
    void NoteChat();

private:
    void RunCommand(const std::string& line);
    void WatchWindows();
    std::string Shot(const char* name) const;

    CRecordingSink m_recorder;
    // Bytes of the command file read so far. The script must append and never rewrite the file, or
    // the reading would start at the wrong place.
    long m_cmdOffset = 0;
    // The tail of a line whose line feed has not arrived yet, kept from tick to tick.
    std::string m_cmdPartial;
    // Set once and never cleared, so the entry is noted a single time per run.
    bool m_entered = false;
    // This and m_wasPlaying hold the last tick's condition. The note is made when it turns true,
    // so the next hand is noted again.
    bool m_dealDone = false;
    bool m_wasPlaying = false;
    // The result dialog already pictured and told to close; null again once it has gone.
    HWND m_result = nullptr;
    std::vector<HWND> m_lookPopups;
    std::vector<HWND> m_quitPopups;
    HWND m_quitDlg = nullptr;
    HWND m_box = nullptr;
    HWND m_details = nullptr;
    std::string m_settingsWanted;  // "SILENCE REJECT" for the next settings dialog
    // True while a tick is at work, so that a tick arriving through a nested message loop returns
    // at once.
    bool m_inPoll = false;
    // Length of the display text already noted, in bytes.
    size_t m_chatSeen = 0;
    bool m_quick = false;
    int m_quickCount = -1;  // my cards when I last moved at once
};

// Defined ahead of theApp because objects of one source file are initialised in order:
// GetGameRules has run before the app's constructor starts.
CRuleTable& g_rules = GetGameRules();
CE2EApp theApp;

// A timer without a window hands its callback nothing that leads to the app, hence the global
// object.
void CALLBACK PollProc(HWND, UINT, UINT_PTR, DWORD)
{
    theApp.Poll();
}

// The "ntf" line comes after the base class has finished. If the handling opens a modal box, what
// the ticks note meanwhile stands before the "ntf" line that caused it.
void CRecordingSink::OnServerNotify(int type, const uint8_t* body, int length)
{
    const std::string before = theApp.Fingerprint();
    CNotifySink::OnServerNotify(type, body, length);
    const std::string after = theApp.Fingerprint();
    // same is 1 when both fingerprints are equal as text, so it covers exactly what Fingerprint
    // puts in.
    Note("ntf %d len %d same %d", type, length, before == after ? 1 : 0);
    NoteRelayed(type, body, length);
    Note("state %s", after.c_str());
    theApp.NoteChat();
}

BOOL CE2EApp::InitInstance()
{
    BOOL started = CKobuApp::InitInstance();
    Note("started %d", started);
    // Without a main window no timer is set, and then no script line is read either.
    if (started && m_pMainWnd) {
        if (CTableView* table = Table()) {
            table->GetCardBoard().SetFlightPause(1);
        }
        ::SetTimer(nullptr, 0, kPollMs, PollProc);
    }
    return started;
}

// Null while there is no main window or it is not a CMainFrame, since dynamic_cast gives null for
// both. The frame's own answer may be null too, so callers check.
CTableView* CE2EApp::Table()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    return frame ? frame->GetGameTableView() : nullptr;
}

// With YAT_E2E_NAME set to "east", "result" becomes "east_result.png"; without it
// "e2e_result.png". Clients that run side by side need different prefixes to keep their pictures
// apart.
std::string CE2EApp::Shot(const char* name) const
{
    const char* prefix = std::getenv("YAT_E2E_NAME");
    return std::string(prefix ? prefix : "e2e") + "_" + name + ".png";
}

// The sink compares two results as whole strings, so a field added here also counts towards
// "same". Anything that varies without a change at the table would make notifications look
// effective.
std::string CE2EApp::Fingerprint()
{
    CTableView* table = Table();
    if (!table) {
        return "no table";
    }
    CGameState& state = GetGameState();
    const TableSnapshotInfo& snap = state.GetSnapshot();
    CCardBoard& cards = table->GetCardBoard();
    CSeatBoard* seats = table->GetSeatBoard();
    char head[512];
    // The string Join returns lives until the end of this call, so its c_str() stays valid. A line
    // too long for head is cut, not overrun.
    std::snprintf(head, sizeof head,
                  "flags=%x game=%d base=%d banker=%d caller=%d callcard=%d shown=%d trump=%d pit=%d redflag=%d "
                  "bottom=%s",
                  state.GetTableFlags(), state.GetGameNumber(), state.GetBaseScore(), state.GetBanker(),
                  state.GetLastCaller(), state.GetCallCard(), state.GetCardsShown(), state.GetTrumpSuit(),
                  state.GetPlaysInTrick(), state.GetRedFiveFlag(), Join(state.GetBottom(), 6).c_str());
    std::string s = head;
    int points[4], offline[4], ready[4], hands[4], played[4], faceUp[4];
    std::string red;
    for (int seat = 0; seat < 4; ++seat) {
        const SeatPanel* panel = seats->GetPanel(seat);
        // -1 marks a seat without a panel, which keeps it apart from a real zero.
        points[seat] = panel ? panel->Points : -1;
        offline[seat] = panel ? panel->Offline : -1;
        // Values of one seat are joined by commas and seats by slashes, with "-" for a seat
        // without a panel.
        red += (seat ? "/" : "") + (panel ? Join(panel->RedFives, RED_FIVE_KINDS) : std::string("-"));
        ready[seat] = table->GetReadyMark(seat);
        hands[seat] = cards.CountHandCards(seat);
        played[seat] = cards.CountPlayed(seat);
        faceUp[seat] = cards.IsHandFaceUp(seat) ? 1 : 0;
    }
    s += " points=" + Join(points, 4) + " offline=" + Join(offline, 4) + " red=" + red + " ready=" + Join(ready, 4) +
         " hands=" + Join(hands, 4) + " played=" + Join(played, 4) + " faceup=" + Join(faceUp, 4) +
         " clockseat=" + std::to_string(seats->GetClockSeat()) + " secs=" + std::to_string(seats->GetSecondsLeft()) +
         " hosted=" + std::to_string(table->IsHosted());
    // A seat without a bubble adds no field. The text goes in as it is, so it may hold blanks
    // although blanks also separate the fields.
    for (int seat = 0; seat < 4; ++seat) {
        if (!table->GetBubbleText(seat).empty()) {
            s += " bubble" + std::to_string(seat) + "=" + table->GetBubbleText(seat);
        }
    }
    // The checksum shows changes in the snapshot that none of the fields above print. It runs over
    // the raw bytes of the structure, so its value also depends on the layout of
    // TableSnapshotInfo.
    CCrc32 crc;
    char tail[64];
    std::snprintf(tail, sizeof tail, " snap=%08x", static_cast<unsigned>(crc.Compute(&snap, sizeof snap)));
    s += tail;
    return s;
}

// Called after notifications and on ticks alike; m_chatSeen is shared, so added text is noted by
// whichever comes first.
void CE2EApp::NoteChat()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CGameChatView* chat = frame ? frame->GetChatView() : nullptr;
    if (!chat || !chat->GetDisplay().GetSafeHwnd()) {
        return;
    }
    const std::string shown = DisplayText(chat->GetDisplay());
    // A display that got shorter was cleared or trimmed, so counting restarts from its present
    // length. Seen 120 and now 30: nothing is noted and 30 is kept; at 45 the last 15 bytes are
    // noted.
    if (shown.size() <= m_chatSeen) {
        m_chatSeen = shown.size();
        return;
    }
    std::string added = shown.substr(m_chatSeen);
    m_chatSeen = shown.size();
    // The search resumes at the same index because removing a "\r" moves the next character there.
    // "a\r\nb" first loses the "\r", then the line feed at index 1 becomes a backslash and an "n",
    // so the note stays on one line.
    for (size_t at = added.find_first_of("\r\n"); at != std::string::npos; at = added.find_first_of("\r\n", at)) {
        added.replace(at, 1, added[at] == '\n' ? "\\n" : "");
    }
    Note("chat %s", added.c_str());
}

// Runs inside a tick, with m_inPoll set. A branch that waited for a dialog to close would hold up
// the ticks meant to answer it.
void CE2EApp::RunCommand(const std::string& line)
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    CTableView* table = Table();
    // Comes before the "command" note, so a line dropped here leaves no trace in the output.
    if (!frame || !table) {
        return;
    }
    // Splits at the first blank only: "settings 1 0" gives the verb "settings" and the argument "1
    // 0". Without a blank the whole line is the verb.
    const size_t blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    Note("command %s", line.c_str());
    auto press = [table](UINT id) {
        CButton* button = table->GetTableButton(id);
        // Read before the command goes out, since the command may hide the button. The command is
        // sent even when the button is hidden; the returned value lets the script judge that.
        const int shown = button && button->IsWindowVisible() ? 1 : 0;
        table->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return shown;
    };
    if (verb == "start") {
        Note("start shown %d", press(IDC_START));
    } else if (verb == "host") {
        press(IDC_HOST_ON);
        // The command was sent, not posted, so the table has already handled it when the flag is
        // read.
        Note("hosted %d", table->IsHosted());
    } else if (verb == "hostoff") {
        press(IDC_HOST_OFF);
        Note("hosted %d", table->IsHosted());
    } else if (verb == "look") {
        Note("look button shown %d", press(IDC_LOOK_REQUEST));
    } else if (verb == "state") {
        Note("state %s", Fingerprint().c_str());
    } else if (verb == "shot") {
        Note("shot %s %d", arg.c_str(), YatSaveWindowShot(frame->m_hWnd, Shot(arg.c_str())) ? 1 : 0);
    } else if (verb == "close") {
        // Posted because closing may open the quit dialog, whose loop would otherwise run inside
        // this tick and keep m_inPoll set.
        frame->PostMessage(WM_CLOSE);
    } else if (verb == "look-answer" || verb == "quit-answer") {
        // The newest pop-up of the kind, pictured, then its link clicked.
        const bool look = verb == "look-answer";
        const std::vector<HWND> popups = DialogsWith(look ? kLookAgree : kQuitAgree);
        Note("%s pop-ups %d", look ? "look" : "quit", static_cast<int>(popups.size()));
        if (!popups.empty()) {
            YatSaveWindowShot(popups.back(), Shot(look ? "look_popup" : "quit_popup"));
            const int agree = look ? kLookAgree : kQuitAgree;
            const int refuse = look ? kLookRefuse : kQuitRefuse;
            // Only "1" agrees; another argument, or none, refuses.
            ClickLabel(::GetDlgItem(popups.back(), arg == "1" ? agree : refuse));
        }
    } else if (verb == "quit-ask" || verb == "quit-force" || verb == "quit-stay") {
        const std::vector<HWND> dialogs = DialogsWith(kQuitReason);
        Note("quit dialogs %d", static_cast<int>(dialogs.size()));
        if (!dialogs.empty()) {
            HWND dlg = dialogs.back();
            if (verb == "quit-ask") {
                ::SetDlgItemTextA(dlg, kQuitReason, arg.c_str());
                Note("quit button %s", WindowText(::GetDlgItem(dlg, kQuitAsk)).c_str());
            }
            // quit-ask presses the ask button, quit-force stands for IDOK and quit-stay for
            // IDCANCEL.
            const int id = verb == "quit-ask" ? kQuitAsk : (verb == "quit-force" ? IDOK : IDCANCEL);
            ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dlg, id)));
        }
    } else if (verb == "settings") {
        // Only stored here; WatchWindows fills in the dialog on a tick after it has appeared. With
        // no argument the string stays empty, and the dialog opens but is left alone.
        m_settingsWanted = arg;
        frame->PostMessage(WM_COMMAND, MAKEWPARAM(kGameSettings, BN_CLICKED), 0);
    } else if (verb == "quick" || verb == "slow") {
        m_quick = verb == "quick";
    } else if (verb == "box-ok") {
        // m_box was found earlier, and the box may have closed by itself since.
        if (m_box && ::IsWindow(m_box)) {
            ::PostMessageA(m_box, WM_COMMAND, IDOK, 0);
        }
    }
}

// Compares the visible dialogs of each kind with the handles kept from the last tick and notes the
// differences. A window that opens and closes between two ticks is missed.
void CE2EApp::WatchWindows()
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    // A pop-up is new when it was not shown at the last poll (a handle may
    // come again for a later window).
    const std::vector<HWND> looks = DialogsWith(kLookAgree);
    for (HWND w : looks) {
        if (std::find(m_lookPopups.begin(), m_lookPopups.end(), w) == m_lookPopups.end()) {
            Note("look pop-up %s", WindowText(::GetDlgItem(w, IDC_LOOK_NAME)).c_str());
        }
    }
    // The list is replaced, not extended: a closed pop-up drops out, and a new one with the same
    // handle counts as new.
    m_lookPopups = looks;
    const std::vector<HWND> quits = DialogsWith(kQuitAgree);
    for (HWND w : quits) {
        if (std::find(m_quitPopups.begin(), m_quitPopups.end(), w) == m_quitPopups.end()) {
            Note("quit pop-up %s reason %s", WindowText(::GetDlgItem(w, kQuitName)).c_str(),
                 WindowText(::GetDlgItem(w, kQuitReasonShown)).c_str());
        }
    }
    m_quitPopups = quits;
    const std::vector<HWND> quitDialogs = DialogsWith(kQuitReason);
    HWND quitDlg = quitDialogs.empty() ? nullptr : quitDialogs.back();
    // One handle is tracked, so both its appearance and its end are noted.
    if (quitDlg != m_quitDlg) {
        m_quitDlg = quitDlg;
        if (quitDlg) {
            Note("quit dialog %s", WindowText(::GetDlgItem(quitDlg, kQuitAsk)).c_str());
            YatSaveWindowShot(quitDlg, Shot("quit_dialog"));
        } else {
            Note("quit dialog gone");
        }
    }
    const std::vector<HWND> boxes = DialogsWith(IDC_MSGBOX_TEXT);
    HWND box = boxes.empty() ? nullptr : boxes.back();
    if (box != m_box) {
        m_box = box;
        if (box) {
            Note("box %s", WindowText(::GetDlgItem(box, IDC_MSGBOX_TEXT)).c_str());
        }
    }
    const std::vector<HWND> settings = DialogsWith(kSettingReject);
    // Needs a waiting "settings" command, so a dialog opened in another way is not touched.
    if (!settings.empty() && !m_settingsWanted.empty()) {
        HWND dlg = settings.back();
        // A value missing from the command stays 0: "1" alone ticks silence and clears reject.
        int silence = 0, reject = 0;
        std::sscanf(m_settingsWanted.c_str(), "%d %d", &silence, &reject);
        // Noted before the boxes are set, so the script sees what the client had kept from
        // earlier.
        Note("settings shown silence %d reject %d", ::IsDlgButtonChecked(dlg, kSettingSilence) == BST_CHECKED ? 1 : 0,
             ::IsDlgButtonChecked(dlg, kSettingReject) == BST_CHECKED ? 1 : 0);
        YatSaveWindowShot(dlg, Shot("settings"));
        ::CheckDlgButton(dlg, kSettingSilence, silence ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(dlg, kSettingReject, reject ? BST_CHECKED : BST_UNCHECKED);
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDOK)));
        // The posted OK is handled later, and the dialog may still be visible on the next tick; an
        // empty string stops it from being filled in twice.
        m_settingsWanted.clear();
    }
    const std::vector<HWND> details = DialogsWith(kDetailsWinRate);
    HWND card = details.empty() ? nullptr : details.back();
    // The card is noted when its handle changes or when it is shown again after hiding, not when
    // its contents change while it stays visible.
    if (card != m_details) {
        m_details = card;
        if (card) {
            Note("details name %s nick %s silver %s score %s win rate %s watching %s",
                 WindowText(::GetDlgItem(card, kDetailsName)).c_str(),
                 WindowText(::GetDlgItem(card, kDetailsNick)).c_str(),
                 WindowText(::GetDlgItem(card, kDetailsSilver)).c_str(),
                 WindowText(::GetDlgItem(card, kDetailsScore)).c_str(),
                 WindowText(::GetDlgItem(card, kDetailsWinRate)).c_str(),
                 WindowText(::GetDlgItem(card, kDetailsWatching)).c_str());
            YatSaveWindowShot(card, Shot("details"));
        }
    }
    const std::vector<HWND> results = DialogsWith(IDC_RESULT_CLOSE);
    HWND result = results.empty() ? nullptr : results.back();
    // Both pictures are taken before the close button is clicked. The "result closed" line follows
    // on a later tick, once the dialog is no longer found.
    if (result && result != m_result) {
        m_result = result;
        CTableView* table = Table();
        Note("result shown hand %d", table ? table->GetCardBoard().CountHandCards(OWN_SEAT) : -1);
        if (frame) {
            YatSaveWindowShot(frame->m_hWnd, Shot("result_table"));
        }
        YatSaveWindowShot(result, Shot("result"));
        ::SendMessageA(::GetDlgItem(result, IDC_RESULT_CLOSE), BM_CLICK, 0, 0);
    } else if (!result && m_result) {
        m_result = nullptr;
        Note("result closed");
    }
}

// The order matters: phases and chat are noted first, then windows, and commands run last, so a
// script's command acts on windows already noted.
void CE2EApp::Poll()
{
    CTableView* table = Table();
    // The guard covers the message loops that sent commands and clicks may start. From here to the
    // end there must be no early return, or m_inPoll would stay set and polling would stop for
    // good.
    if (!table || m_inPoll) {
        return;
    }
    m_inPoll = true;
    if (!m_entered && table->IsEntered()) {
        m_entered = true;
        Note("entered chair %d looker %d", GetMyChair(), IsLookerOnMode() ? 1 : 0);
        Note("state %s", Fingerprint().c_str());
    }
    CGameState& state = GetGameState();
    CCardBoard& cards = table->GetCardBoard();
    // The game state may call the deal finished while the card board is still dealing, so both are
    // asked.
    const bool dealt = !cards.IsDealing() && state.GetDealFinished() && !state.IsIdle();
    if (dealt && !m_dealDone) {
        Note("deal done hand %d", cards.CountHandCards(OWN_SEAT));
    }
    m_dealDone = dealt;
    const bool playing = !state.IsIdle() && !state.IsCallingPhase() && !state.IsBottomPhase();
    if (playing && !m_wasPlaying) {
        Note("play phase banker %d", state.GetBanker());
    }
    m_wasPlaying = playing;
    NoteChat();
    // The hosted move without its two seconds' wait.
    const int count = cards.CountHandCards(OWN_SEAT);
    // m_quickCount keeps one turn from being played twice. With 20 cards left the move is made and
    // 20 remembered; ticks that still count 20 do nothing, and the next turn with fewer cards
    // passes again.
    if (m_quick && playing && table->IsHosted() && count > 0 && count != m_quickCount &&
        table->GetSeatBoard()->GetClockSeat() == OWN_SEAT && table->IsPlayActive()) {
        m_quickCount = count;
        table->DoHostedAction();
    }
    WatchWindows();
    if (const char* path = std::getenv("YAT_E2E_CMD")) {
        // Opened anew on each tick, so the file may appear after the client has started. Binary
        // mode keeps the offset equal to the bytes read.
        if (FILE* f = std::fopen(path, "rb")) {
            std::fseek(f, m_cmdOffset, SEEK_SET);
            char buf[1024];
            size_t n = 0;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
                m_cmdOffset += static_cast<long>(n);
                m_cmdPartial.append(buf, n);
            }
            std::fclose(f);
        }
        // Runs complete lines only. If "sta" arrives first and "te\nhost" later, "state" runs then
        // and "host" waits for its line feed.
        for (size_t end = m_cmdPartial.find('\n'); end != std::string::npos; end = m_cmdPartial.find('\n')) {
            std::string line = m_cmdPartial.substr(0, end);
            m_cmdPartial.erase(0, end + 1);
            // Binary reading leaves the "\r" of a Windows line end in place, and the verb would
            // not match with it.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty()) {
                RunCommand(line);
            }
        }
    }
    m_inPoll = false;
}

}  // namespace
