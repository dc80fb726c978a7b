/*
 * Connects to the game server, directly or through a proxy tunnel, and sends the framework's
 * requests as typed records over that one socket. They pass through SendRequest, which turns the
 * outcome into a code, a text and a reply buffer; those that need no answer reach it through
 * SendWithoutWait. The records are filled from the host object, so without a host these requests
 * are not sent. ConnectServer reads the proxy settings and the notify thread, so both have to be
 * set before it.
 */
#include "game_connection.h"

#include "game_text.h"
#include "mfc/file.h"
#include "posted_pointers.h"
#include "yat_codec.h"

#include <cstring>

CGameConnection::CGameConnection(const uint8_t* key, int keyBits, int cipherFlags, int zipFlags,
                                 CGameConnectionHost* host)
    : CYatSocket(key, keyBits, cipherFlags, zipFlags, 1, CONNECTION_MAX_CHUNK), m_host(host)
{
}

CGameConnection::~CGameConnection()
{
    // Inside a destructor the virtual call resolves to this class's own version, so an override in
    // a derived class does not run here.
    CloseConnection();
}

BOOL CGameConnection::SetupCodec(CProfileStore& profile, const char* appIniPath)
{
    uint8_t key[16] = {};
    if (!ReadKeySetting(profile, appIniPath, kMessageKeySection, kMessageKeyName, key)) {
        return FALSE;
    }
    return SetupCodec(key);
}

BOOL CGameConnection::SetupCodec(const uint8_t key[16])
{
    // Copied first, because SetCodec gets the member's address; the key array of the other
    // overload, for one, is gone as soon as that overload returns.
    memcpy(m_messageKey, key, sizeof m_messageKey);
    return SetCodec(m_messageKey, MESSAGE_KEY_BITS, CODEC_AES, 0) ? TRUE : FALSE;
}

void CGameConnection::CloseConnection()
{
    m_proxyConnector.Close();
    Close();
}

// proxyFailed is written only when the tunnel cannot be opened, so the caller has to set it to 0
// beforehand to tell that case from other failures.
BOOL CGameConnection::ConnectServer(const char* name, const char* host, int port, int& proxyFailed)
{
    CWaitCursor cursor;
    Close();
    int ok = 0;
    if (m_proxy.Need) {
        if (!m_proxyConnector.ConnectThroughProxy(host, port, m_proxy.Type, m_proxy.Host, m_proxy.Port, m_proxy.User,
                                                  m_proxy.Password, PROXY_TIMEOUT_SECONDS)) {
            proxyFailed = 1;
            return FALSE;
        }
        // The connection owns the tunnel's handle from here on.
        SOCKET tunnel = m_proxyConnector.Detach();
        ok = Attach(tunnel, nullptr, m_notifyThreadId, GREETING_MODE, kGreeting, GREETING_LENGTH, GREETING_WAIT_MS,
                    nullptr, 0, ATTACH_TIMEOUT_SECONDS);
    } else {
        ok = Connect(host, port, CONNECT_TIMEOUT_SECONDS, nullptr, m_notifyThreadId, GREETING_MODE, kGreeting,
                     GREETING_LENGTH, GREETING_WAIT_MS);
    }
    // Name, host and port change only on success; after a failed attempt they still describe the
    // last server reached.
    if (ok) {
        m_connectedPort = port;
        CopyToField(m_connectedName, sizeof m_connectedName, name);
        CopyToField(m_connectedHost, sizeof m_connectedHost, host);
    }
    return ok ? TRUE : FALSE;
}

CString CGameConnection::GetProxyHost()
{
    return CString(m_proxy.Host);
}

void CGameConnection::ReadProxySettings(const char* iniPath)
{
    ReadProxySettings(SystemProfile(), iniPath);
}

void CGameConnection::ReadProxySettings(CProfileStore& profile, const char* iniPath)
{
    ::ReadProxySettings(profile, iniPath, m_proxy);
}

// length goes in as the size of body and comes out as the size of the reply. On FALSE it still
// holds the request's size, so test the result before using it. reply is cleared first, which lets
// a caller delete[] it on every path.
BOOL CGameConnection::SendRequest(CString& errorText, int type, int& length, const void* body, int& code,
                                  uint8_t*& reply, BOOL wait)
{
    CWaitCursor cursor;
    reply = nullptr;
    if (!IsAlive()) {
        code = RC_DISCONNECTED;
        errorText = kTextDisconnected;
        return FALSE;
    }
    SocketEventHeader options;
    memset(&options, 0, sizeof options);
    options.Socket = static_cast<uint32_t>(GetSocket());
    options.NeedsReply = wait ? 1 : 0;
    MessageRecord request;
    memset(&request, 0, sizeof request);
    request.Header.Type = type;
    request.BodyLength = length;
    request.Body = static_cast<uint8_t*>(const_cast<void*>(body));
    MessageRecord answer;
    memset(&answer, 0, sizeof answer);
    int timedOut = 0;
    // The timeout is passed multiplied by 1000: a value of 20 from GetRequestTimeout goes in as
    // 20000.
    const int sent = Request(&options, &request, &answer, &timedOut, GetRequestTimeout(type) * 1000, 0, 0, 1);
    if (!sent) {
        FreeMessageRecord(&answer);
        if (timedOut) {
            code = RC_TIMEOUT;
            errorText = kTextTimedOut;
        } else {
            // A code of failure, so that no caller reads an earlier success.
            code = RC_FAILED;
            errorText = kTextSendFailed;
        }
        return FALSE;
    }
    if (!wait) {
        FreeMessageRecord(&answer);
        code = 0;
        length = 0;
        return TRUE;
    }
    length = answer.BodyLength;
    code = answer.Header.Type;
    reply = answer.Body;
    answer.Body = nullptr;
    GetReplyText(errorText, code);
    return TRUE;
}

int CGameConnection::GetRequestTimeout(int type)
{
    return ::GetRequestTimeout(type);
}

void CGameConnection::GetReplyText(CString& text, int code)
{
    ::GetReplyText(text, code);
}

bool CGameConnection::PostSocketEvent(SocketEventHeader* header, MessageRecord* record)
{
    // Registered before posting, because the receiving thread may take the message before the post
    // call returns and would not find the pointer listed. A failed post has no receiver, so the
    // entry is taken back.
    PostedPointers().Register(WM_SOCKET_NOTIFY, header);
    if (CYatSocket::PostSocketEvent(header, record)) {
        return true;
    }
    PostedPointers().Forget(WM_SOCKET_NOTIFY, header);
    return false;
}

// ---- the framework's requests ----

namespace {

// Sends a body without waiting; the send's verdict.
template <class Body> BOOL SendWithoutWait(CGameConnection& connection, int type, const Body& body)
{
    CString text;
    // The body is sent as its raw bytes, so Body has to be a flat structure; with a pointer type
    // only the pointer itself would go out.
    int length = static_cast<int>(sizeof body);
    int code = 0;
    uint8_t* reply = nullptr;
    BOOL sent = connection.SendRequest(text, type, length, &body, code, reply, FALSE);
    // SendRequest leaves reply null when it does not wait, so this frees something only if an
    // override hands a buffer back.
    delete[] reply;
    return sent;
}

}  // namespace

BOOL CGameConnection::QueryGameRunning()
{
    int code = 0;
    int length = 0;
    uint8_t* reply = nullptr;
    BOOL sent = SendIdentityQuery(REQ_QUERY_GAME_RUNNING, code, reply, length);
    delete[] reply;
    return sent && code == RC_GAME_RUNNING;
}

BOOL CGameConnection::RequestTableData()
{
    int code = 0;
    int length = 0;
    uint8_t* reply = nullptr;
    BOOL stored = FALSE;
    // The order of the tests matters: code and length describe a reply only after a successful
    // query, and a reply that fails any test leaves the stored table data untouched.
    if (SendIdentityQuery(REQ_GET_TABLE_DATA, code, reply, length) && code == RC_OK && reply &&
        IsWholeTableData(length, TABLE_SNAPSHOT_SIZE)) {
        StoreTableData(reply, length);
        stored = TRUE;
    }
    delete[] reply;
    return stored;
}

BOOL CGameConnection::SendIdentityQuery(int type, int& code, uint8_t*& reply, int& length)
{
    // Cleared before the host test, so that the callers' delete[] is harmless after the early
    // return too.
    reply = nullptr;
    CGameConnectionHost* host = GetHost();
    if (!host) {
        return FALSE;
    }
    IdentityRequest body = BuildIdentityRequest(host->GetHandOver());
    CString text;
    length = static_cast<int>(sizeof body);
    return SendRequest(text, type, length, &body, code, reply, TRUE);
}

BOOL CGameConnection::CheckVersion(CString& text, int& neededMajor, int& neededMinor)
{
    CWaitCursor cursor;
    CGameConnectionHost* host = GetHost();
    if (!host) {
        text = kTextServerBusy;
        return FALSE;
    }
    CString sendText;
    int length = 0;
    int code = 0;
    uint8_t* reply = nullptr;
    BOOL sent = SendRequest(sendText, REQ_CHECK_VERSION, length, nullptr, code, reply, TRUE);
    // Runs after a failed send as well, so the text for that case also comes from
    // CheckVersionReply; what SendRequest put into sendText is dropped.
    BOOL passed = CheckVersionReply(sent, reply, sent ? length : 0, host->GetVersionMajor(), host->GetVersionMinor(),
                                    text, neededMajor, neededMinor);
    delete[] reply;
    return passed;
}

BOOL CGameConnection::FillEnterRecord(EnterGameRecord& record)
{
    CGameConnectionHost* host = GetHost();
    if (!host) {
        memset(&record, 0, sizeof record);
        return FALSE;
    }
    return ::FillEnterRecord(host->GetUserTables(), host->GetHandOver(), host->GetMachineId(),
                             host->GetEnterGameParam(), record);
}

BOOL CGameConnection::EnterGame(CString& text)
{
    EnterGameRecord record;
    if (!FillEnterRecord(record)) {
        GetReplyText(text, RC_NOT_FOUND);
        return FALSE;
    }
    int length = static_cast<int>(sizeof record);
    int code = 0;
    uint8_t* reply = nullptr;
    if (!SendRequest(text, REQ_ENTER_GAME, length, &record, code, reply, TRUE)) {
        return FALSE;
    }
    // Not tested for null again: FillEnterRecord has already returned FALSE if there was no host.
    CGameConnectionHost* host = GetHost();
    int rejoin = 0;
    BOOL entered =
        ReadEnterReply(code, reply, length, host->GetHandOver().LookerOn, rejoin, nullptr, TABLE_SNAPSHOT_SIZE);
    // The host changes only after an accepted reply. A refused entry leaves its rejoin flag and
    // table data as they were.
    if (entered) {
        host->SetRejoined(rejoin);
        StoreTableData(reply, length);
    }
    delete[] reply;
    return entered;
}

BOOL CGameConnection::SendReady(CString& text)
{
    text.Empty();
    CGameConnectionHost* host = GetHost();
    return host ? SendWithoutWait(*this, REQ_READY, BuildIdentityRequest(host->GetHandOver())) : FALSE;
}

BOOL CGameConnection::SendLeaveTable(int userId, int chair)
{
    CGameConnectionHost* host = GetHost();
    return host ? SendWithoutWait(*this, REQ_LEAVE_TABLE,
                                  BuildLeaveTableRecord(userId, chair, host->GetHandOver(), host->GetMachineId()))
                : FALSE;
}

BOOL CGameConnection::SendShortMessage(const char* text)
{
    CGameConnectionHost* host = GetHost();
    return host ? SendWithoutWait(*this, REQ_CHAT, BuildChatRecord(host->GetHandOver(), host->GetMachineId(), text))
                : FALSE;
}

BOOL CGameConnection::SendCallPlayer(int userId)
{
    CGameConnectionHost* host = GetHost();
    // The chair is looked up at the moment of sending; for an unknown player the host's -1 goes to
    // the record builder unchanged.
    return host ? SendWithoutWait(*this, REQ_CALL_PLAYER,
                                  BuildCallPlayerRecord(host->GetHandOver(), userId, host->GetUserChair(userId)))
                : FALSE;
}

BOOL CGameConnection::SendValue(int value)
{
    CGameConnectionHost* host = GetHost();
    return host ? SendWithoutWait(*this, REQ_SEND_VALUE, BuildSendValueRecord(host->GetHandOver(), value)) : FALSE;
}

// As with the other requests that do not wait, TRUE tells that the send worked, not that the
// server answered.
BOOL CGameConnection::SendHeartbeat()
{
    CGameConnectionHost* host = GetHost();
    return host ? SendWithoutWait(*this, REQ_HEARTBEAT, BuildHeartbeatRecord(host->GetHandOver())) : FALSE;
}

void CGameConnection::StoreTableData(const uint8_t* data, int length)
{
    CGameConnectionHost* host = GetHost();
    // Without a host the data is dropped silently. Capacity and data length are passed separately,
    // so the helper knows both limits.
    if (host) {
        ::StoreTableData(host->GetTableDataBuffer(), TABLE_SNAPSHOT_SIZE, data, length);
    }
}
