// CProxyConnector and CYatSocket through real proxies on 127.0.0.1, started
// by proxies/run_proxy_tests.sh, which passes their ports (and the Dante
// account) in the environment. A proxy that could not be started is
// skipped with a message.
#include "socket_env.h"

#include <cstdlib>
#include <string>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CSocketEnvironment);

using RealProxy = TunnelFixture;

int EnvPort(const char* name)
{
    const char* value = getenv(name);
    return value ? atoi(value) : 0;
}

std::string Env(const char* name)
{
    const char* value = getenv(name);
    return value ? value : "";
}

#define REQUIRE_PORT(var, name)                                                              \
    int var = EnvPort(name);                                                                 \
    if (var <= 0) GTEST_SKIP() << name << " is not set: the proxy was not started (see the " \
                                          "wrapper's output)"


TEST_F(RealProxy, DanteSocks4)
{
    REQUIRE_PORT(port, "YAT_DANTE_PORT");
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_SOCKS4, "127.0.0.1", port, nullptr,
                                            nullptr, 5),
              1)
        << "proxy error " << connector.GetProxyError();
    ExpectTunnel(connector);
}

TEST_F(RealProxy, DanteSocks5WithUserName)
{
    REQUIRE_PORT(port, "YAT_DANTE_PORT");
    std::string user = Env("YAT_DANTE_USER"), password = Env("YAT_DANTE_PASSWORD");
    if (user.empty()) GTEST_SKIP() << "no Dante account (the wrapper makes one only as root)";
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_SOCKS5, "127.0.0.1", port, user.c_str(),
                                            password.c_str(), 5),
              1)
        << "proxy error " << connector.GetProxyError();
    ExpectTunnel(connector);

    CProxyConnector refused;
    EXPECT_EQ(refused.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_SOCKS5, "127.0.0.1", port, user.c_str(),
                                          "wrong", 5),
              0);
    EXPECT_EQ(refused.GetProxyError(), PROXY_ERR_SOCKS5_AUTH);
}

TEST_F(RealProxy, MicrosocksSocks5WithPassword)
{
    REQUIRE_PORT(port, "YAT_MICROSOCKS_PORT");
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_SOCKS5, "127.0.0.1", port, "yat",
                                            "kobu-secret", 5),
              1)
        << "proxy error " << connector.GetProxyError();
    ExpectTunnel(connector);

    CProxyConnector refused;
    DWORD start = GetTickCount();
    EXPECT_EQ(refused.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_SOCKS5, "127.0.0.1", port, "yat", "wrong",
                                          5),
              0);
    EXPECT_EQ(refused.GetProxyError(), PROXY_ERR_SOCKS5_AUTH);
    EXPECT_LT(GetTickCount() - start, 3000u);
}

TEST_F(RealProxy, TinyproxyHttpConnectWithBasicAuthentication)
{
    REQUIRE_PORT(port, "YAT_TINYPROXY_PORT");
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_HTTP, "127.0.0.1", port, "yat",
                                            "kobu-secret", 5),
              1)
        << "proxy error " << connector.GetProxyError();
    ExpectTunnel(connector);

    // A wrong password: 407.
    CProxyConnector refused;
    DWORD start = GetTickCount();
    EXPECT_EQ(refused.ConnectThroughProxy("127.0.0.1", server.Port(), PROXY_HTTP, "127.0.0.1", port, "yat", "wrong", 5),
              0);
    EXPECT_EQ(refused.GetProxyError(), PROXY_ERR_FAILED);
    EXPECT_LT(GetTickCount() - start, 3000u);
}

TEST_F(RealProxy, OpenSshDynamicForwardSocks4aByName)
{
    REQUIRE_PORT(port, "YAT_SSH_SOCKS_PORT");
    // "yattarget" is known only to the sshd (its own hosts file), so the
    // client cannot resolve it and hands the name to the proxy.
    CTestServer& server = Server();
    server.Run(PlayGameServer);
    CProxyConnector connector;
    ASSERT_EQ(connector.ConnectThroughProxy("yattarget", server.Port(), PROXY_SOCKS4A, "127.0.0.1", port, nullptr,
                                            nullptr, 10),
              1)
        << "proxy error " << connector.GetProxyError();
    ExpectTunnel(connector);
}

}  // namespace
