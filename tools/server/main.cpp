// kobu_server: the stand-in game server for running the client on one machine.
#include "game_server.h"

#include <csignal>
#include <cstdio>

namespace {
CGameServer* g_server = nullptr;
void OnSignal(int)
{
    if (g_server) g_server->Stop();
}
}  // namespace

int main(int argc, char** argv)
{
    CServerSettings settings;
    std::string error;
    if (!ParseServerArgs(argc, argv, settings, error)) {
        fprintf(stderr, "%s\n%s", error.c_str(), ServerUsage());
        return 2;
    }
    CGameServer server(settings);
    if (!server.Start(error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    g_server = &server;
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    printf("listening on 127.0.0.1:%d\n", server.GetPort());
    fflush(stdout);
    server.Run();
    g_server = nullptr;
    return 0;
}
