// What the connection and communication-thread tests share: Windows Sockets
// and the socket window class, a host for the connection (hand-over line,
// user tables with the own record, machine id, table-data buffer), and a UI
// window on the test thread that takes the relayed socket events as the
// main frame does (registered pointers only) and keeps a copy of each.
#pragma once

#include "game_comm_thread.h"
#include "game_connection.h"
#include "hall_fixture.h"
#include "posted_pointers.h"
#include "mfc/asyncsocket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

class CConnTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        AfxSocketInit();
        RegisterSocketWindowClass();
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    void TearDown() override { UnregisterSocketWindowClass(); }
};

// One user at the table: the own record at its chair (players at every
// chair, as the start data has them), or a looker-on of chair.
class CTestHost : public CGameConnectionHost {
public:
    CTestHost(int userId, int chair, int lookerOn = 0) : m_handOver(MakeHandOver(userId, chair, lookerOn))
    {
        std::vector<GameUserInfo> players;
        std::vector<GameUserInfo> lookers;
        for (int c = 0; c < 4; ++c) {
            players.push_back(MakeUser(!lookerOn && c == chair ? userId : 9000 + c, c, 0));
        }
        if (lookerOn) {
            lookers.push_back(MakeUser(userId, chair, 1));
        }
        std::vector<uint8_t> data = MakeStartData(players, lookers);
        m_tables.StoreTableUsers(data.data(), data.size(), m_handOver);
        memset(m_tableData, 0, sizeof m_tableData);
    }
    const HallHandOver& GetHandOver() const override { return m_handOver; }
    const CGameUserTables& GetUserTables() const override { return m_tables; }
    const char* GetMachineId() const override { return "YAT-TEST-MACHINE"; }
    int GetEnterGameParam() override { return 0; }
    uint8_t* GetTableDataBuffer() override { return m_tableData; }
    void SetRejoined(int flag) override { m_rejoined = flag; }
    int GetUserChair(int userId) override { return m_tables.GetUserChair(userId); }
    int GetVersionMajor() const override { return 12; }
    int GetVersionMinor() const override { return 0; }

    bool TableDataStored() const
    {
        for (uint8_t b : m_tableData) {
            if (b) {
                return true;
            }
        }
        return false;
    }

    HallHandOver m_handOver;
    CGameUserTables m_tables;
    uint8_t m_tableData[TABLE_SNAPSHOT_SIZE];
    int m_rejoined = -1;
};

// A relayed socket event as the window took it.
struct RelayedEvent {
    int type = 0;  // notification id, or SOCKET_EVENT_CLOSED / _ERROR
    std::vector<uint8_t> body;
};

// A hidden top-level window of the test thread, the relay target.
class CRelayWindow {
public:
    CRelayWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "YatRelayTestWindow";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                 nullptr);
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CRelayWindow()
    {
        DestroyWindow(m_hWnd);
        Drain();
    }
    CRelayWindow(const CRelayWindow&) = delete;
    CRelayWindow& operator=(const CRelayWindow&) = delete;

    // Pumps the thread's messages until an event of type came after the
    // ones seen so far (or timeoutMs passed); its index or -1.
    int WaitFor(int type, DWORD timeoutMs = 5000)
    {
        DWORD start = GetTickCount();
        for (;;) {
            for (size_t i = m_seen; i < events.size(); ++i) {
                if (events[i].type == type) {
                    m_seen = i + 1;
                    return static_cast<int>(i);
                }
            }
            if (GetTickCount() - start >= timeoutMs) {
                return -1;
            }
            Pump(20);
        }
    }
    static void Pump(DWORD ms)
    {
        DWORD start = GetTickCount();
        do {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        } while (GetTickCount() - start < ms);
    }
    // What is still queued for the window is taken too.
    void Drain() { Pump(0); }

    HWND m_hWnd = nullptr;
    std::vector<RelayedEvent> events;
    int foreign = 0;  // WM_SOCKET_NOTIFY with a pointer this process did not register

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CRelayWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message != WM_SOCKET_NOTIFY || !self) {
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        auto* header = reinterpret_cast<SocketEventHeader*>(wParam);
        auto* record = reinterpret_cast<MessageRecord*>(lParam);
        if (!PostedPointers().Take(WM_SOCKET_NOTIFY, header)) {
            ++self->foreign;
            return 0;
        }
        RelayedEvent event;
        event.type = record ? record->Header.Type : 0;
        if (record && record->Body && record->BodyLength > 0) {
            event.body.assign(record->Body, record->Body + record->BodyLength);
        }
        self->events.push_back(event);
        DeleteSocketEvent(header, record);
        return 0;
    }
    size_t m_seen = 0;
};

inline int EnvPort(const char* name)
{
    const char* value = getenv(name);
    return value ? atoi(value) : 0;
}

inline std::string EnvText(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

inline int GetLE32At(const std::vector<uint8_t>& body, size_t offset)
{
    if (offset + 4 > body.size()) {
        return 0;
    }
    return static_cast<int>(static_cast<uint32_t>(body[offset]) | static_cast<uint32_t>(body[offset + 1]) << 8 |
                            static_cast<uint32_t>(body[offset + 2]) << 16 |
                            static_cast<uint32_t>(body[offset + 3]) << 24);
}
