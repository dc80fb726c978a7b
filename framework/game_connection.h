// CGameConnection: the client's one connection to the game server. The
// socket (CYatSocket) with the proxy settings of the hall's INI, the message
// key from settings, the connect with the greeting (directly or through the
// proxy tunnel), the request contract every request goes through, the
// framework's requests and their replies. What it needs of the application
// (hand-over line, user tables, machine id, table-data buffer, version)
// comes through CGameConnectionHost. Windows only.
#pragma once

#include "mfc/winsys.h"

#include "game_requests.h"
#include "game_settings.h"
#include "game_users.h"
#include "hall_handover.h"
#include "profile_store.h"
#include "yat_proxy_socket.h"
#include "yat_socket.h"

#include <cstdint>

// What the connection asks of the application.
class CGameConnectionHost {
public:
    virtual ~CGameConnectionHost() = default;
    virtual const HallHandOver& GetHandOver() const = 0;
    virtual const CGameUserTables& GetUserTables() const = 0;
    // The machine id, at most 31 characters.
    virtual const char* GetMachineId() const = 0;
    virtual int GetEnterGameParam() = 0;
    // TABLE_SNAPSHOT_SIZE bytes, or null (nothing is stored then).
    virtual uint8_t* GetTableDataBuffer() = 0;
    virtual void SetRejoined(int flag) = 0;
    virtual int GetUserChair(int userId) = 0;  // -1 when unknown
    virtual int GetVersionMajor() const = 0;
    virtual int GetVersionMinor() const = 0;
};

class CGameConnection : public CYatSocket {
public:
    // The game passes no key and zero flags; SetupCodec sets the real ones
    // before connecting. CRC on every sent frame, chunks of 4000 bytes.
    CGameConnection(const uint8_t* key = nullptr, int keyBits = 0, int cipherFlags = 0, int zipFlags = 0,
                    CGameConnectionHost* host = nullptr);
    // Closes a connection still open, so that no worker outlives the object.
    ~CGameConnection() override;

    // The message key of [SERVER] Key in the program's INI, 128 bits, AES,
    // no compression. FALSE (codec unchanged) when the setting is not a key.
    virtual BOOL SetupCodec(CProfileStore& profile, const char* appIniPath);
    virtual BOOL SetupCodec(const uint8_t key[16]);
    // The proxy connector first (it gives up a handle it handed on), then
    // the connection.
    virtual void CloseConnection();
    // TRUE when connected and greeted; proxyFailed := 1 when the proxy tunnel
    // could not be opened.
    virtual BOOL ConnectServer(const char* name, const char* host, int port, int& proxyFailed);
    virtual CString GetProxyHost();
    virtual void SetNotifyThread(DWORD threadId) { m_notifyThreadId = threadId; }
    // [PROXY] of the hall's INI (the system's profile functions).
    virtual void ReadProxySettings(const char* iniPath);
    void ReadProxySettings(CProfileStore& profile, const char* iniPath);
    // The request contract: FALSE with code 1031 on a dead connection (no
    // send), FALSE with 1030 when no reply came in time, FALSE with the send
    // text and code 1010 when the send failed; TRUE otherwise whatever the
    // reply's code.
    // The reply body (new[]) belongs to the caller. Without wait: TRUE with
    // code 0, no reply, length 0.
    virtual BOOL SendRequest(CString& errorText, int type, int& length, const void* body, int& code, uint8_t*& reply,
                             BOOL wait);
    virtual int GetRequestTimeout(int type);
    virtual void GetReplyText(CString& text, int code);
    virtual CGameConnectionHost* GetHost() const { return m_host; }
    void SetHost(CGameConnectionHost* host) { m_host = host; }

    // The framework's requests.
    virtual BOOL QueryGameRunning();
    virtual BOOL RequestTableData();
    // TRUE when the server's version equals the client's; otherwise text
    // says why and the needed version is set when the client is older.
    virtual BOOL CheckVersion(CString& text, int& neededMajor, int& neededMinor);
    virtual BOOL EnterGame(CString& text);
    virtual BOOL SendReady(CString& text);
    virtual BOOL SendLeaveTable(int userId, int chair);
    virtual BOOL SendShortMessage(const char* text);
    virtual BOOL SendCallPlayer(int userId);
    virtual BOOL SendValue(int value);
    virtual BOOL SendHeartbeat();
    virtual BOOL FillEnterRecord(EnterGameRecord& record);
    virtual void StoreTableData(const uint8_t* data, int length);

    int GetConnectedPort() const { return m_connectedPort; }
    const char* GetConnectedName() const { return m_connectedName; }
    const char* GetConnectedHost() const { return m_connectedHost; }
    const ProxySettings& GetProxySettings() const { return m_proxy; }
    DWORD GetNotifyThread() const { return m_notifyThreadId; }
    const CProxyConnector& GetProxyConnector() const { return m_proxyConnector; }

protected:
    // The identity query of type, waited for; the reply (new[]) is the
    // caller's. FALSE without a host or when the request failed.
    BOOL SendIdentityQuery(int type, int& code, uint8_t*& reply, int& length);
    // Socket events go out registered (WM_SOCKET_NOTIFY, header), so that
    // their receiver takes only the process's own.
    bool PostSocketEvent(SocketEventHeader* header, MessageRecord* record) override;

private:
    int m_connectedPort = 0;
    char m_connectedName[32] = {};
    char m_connectedHost[32] = {};
    ProxySettings m_proxy;
    DWORD m_notifyThreadId = 0;
    CProxyConnector m_proxyConnector;
    CGameConnectionHost* m_host = nullptr;
    // The socket keeps a pointer to the key, so the key lives here.
    uint8_t m_messageKey[16] = {};
};
