// kobu_server: the stand-in game server for running the client on one machine.
#include "game_server.h"
#include "yat_util.h"

#include <csignal>
#include <cstdio>

namespace {
// Lets the signal handler reach the server; null except around Run().
CGameServer* g_server = nullptr;
void OnSignal(int)
{
    if (g_server) {
        g_server->Stop();
    }
}
}  // namespace

int main(int argc, char** argv)
{
    CServerSettings settings;
    std::string error;
    // The deployment's settings beside the program first; the command line overrides them.
    char dir[4096];
    GetModuleDir(dir);
    std::string deployment = std::string(dir) + kServerSettingsFile;
    // A missing settings file is accepted, but one that is present and fails to load ends the
    // program.
    if (PathExists(deployment.c_str(), 0) && !LoadServerSettingsFile(deployment.c_str(), settings, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!ParseServerArgs(argc, argv, settings, error)) {
        fprintf(stderr, "%s\n%s", error.c_str(), ServerUsage());
        return 2;
    }
    // Checked only after both sources are read, since either may supply the key.
    if (!settings.bKeySet) {
        fprintf(stderr, "no message key: set Key= in [SERVER] of %s or pass --key\n", deployment.c_str());
        return 2;
    }
    CGameServer server(settings);
    if (!server.Start(error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Set before the handlers are installed, so they find a started server.
    g_server = &server;
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);
    printf("listening on 127.0.0.1:%d\n", server.GetPort());
    // Flushed so that a process reading the output through a pipe sees the port before Run()
    // blocks.
    fflush(stdout);
    server.Run();
    g_server = nullptr;
    return 0;
}
