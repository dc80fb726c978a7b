// CProxyConnector and CYatSocket through real proxies on 127.0.0.1, started
// by proxies/run_proxy_tests.sh, which passes their ports (and the Dante
// account) in the environment. A proxy that could not be started is
// skipped with a message, and fails under CI.
#include "socket_env.h"
#include "test_skip.h"

#include <cstdlib>
#include <string>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new CSocketEnvironment);

// Through a proxy to a game server behind it on 127.0.0.1 and back; then,
// with a wrong password, the proxy's refusal with its error code.
class RealProxy : public TunnelFixture {
protected:
    void ExpectThrough(int type, int proxyPort, const char* target, const char* user, const char* password,
                       int timeoutSeconds = 5)
    {
        CTestServer& server = Server();
        server.Run(PlayGameServer);
        CProxyConnector connector;
        ASSERT_EQ(connector.ConnectThroughProxy(target, server.Port(), type, "127.0.0.1", proxyPort, user, password,
                                                timeoutSeconds),
                  1)
            << "proxy error " << connector.GetProxyError();
        ExpectTunnel(connector);
    }
    void ExpectRefused(int type, int proxyPort, const char* user, int error)
    {
        CProxyConnector refused;
        DWORD start = GetTickCount();
        EXPECT_EQ(refused.ConnectThroughProxy("127.0.0.1", 9, type, "127.0.0.1", proxyPort, user, "wrong", 5), 0);
        EXPECT_EQ(refused.GetProxyError(), error);
        EXPECT_LT(GetTickCount() - start, 3000u) << "a refusal ends the wait at once";
    }
};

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

#define REQUIRE_PORT(var, name)                                                                                        \
    int var = EnvPort(name);                                                                                           \
    if (var <= 0) {                                                                                                    \
        YAT_SKIP_OR_FAIL(name << " is not set: the proxy was not started (see the wrapper's output)");                 \
    }

TEST_F(RealProxy, DanteSocks4)
{
    REQUIRE_PORT(port, "YAT_DANTE_PORT");
    ExpectThrough(PROXY_SOCKS4, port, "127.0.0.1", nullptr, nullptr);
}

TEST_F(RealProxy, DanteSocks5WithUserName)
{
    REQUIRE_PORT(port, "YAT_DANTE_PORT");
    std::string user = Env("YAT_DANTE_USER"), password = Env("YAT_DANTE_PASSWORD");
    if (user.empty()) {
        YAT_SKIP_OR_FAIL("no Dante account (the wrapper makes one only as root)");
    }
    ExpectThrough(PROXY_SOCKS5, port, "127.0.0.1", user.c_str(), password.c_str());
    ExpectRefused(PROXY_SOCKS5, port, user.c_str(), PROXY_ERR_SOCKS5_AUTH);
}

TEST_F(RealProxy, MicrosocksSocks5WithPassword)
{
    REQUIRE_PORT(port, "YAT_MICROSOCKS_PORT");
    ExpectThrough(PROXY_SOCKS5, port, "127.0.0.1", "yat", "kobu-secret");
    ExpectRefused(PROXY_SOCKS5, port, "yat", PROXY_ERR_SOCKS5_AUTH);
}

TEST_F(RealProxy, TinyproxyHttpConnectWithBasicAuthentication)
{
    REQUIRE_PORT(port, "YAT_TINYPROXY_PORT");
    ExpectThrough(PROXY_HTTP, port, "127.0.0.1", "yat", "kobu-secret");
    ExpectRefused(PROXY_HTTP, port, "yat", PROXY_ERR_FAILED);  // its 407
}

TEST_F(RealProxy, OpenSshDynamicForwardSocks4aByName)
{
    REQUIRE_PORT(port, "YAT_SSH_SOCKS_PORT");
    // "yattarget" is known only to the sshd (its own hosts file), so the
    // client cannot resolve it and hands the name to the proxy.
    sockaddr_in a;
    ASSERT_EQ(ResolveAddress("yattarget", 1, &a), 0) << "the client must not know the name";
    ExpectThrough(PROXY_SOCKS4A, port, "yattarget", nullptr, nullptr, 10);
}

}  // namespace
