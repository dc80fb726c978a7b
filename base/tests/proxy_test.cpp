/*
 * Plays the proxy's side of SOCKS4, SOCKS4A, SOCKS5 and HTTP CONNECT exchanges from byte arrays,
 * without a socket. Drive is the common engine: it asks the handshake for its first request, feeds
 * it the scripted replies in chosen pieces and records the requests, bound addresses and final
 * result in an Outcome. RunCase puts each table entry through Drive under many splits, since a
 * reply may arrive broken at any byte. The order is Configure, Start, BuildFirstRequest, then Feed
 * until a final result. Further tests cover refused Start arguments, listening and feeding at the
 * wrong time.
 */
#include "yat_proxy.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
using Bytes_t = std::vector<uint8_t>;

// Taking int lets values such as 0x8E and 0xFF be listed without a cast at each use.
Bytes_t B(std::initializer_list<int> v)
{
    Bytes_t out;
    for (int x : v) {
        out.push_back(static_cast<uint8_t>(x));
    }
    return out;
}

Bytes_t S(const std::string& s)
{
    return Bytes_t(s.begin(), s.end());
}

Bytes_t Cat(std::initializer_list<Bytes_t> parts)
{
    Bytes_t out;
    for (const auto& p : parts) {
        AppendTo(out, p);
    }
    return out;
}

// The value has its first octet in the top byte; requests are expected to carry it as 10, 1, 2, 3.
const uint32_t kAddr = 0x0A010203;  // 10.1.2.3
// Sent high byte first, as 0x79, 0x8E.
const int kPort = 31118;            // 0x798E
// Placed directly behind the proxy's replies, as the first bytes of the tunnelled connection would
// be; the handshake must leave them unread.
const Bytes_t kTunnel = S("TUNNEL DATA");

// What one run of Drive observed. The result stays PROXY_WAIT if the stream runs out before the
// exchange reaches a final state, so an unfinished handshake can't pass for success.
struct Outcome {
    int result = PROXY_WAIT;
    int error = 0;
    std::vector<Bytes_t> sent;
    // Offset in the stream just past the last byte the handshake took, summed over the Feed calls.
    size_t consumed = 0;
    // Number of PROXY_BOUND results, so that a bound address reported twice is noticed.
    int bound = 0;
    int boundPort = 0;
    Bytes_t boundAddress;
};

// Feeds the proxy's bytes in the given pieces and collects what the
// exchange asks to send, as the socket would.
Outcome Drive(CProxyHandshake& hs, const Bytes_t& stream, const std::vector<size_t>& cuts)
{
    Outcome o;
    CByteBuffer out;
    // A request that can't be built ends the run with nothing recorded as sent; the unresolved
    // SOCKS4 name takes this path.
    if (!hs.BuildFirstRequest(out)) {
        o.result = PROXY_FAIL;
        o.error = hs.GetLastError();
        return o;
    }
    o.sent.push_back(Contents(out));
    size_t start = 0;
    std::vector<size_t> ends = cuts;
    // Cuts are absolute offsets in ascending order, and the stream's size closes the last piece.
    // With no cuts the whole stream is one piece; a cut at 3 in 10 bytes gives pieces of 3 and 7.
    ends.push_back(stream.size());
    for (size_t end : ends) {
        // One piece can take several Feed calls, because Feed may stop partway to have a request
        // sent or a bound address read. The unread rest of the piece is then offered again from
        // start.
        while (start < end) {
            EXPECT_GE(hs.Wanted(), 1);
            int used = 0;
            int r = hs.Feed(stream.data() + start, static_cast<int>(end - start), &used, out);
            EXPECT_GE(used, 0);
            start += static_cast<size_t>(used);
            o.consumed = start;
            // The next reply may already lie in this piece, so the loop goes on with the remaining
            // bytes instead of moving to the next cut.
            if (r == PROXY_SEND) {
                o.sent.push_back(Contents(out));
                continue;
            }
            if (r == PROXY_BOUND) {
                ++o.bound;
                o.boundPort = hs.GetBoundPort();
                // Copied at once, because the handshake goes on to parse another reply and the
                // pointer belongs to it.
                o.boundAddress.assign(hs.GetBoundAddress(), hs.GetBoundAddress() + hs.GetBoundAddressLength());
                continue;
            }
            // Anything other than send, bound or wait is final, and the bytes behind it stay
            // unfed.
            if (r != PROXY_WAIT) {
                o.result = r;
                o.error = hs.GetLastError();
                return o;
            }
            // Waiting is right only when the piece is used up: the handshake has to keep a partly
            // received field itself, as the bytes it took are not offered again.
            EXPECT_EQ(start, end);
        }
    }
    return o;
}

// One scripted exchange, run many times over. The setup function configures and starts a new
// handshake on each run and returns whether Start accepted it.
struct Case {
    const char* name;
    std::function<bool(CProxyHandshake&)> setup;
    // Requests expected in order, the first from BuildFirstRequest and the later ones from Feed;
    // empty when failure comes before anything is sent.
    std::vector<Bytes_t> requests;
    Bytes_t replies;  // everything the proxy answers, in order
    int result;
    int error;
};

void Configure(CProxyHandshake& hs, int type, bool creds, const char* user = "user", const char* pass = "secret")
{
    // Leaving the credentials out differs from passing empty ones: without them the SOCKS5
    // greeting offers one method (5, 1, 0), while empty strings still offer two (5, 2, 2, 0).
    if (creds) {
        hs.Configure(type, "proxy.local", 1080, user, pass);
    } else {
        hs.Configure(type, "proxy.local", 1080);
    }
}

std::function<bool(CProxyHandshake&)> Setup(int type, std::string host, uint32_t addr, bool creds = false,
                                            std::string user = "user", std::string pass = "secret",
                                            int op = PROXY_OP_CONNECT)
{
    // The closure owns copies of the strings, so it outlives this call and can be run again for
    // each split. The c_str pointers come from those copies.
    return [=](CProxyHandshake& hs) {
        Configure(hs, type, creds, user.c_str(), pass.c_str());
        return hs.Start(host.c_str(), addr, kPort, op) == 1;
    };
}

// Success reply of ten bytes: version, status, reserved byte, address type 1, four address bytes
// and two port bytes.
const Bytes_t kSocks5Ok = B({5, 0, 0, 1, 10, 1, 2, 3, 0x79, 0x8E});

// Builds the table of exchanges. An entry lists its name, setup, expected requests, the proxy's
// replies, and the final result with its error code, which is 0 on success.
std::vector<Case> Cases()
{
    const Bytes_t socks5Connect = B({5, 1, 0, 1, 10, 1, 2, 3, 0x79, 0x8E});
    // Address type 3 carries the name with a length byte in front, here 16 for game.example.com,
    // and no terminator.
    const Bytes_t socks5ConnectName = Cat({B({5, 1, 0, 3, 16}), S("game.example.com"), B({0x79, 0x8E})});
    // Ends after the Host line without the closing blank line, so entries can append authorization
    // lines first or just the final CR LF.
    const std::string http = "CONNECT game.example.com:31118 HTTP/1.1\r\nHost: game.example.com:31118\r\n";
    // Joined by a colon these make 63 bytes, which Base64 turns into 84 characters; they must stay
    // on one header line.
    const std::string u31(31, 'u'), p31(31, 'p');
    // Given both a name and an address, the SOCKS types send the address, while HTTP sends the
    // name and falls back to dotted digits if the name is empty. A 256-byte password can't fit
    // SOCKS5's one-byte length, so that exchange fails after the greeting with no second request.
    // The HTTP answer limit includes the final blank line: the fixed text takes 24 bytes, so 8192
    // - 24 filler bytes give exactly 8192 and pass, while 8200 filler bytes give 8224 and fail.
    return {
        {"socks4 connect",
         Setup(PROXY_SOCKS4, "game.example.com", kAddr),
         {B({4, 1, 0x79, 0x8E, 10, 1, 2, 3, 0})},
         B({0, 90, 0, 0, 0, 0, 0, 0}),
         PROXY_READY,
         0},
        {"socks4 refused",
         Setup(PROXY_SOCKS4, "", kAddr),
         {B({4, 1, 0x79, 0x8E, 10, 1, 2, 3, 0})},
         B({0, 91, 0, 0, 0, 0, 0, 0}),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"socks4 bad version",
         Setup(PROXY_SOCKS4, "", kAddr),
         {B({4, 1, 0x79, 0x8E, 10, 1, 2, 3, 0})},
         B({4, 90, 0, 0, 0, 0, 0, 0}),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"socks4 unresolved name",
         Setup(PROXY_SOCKS4, "game.example.com", 0),
         {},
         {},
         PROXY_FAIL,
         PROXY_ERR_SOCKS4_RESOLVE},
        {"socks4a by name",
         Setup(PROXY_SOCKS4A, "game.example.com", 0),
         {Cat({B({4, 1, 0x79, 0x8E, 0, 0, 0, 1, 0}), S("game.example.com"), B({0})})},
         B({0, 90, 1, 2, 3, 4, 5, 6}),
         PROXY_READY,
         0},
        {"socks4a by address",
         Setup(PROXY_SOCKS4A, "game.example.com", kAddr),
         {B({4, 1, 0x79, 0x8E, 10, 1, 2, 3, 0})},
         B({0, 90, 0, 0, 0, 0, 0, 0}),
         PROXY_READY,
         0},
        {"socks5 no auth",
         Setup(PROXY_SOCKS5, "game.example.com", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), kSocks5Ok}),
         PROXY_READY,
         0},
        {"socks5 by name, domain reply",
         Setup(PROXY_SOCKS5, "game.example.com", 0),
         {B({5, 1, 0}), socks5ConnectName},
         Cat({B({5, 0}), B({5, 0, 0, 3, 12}), S("abcdefghijkl"), B({0x12, 0x34})}),
         PROXY_READY,
         0},
        {"socks5 empty domain reply",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), B({5, 0, 0, 3, 0, 0x12, 0x34})}),
         PROXY_READY,
         0},
        {"socks5 IPv6 reply",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), B({5, 0, 0, 4}), Bytes_t(16, 0xEE), B({0, 80})}),
         PROXY_READY,
         0},
        {"socks5 unknown address type",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), B({5, 0, 0, 9, 4, 0, 0, 0, 0, 0})}),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"socks5 connect refused",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), B({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"socks5 connect reply bad version",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0}), socks5Connect},
         Cat({B({5, 0}), B({4, 0, 0, 1, 0, 0, 0, 0, 0, 0})}),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"socks5 no acceptable method",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0})},
         B({5, 0xFF}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_METHOD},
        {"socks5 method reply bad version",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0})},
         B({4, 0}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_METHOD},
        {"socks5 other method",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0})},
         B({5, 1}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_OTHER},
        {"socks5 asks for a password not set",
         Setup(PROXY_SOCKS5, "", kAddr),
         {B({5, 1, 0})},
         B({5, 2}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_NO_AUTH},
        {"socks5 user and password",
         Setup(PROXY_SOCKS5, "", kAddr, true),
         {B({5, 2, 2, 0}), Cat({B({1, 4}), S("user"), B({6}), S("secret")}), socks5Connect},
         Cat({B({5, 2}), B({1, 0}), kSocks5Ok}),
         PROXY_READY,
         0},
        {"socks5 credentials but no auth chosen",
         Setup(PROXY_SOCKS5, "", kAddr, true),
         {B({5, 2, 2, 0}), socks5Connect},
         Cat({B({5, 0}), kSocks5Ok}),
         PROXY_READY,
         0},
        {"socks5 password refused",
         Setup(PROXY_SOCKS5, "", kAddr, true),
         {B({5, 2, 2, 0}), Cat({B({1, 4}), S("user"), B({6}), S("secret")})},
         Cat({B({5, 2}), B({1, 1})}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_AUTH},
        {"socks5 empty credentials",
         Setup(PROXY_SOCKS5, "", kAddr, true, "", ""),
         {B({5, 2, 2, 0}), B({1, 0, 0}), socks5Connect},
         Cat({B({5, 2}), B({1, 0}), kSocks5Ok}),
         PROXY_READY,
         0},
        {"socks5 password too long",
         Setup(PROXY_SOCKS5, "", kAddr, true, "u", std::string(256, 'p')),
         {B({5, 2, 2, 0})},
         B({5, 2}),
         PROXY_FAIL,
         PROXY_ERR_SOCKS5_AUTH},
        {"http connect",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.0 200 Connection established\r\nProxy-agent: test\r\n\r\n"),
         PROXY_READY,
         0},
        {"http by address",
         Setup(PROXY_HTTP, "", kAddr),
         {S("CONNECT 10.1.2.3:31118 HTTP/1.1\r\nHost: 10.1.2.3:31118\r\n\r\n")},
         S("HTTP/1.1 204 OK\r\n\r\n"),
         PROXY_READY,
         0},
        {"http basic auth",
         Setup(PROXY_HTTP, "game.example.com", 0, true, "user", "secret"),
         {S(http + "Authorization: Basic dXNlcjpzZWNyZXQ=\r\nProxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n")},
         S("HTTP/1.1 200 OK\r\n\r\n"),
         PROXY_READY,
         0},
        {"http empty credentials",
         Setup(PROXY_HTTP, "game.example.com", 0, true, "", ""),
         {S(http + "Authorization: Basic Og==\r\nProxy-Authorization: Basic Og==\r\n\r\n")},
         S("HTTP/1.1 200 OK\r\n\r\n"),
         PROXY_READY,
         0},
        {"http 31-character credentials",
         Setup(PROXY_HTTP, "game.example.com", 0, true, u31, p31),
         {S(http + "Authorization: Basic " +
            std::string("dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dTpwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw") +
            "\r\nProxy-Authorization: Basic "
            "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dTpwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw\r\n\r\n")},
         S("HTTP/1.1 200 OK\r\n\r\n"),
         PROXY_READY,
         0},
        {"http 407",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"http not http",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("SSH-2.0-x\r\n\r\n"),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"http status line without blank",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.1\r\n\r\n"),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"http blank ends the status line",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.1 \r\n\r\n"),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"http answer over 8 KiB",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.1 200 OK\r\nX: " + std::string(8200, 'a') + "\r\n\r\n"),
         PROXY_FAIL,
         PROXY_ERR_FAILED},
        {"http answer of exactly 8 KiB",
         Setup(PROXY_HTTP, "game.example.com", kAddr),
         {S(http + "\r\n")},
         S("HTTP/1.1 200 OK\r\nX: " + std::string(8192 - 24, 'a') + "\r\n\r\n"),
         PROXY_READY,
         0},
    };
}

// Runs one case whole, one byte at a time and at every two-piece split.
void RunCase(const Case& c)
{
    // With tunnel data right behind the replies, a handshake that reads too far shows up in the
    // consumed count.
    const Bytes_t stream = Cat({c.replies, kTunnel});
    // The single empty list means no cuts, so the first run gets everything in one piece.
    std::vector<std::vector<size_t>> splits = {{}};
    std::vector<size_t> bytewise;
    // Cuts fall after each reply byte but the last, which therefore arrives together with the
    // tunnel data, even in the byte-by-byte run.
    for (size_t i = 1; i < c.replies.size(); ++i) {
        bytewise.push_back(i);
    }
    splits.push_back(bytewise);
    // Long answers are sampled to bound the running time: 8192 bytes at a step of 97 give 85 split
    // points instead of 8191. Shorter replies are split at each position.
    size_t step = c.replies.size() > 600 ? 97 : 1;
    for (size_t i = 1; i < c.replies.size(); i += step) {
        splits.push_back({i});
    }
    for (const auto& cuts : splits) {
        // Each split needs a new handshake, as the previous one has already reached its final
        // state.
        CProxyHandshake hs;
        ASSERT_TRUE(c.setup(hs)) << c.name;
        Outcome o = Drive(hs, stream, cuts);
        std::string where = std::string(c.name) + " cuts " + std::to_string(cuts.size()) +
                            (cuts.size() == 1 ? " at " + std::to_string(cuts[0]) : "");
        ASSERT_EQ(o.result, c.result) << where;
        EXPECT_EQ(o.error, c.error) << where;
        // Compares number, order and content, so a request that is missing, repeated or changed by
        // the split fails here.
        EXPECT_EQ(o.sent, c.requests) << where;
        if (c.result == PROXY_READY) {
            EXPECT_EQ(o.consumed, c.replies.size()) << where;  // nothing of the tunnel taken
            // Success ends the operation: no more bytes are wanted, and later data is refused as
            // idle without being taken.
            EXPECT_EQ(hs.GetOperation(), PROXY_OP_NONE);
            EXPECT_EQ(hs.Wanted(), 0);
            // Starting from -1 shows that Feed itself stores the 0, even when it takes nothing.
            int used = -1;
            CByteBuffer out;
            EXPECT_EQ(hs.Feed(kTunnel.data(), 3, &used, out), PROXY_IDLE);
            EXPECT_EQ(used, 0);
        }
    }
}
}  // namespace

TEST(ProxyHandshake, ScriptedExchanges)
{
    // A fatal assertion leaves RunCase alone, so the remaining entries still run.
    for (const auto& c : Cases()) {
        RunCase(c);
    }
}

TEST(ProxyHandshake, HostNamesAreCheckedBeforeAnythingIsSent)
{
    // The rows probe both sides of the limits: 255 and 256 name bytes, ports 65535, 65536 and -1.
    // An overlong name is refused even when an address is given that could replace it. Blanks and
    // line breaks are refused because the name goes into the text of the HTTP request, where CR LF
    // would begin another header line.
    struct Case {
        std::string host;
        uint32_t addr;
        int port;
        // Return value expected from Start, the same for all three proxy types tried below.
        int ok;
    } cases[] = {
        {std::string(255, 'h'), 0, 80, 1},
        {std::string(256, 'h'), 0, 80, 0},
        {std::string(256, 'h'), kAddr, 80, 0},
        {"", 0, 80, 0},
        {"evil\r\nX-Injected: 1", 0, 80, 0},
        {"a b", 0, 80, 0},
        {"ok", 0, -1, 0},
        {"ok", 0, 65536, 0},
        {"ok", 0, 65535, 1},
    };
    for (int type : {PROXY_SOCKS4A, PROXY_SOCKS5, PROXY_HTTP}) {
        for (const auto& c : cases) {
            CProxyHandshake hs;
            hs.Configure(type, "proxy", 1080);
            EXPECT_EQ(hs.Start(c.host.c_str(), c.addr, c.port, PROXY_OP_CONNECT), c.ok) << type << " " << c.host.size();
            if (!c.ok) {
                // A refused Start has to leave its error readable and nothing to send, so a caller
                // that goes on regardless puts no bytes on the wire.
                EXPECT_EQ(hs.GetLastError(), PROXY_ERR_START);
                CByteBuffer out;
                EXPECT_EQ(hs.BuildFirstRequest(out), 0);
                EXPECT_EQ(out.GetSize(), 0u);
            }
        }
    }
    // A 255-byte name fits the SOCKS5 length byte.
    CProxyHandshake hs;
    hs.Configure(PROXY_SOCKS5, "proxy", 1080);
    ASSERT_EQ(hs.Start(std::string(255, 'h').c_str(), 0, 80, PROXY_OP_CONNECT), 1);
    CByteBuffer out;
    ASSERT_EQ(hs.BuildFirstRequest(out), 1);
    int used = 0;
    // The temporary array lives until the end of this statement, long enough for Feed to read it.
    ASSERT_EQ(hs.Feed(B({5, 0}).data(), 2, &used, out), PROXY_SEND);
    // Four header bytes, one length byte and two port bytes surround the name, making 262. The
    // buffer still held the three-byte greeting, so the exact size also shows that Feed replaces
    // the old content rather than appending.
    ASSERT_EQ(out.GetSize(), 7u + 255u);
    EXPECT_EQ(out.GetData()[4], 255);
    // No exchange for type 0 or unknown types.
    for (int type : {static_cast<int>(PROXY_NONE), 5, -1}) {
        CProxyHandshake none;
        none.Configure(type);
        EXPECT_EQ(none.Start("host", 0, 80, PROXY_OP_CONNECT), 0) << type;
    }
}

TEST(ProxyHandshake, BindRepliesOfBothSocksVersions)
{
    {
        CProxyHandshake hs;
        Configure(hs, PROXY_SOCKS4, false);
        ASSERT_EQ(hs.Start("", kAddr, kPort, PROXY_OP_LISTEN), 1);
        Outcome o = Drive(hs, Cat({B({0, 90, 0x12, 0x34, 192, 168, 0, 9}), B({0, 90, 0, 0, 0, 0, 0, 0})}), {});
        EXPECT_EQ(o.sent[0], B({4, 2, 0x79, 0x8E, 10, 1, 2, 3, 0}));
        EXPECT_EQ(o.bound, 1);
        EXPECT_EQ(o.boundPort, 0x1234);
        EXPECT_EQ(o.boundAddress, B({192, 168, 0, 9}));
        EXPECT_EQ(o.result, PROXY_ACCEPTED);
    }
    {
        CProxyHandshake hs;
        Configure(hs, PROXY_SOCKS5, false);
        ASSERT_EQ(hs.Start("", kAddr, kPort, PROXY_OP_LISTEN), 1);
        // Method reply, bound reply and peer reply make 22 bytes, giving 21 split points. The
        // bound address is a name here, so its three letters are reported as raw bytes without the
        // length byte in front.
        Bytes_t replies = Cat({B({5, 0}), B({5, 0, 0, 3, 3}), S("abc"), B({0, 21}), kSocks5Ok});
        for (size_t cut = 1; cut < replies.size(); ++cut) {
            CProxyHandshake h2;
            Configure(h2, PROXY_SOCKS5, false);
            h2.Start("", kAddr, kPort, PROXY_OP_LISTEN);
            Outcome o = Drive(h2, Cat({replies, kTunnel}), {cut});
            ASSERT_EQ(o.sent.size(), 2u);
            // The command byte is 2 for listening, where a connect request has 1; the rest is laid
            // out the same.
            EXPECT_EQ(o.sent[1], B({5, 2, 0, 1, 10, 1, 2, 3, 0x79, 0x8E}));
            EXPECT_EQ(o.bound, 1) << cut;
            EXPECT_EQ(o.boundAddress, S("abc")) << cut;
            // Still the port of the first reply; the peer reply carries 0x798E, which must not be
            // reported as a second bound address.
            EXPECT_EQ(o.boundPort, 21);
            EXPECT_EQ(o.result, PROXY_ACCEPTED) << cut;
            EXPECT_EQ(o.consumed, replies.size()) << cut;
        }
    }
}

TEST(ProxyHandshake, FeedingOutsideAnExchange)
{
    CProxyHandshake hs;
    CByteBuffer out;
    int used = -1;
    const uint8_t data[2] = {5, 0};
    // Without a Start there is no exchange, so the bytes are declined as idle rather than treated
    // as an error.
    EXPECT_EQ(hs.Feed(data, 2, &used, out), PROXY_IDLE);
    EXPECT_EQ(used, 0);
    // An operation under way before its first request: failure.
    hs.Configure(PROXY_SOCKS5, "proxy", 1080);
    ASSERT_EQ(hs.Start("", kAddr, 80, PROXY_OP_CONNECT), 1);
    // These two bytes would be a valid method reply after the greeting, so the failure comes from
    // the skipped BuildFirstRequest and not from the data.
    EXPECT_EQ(hs.Feed(data, 2, &used, out), PROXY_FAIL);
    EXPECT_EQ(hs.GetLastError(), PROXY_ERR_FAILED);
    EXPECT_EQ(hs.GetOperation(), PROXY_OP_CONNECT);  // kept for the failure report
    // Reset ends the failed operation, and the same bytes then give idle again instead of a
    // failure.
    hs.Reset();
    EXPECT_EQ(hs.GetOperation(), PROXY_OP_NONE);
    EXPECT_EQ(hs.Feed(data, 2, &used, out), PROXY_IDLE);
}
