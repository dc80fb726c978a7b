// What the chat tests against the stand-in server (run_chat_server_tests.sh
// starts it) share: a connection of a test client, with the server's key,
// connected and entered, its events relayed to a window of the test
// through a communication thread of its own.
#pragma once

#include "conn_test_env.h"
#include "game_settings.h"
#include "profile_store.h"
#include "test_scratch.h"

#include <fstream>
#include <string>
#include <vector>

// The program's INI of the tests with the servers' key.
inline std::string ServerKeyIni()
{
    std::string path = ScratchFolder("app") + "kobu.ini";
    std::ofstream(path, std::ios::binary) << "[SERVER]\r\nKey=" + EnvText("YAT_SERVER_KEY") + "\r\n";
    return path;
}

// Connects and enters connection; the thread goes into threads (the test
// stops them).
inline void ConnectTestClient(CGameConnection& connection, CRelayWindow& relay, int port,
                              std::vector<CGameCommThread*>& threads)
{
    EXPECT_TRUE(connection.SetupCodec(SystemProfile(), ServerKeyIni().c_str()));
    CGameCommThread* thread = CGameCommThread::Start("");
    EXPECT_NE(thread, nullptr);
    if (thread) {
        threads.push_back(thread);
        thread->PostSetTarget(relay.m_hWnd);
        connection.SetNotifyThread(thread->m_nThreadID);
    }
    int proxyFailed = 0;
    EXPECT_TRUE(connection.ConnectServer("", "127.0.0.1", port, proxyFailed));
    CString text;
    EXPECT_TRUE(connection.EnterGame(text)) << static_cast<const char*>(text);
}
