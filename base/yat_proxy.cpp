/*
 * Works out the client's half of a proxy handshake on byte buffers alone: it makes the requests,
 * collects the replies and tells the owner what to do next. Start checks and stores the target,
 * BuildFirstRequest moves step 0 to 1, and from then on Feed drives the exchange through
 * OnReplyComplete or FeedHttp until it ends or fails. The step says which reply is due and
 * m_expected how long a SOCKS reply is; the operation stays set while an exchange is under way.
 * Settings made by Configure outlive an exchange, since EndExchange and Reset clear its state
 * alone.
 */
#include "yat_proxy.h"

#include "yat_base64.h"

#include <cstring>

namespace {
// Overwrites the characters before letting go of them, so that a password does not linger in freed
// memory. The volatile pointer keeps the compiler from dropping writes whose result nobody reads.
void Wipe(CString& s)
{
    int n = s.GetLength();
    if (n) {
        char* p = s.GetBuffer(n);
        volatile char* v = p;
        for (int i = 0; i < n; ++i) {
            v[i] = 0;
        }
        s.ReleaseBuffer(0);
    }
    s.Empty();
}

// The name goes unchanged into the CONNECT line, where a blank, CR or LF would split the line, and
// into SOCKS5 behind a single length byte, hence the limit of 255. An empty name passes here;
// Start decides whether an address can stand in for it.
bool HostNameAcceptable(const char* host)
{
    size_t n = strlen(host);
    if (n > static_cast<size_t>(PROXY_MAX_HOST)) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(host[i]);
        if (c <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

void AppendByte(CByteBuffer& out, uint8_t b)
{
    out.Append(&b, 1);
}

// High byte first: port 8080 is 0x1F90 and goes out as 1F 90. Start has limited the port to
// 0..65535, so the casts lose nothing.
void AppendPort(CByteBuffer& out, int port)
{
    uint8_t p[2] = {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)};
    out.Append(p, 2);
}

void AppendAddress(CByteBuffer& out, uint32_t address)
{
    uint8_t a[4] = {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                    static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    out.Append(a, 4);
}
}  // namespace

CProxyHandshake::CProxyHandshake()
{
    memset(m_reply, 0, sizeof m_reply);
    memset(m_bound, 0, sizeof m_bound);
}

CProxyHandshake::~CProxyHandshake()
{
    Wipe(m_password);
}

void CProxyHandshake::Configure(int type)
{
    m_type = type;
}

// Leaves a user name and password from an earlier call in place, but with the flag off no request
// uses them.
void CProxyHandshake::Configure(int type, const char* proxyHost, int proxyPort)
{
    m_type = type;
    m_proxyHost = proxyHost ? proxyHost : "";
    m_proxyPort = proxyPort;
    m_useCredentials = false;
}

void CProxyHandshake::Configure(int type, const char* proxyHost, int proxyPort, const char* user, const char* password)
{
    Configure(type, proxyHost, proxyPort);
    Wipe(m_password);
    m_user = user ? user : "";
    m_password = password ? password : "";
    m_useCredentials = true;
}

void CProxyHandshake::ClearReply(int expected)
{
    m_expected = expected;
    m_received = 0;
    m_http.Empty();
    m_statusLineOk = false;
}

void CProxyHandshake::EndExchange()
{
    ClearReply(0);
    m_step = 0;
    m_operation = PROXY_OP_NONE;
}

void CProxyHandshake::Reset()
{
    EndExchange();
    m_boundLength = 0;
    m_boundPort = 0;
}

// Going back to step 0 makes Wanted give 0, and a further Feed fails again instead of parsing on.
int CProxyHandshake::Fail(int error)
{
    // The operation stays readable for the failure report; the owner closes,
    // which resets the exchange.
    m_lastError = error;
    m_step = 0;
    ClearReply(0);
    return PROXY_FAIL;
}

// Clears the previous exchange first, so a refused target leaves the object idle. On success the
// step is still 0: nothing can be fed until BuildFirstRequest has run.
int CProxyHandshake::Start(const char* host, uint32_t address, int port, int operation)
{
    m_lastError = PROXY_ERR_NONE;
    Reset();
    if (!host) {
        host = "";
    }
    if (m_type < PROXY_SOCKS4 || m_type > PROXY_HTTP ||
        (operation != PROXY_OP_CONNECT && operation != PROXY_OP_LISTEN) || port < 0 || port > 65535 ||
        !HostNameAcceptable(host) || (!*host && address == 0)) {
        m_lastError = PROXY_ERR_START;
        return 0;
    }
    m_targetHost = host;
    m_targetAddress = address;
    m_targetPort = port;
    m_operation = operation;
    return 1;
}

int CProxyHandshake::Wanted() const
{
    if (m_operation == PROXY_OP_NONE || m_step == 0) {
        return 0;
    }
    if (m_type == PROXY_HTTP) {
        return 1;  // one byte at a time: nothing behind the answer is taken
    }
    return m_expected - m_received;
}

// A builder may set a reason of its own, such as PROXY_ERR_SOCKS4_RESOLVE; PROXY_ERR_FAILED fills
// in when it sets none. ClearReply says how long the first answer is: 8 bytes for SOCKS4, 2 for
// the SOCKS5 method choice, and 0 for HTTP, which has no fixed length.
int CProxyHandshake::BuildFirstRequest(CByteBuffer& out)
{
    out.Reset();
    m_lastError = PROXY_ERR_NONE;
    if (m_operation == PROXY_OP_NONE || m_step != 0) {
        m_lastError = PROXY_ERR_FAILED;
        return 0;
    }
    int ok = 0;
    switch (m_type) {
    case PROXY_SOCKS4:
    case PROXY_SOCKS4A:
        ok = BuildSocks4(out);
        ClearReply(8);
        break;
    case PROXY_SOCKS5:
        AppendByte(out, 5);
        if (m_useCredentials) {
            const uint8_t offer[3] = {2, 2, 0};  // user name and password first, then none
            out.Append(offer, 3);
        } else {
            const uint8_t offer[2] = {1, 0};
            out.Append(offer, 2);
        }
        ok = 1;
        ClearReply(2);
        break;
    case PROXY_HTTP:
        ok = BuildHttp(out);
        ClearReply(0);
        break;
    default:
        break;
    }
    if (!ok) {
        if (m_lastError == PROXY_ERR_NONE) {
            m_lastError = PROXY_ERR_FAILED;
        }
        out.Reset();
        return 0;
    }
    m_step = 1;
    return 1;
}

int CProxyHandshake::BuildSocks4(CByteBuffer& out)
{
    const bool byName = m_targetAddress == 0;
    if (byName && m_type == PROXY_SOCKS4) {
        m_lastError = PROXY_ERR_SOCKS4_RESOLVE;
        return 0;
    }
    AppendByte(out, 4);
    AppendByte(out, m_operation == PROXY_OP_LISTEN ? 2 : 1);
    AppendPort(out, m_targetPort);
    AppendAddress(out, byName ? 1u : m_targetAddress);
    AppendByte(out, 0);  // empty user id
    if (byName) {
        out.Append(m_targetHost.GetString(), static_cast<unsigned>(m_targetHost.GetLength()) + 1);
    }
    return 1;
}

// A known address wins over the name. A name goes out behind its length and without terminator:
// "abc" becomes 3, 3, 'a', 'b', 'c', where the first 3 is the address type.
int CProxyHandshake::BuildSocks5Connect(CByteBuffer& out)
{
    out.Reset();
    const uint8_t head[3] = {5, static_cast<uint8_t>(m_operation == PROXY_OP_LISTEN ? 2 : 1), 0};
    out.Append(head, 3);
    if (m_targetAddress) {
        AppendByte(out, 1);
        AppendAddress(out, m_targetAddress);
    } else {
        int n = m_targetHost.GetLength();
        if (n < 1 || n > PROXY_MAX_HOST) {
            return 0;
        }
        AppendByte(out, 3);
        AppendByte(out, static_cast<uint8_t>(n));
        out.Append(m_targetHost.GetString(), static_cast<unsigned>(n));
    }
    AppendPort(out, m_targetPort);
    return 1;
}

int CProxyHandshake::BuildSocks5Auth(CByteBuffer& out)
{
    out.Reset();
    int u = m_user.GetLength();
    int p = m_password.GetLength();
    if (u > PROXY_MAX_CREDENTIAL || p > PROXY_MAX_CREDENTIAL) {
        return 0;
    }
    AppendByte(out, 1);
    AppendByte(out, static_cast<uint8_t>(u));
    if (u) {
        out.Append(m_user.GetString(), static_cast<unsigned>(u));
    }
    AppendByte(out, static_cast<uint8_t>(p));
    if (p) {
        out.Append(m_password.GetString(), static_cast<unsigned>(p));
    }
    return 1;
}

int CProxyHandshake::BuildHttp(CByteBuffer& out)
{
    // Here the name wins over the address, unlike in the SOCKS requests. Without a name,
    // 0x0A000005 is written as 10.0.0.5.
    CString host = m_targetHost;
    if (host.IsEmpty()) {
        host.Format("%u.%u.%u.%u", (m_targetAddress >> 24) & 0xFF, (m_targetAddress >> 16) & 0xFF,
                    (m_targetAddress >> 8) & 0xFF, m_targetAddress & 0xFF);
    }
    CString request;
    request.Format("CONNECT %s:%d HTTP/1.1\r\nHost: %s:%d\r\n", host.GetString(), m_targetPort, host.GetString(),
                   m_targetPort);
    if (m_useCredentials) {
        if (m_user.GetLength() > PROXY_MAX_CREDENTIAL || m_password.GetLength() > PROXY_MAX_CREDENTIAL) {
            m_lastError = PROXY_ERR_FAILED;  // the token cannot be made
            return 0;
        }
        CString credentials = m_user + ":" + m_password;
        CString token;
        CBase64Codec().Encode(reinterpret_cast<const uint8_t*>(credentials.GetString()),
                              static_cast<unsigned>(credentials.GetLength()), token, false);
        Wipe(credentials);
        request += "Authorization: Basic ";
        request += token;
        request += "\r\nProxy-Authorization: Basic ";
        request += token;
        request += "\r\n";
        Wipe(token);
    }
    request += "\r\n";
    out.Append(request.GetString(), static_cast<unsigned>(request.GetLength()));
    Wipe(request);
    return 1;
}

// Needs the first five bytes of the reply. The size is 4 head bytes, the address and 2 port bytes:
// 10 for IPv4, while a name adds its length byte, so 11 characters give 7 + 11 = 18. The largest,
// 7 + 255 = 262, fits the 263 bytes of m_reply.
int CProxyHandshake::Socks5ReplyLength() const
{
    switch (m_reply[3]) {
    case 1:
        return 10;  // IPv4
    case 3:
        return 7 + m_reply[4];  // length byte and name
    case 4:
        return 22;  // IPv6
    default:
        return -1;
    }
}

void CProxyHandshake::TakeBound(const uint8_t* addr, int addrLength, const uint8_t* port)
{
    if (addrLength < 0) {
        addrLength = 0;
    }
    if (addrLength > PROXY_MAX_HOST) {
        addrLength = PROXY_MAX_HOST;
    }
    memcpy(m_bound, addr, static_cast<size_t>(addrLength));
    m_boundLength = addrLength;
    m_boundPort = (port[0] << 8) | port[1];
}

// Gathers input until the current reply is complete, then hands it to the parser. A result other
// than PROXY_WAIT ends the call at once, perhaps with input left over, so the caller has to look
// at *consumed and feed the rest again.
int CProxyHandshake::Feed(const uint8_t* data, int length, int* consumed, CByteBuffer& out)
{
    int dummy = 0;
    if (!consumed) {
        consumed = &dummy;
    }
    *consumed = 0;
    out.Reset();
    if (m_operation == PROXY_OP_NONE) {
        return PROXY_IDLE;
    }
    if (m_step == 0) {
        return Fail(PROXY_ERR_FAILED);
    }
    if (!data || length < 0) {
        return PROXY_WAIT;
    }
    while (*consumed < length) {
        if (m_type == PROXY_HTTP) {
            int r = FeedHttp(data[(*consumed)++]);
            if (r != PROXY_WAIT) {
                return r;
            }
            continue;
        }
        int take = m_expected - m_received;
        if (take > length - *consumed) {
            take = length - *consumed;
        }
        if (take <= 0) {
            return Fail(PROXY_ERR_FAILED);
        }
        memcpy(m_reply + m_received, data + *consumed, static_cast<size_t>(take));
        m_received += take;
        *consumed += take;
        if (m_received < m_expected) {
            continue;
        }
        int r = OnReplyComplete(out);
        if (r != PROXY_WAIT) {
            return r;
        }
    }
    return PROXY_WAIT;
}

int CProxyHandshake::OnReplyComplete(CByteBuffer& out)
{
    const uint8_t* r = m_reply;
    if (m_type == PROXY_SOCKS4 || m_type == PROXY_SOCKS4A) {
        if (r[0] != 0 || r[1] != 90) {
            return Fail(PROXY_ERR_FAILED);
        }
        // BIND is answered twice. This first reply holds the port in bytes 2 and 3 and the address
        // in bytes 4 to 7; the second has the same 8 byte form.
        if (m_step == 1 && m_operation == PROXY_OP_LISTEN) {
            TakeBound(r + 4, 4, r + 2);
            m_step = 2;
            ClearReply(8);
            return PROXY_BOUND;
        }
        // The step has to be read before EndExchange sets it to 0; step 2 means this was the
        // second BIND reply.
        bool bind = m_step == 2;
        EndExchange();
        return bind ? PROXY_ACCEPTED : PROXY_READY;
    }
    switch (m_step) {
    case 1:  // method reply
        if (r[0] != 5 || r[1] == 0xFF) {
            return Fail(PROXY_ERR_SOCKS5_METHOD);
        }
        // Method 0 needs no login, so step 2 is left out. The next reply is first read to 5 bytes,
        // just enough to see the address type and, for a name, its length.
        if (r[1] == 0) {
            if (!BuildSocks5Connect(out)) {
                return Fail(PROXY_ERR_FAILED);
            }
            m_step = 3;
            ClearReply(5);
            return PROXY_SEND;
        }
        if (r[1] != 2) {
            return Fail(PROXY_ERR_SOCKS5_OTHER);
        }
        if (!m_useCredentials) {
            return Fail(PROXY_ERR_SOCKS5_NO_AUTH);
        }
        if (!BuildSocks5Auth(out)) {
            return Fail(PROXY_ERR_SOCKS5_AUTH);
        }
        m_step = 2;
        ClearReply(2);
        return PROXY_SEND;
    case 2:  // user name and password answer
        if (r[1] != 0) {
            return Fail(PROXY_ERR_SOCKS5_AUTH);
        }
        if (!BuildSocks5Connect(out)) {
            return Fail(PROXY_ERR_FAILED);
        }
        m_step = 3;
        ClearReply(5);
        return PROXY_SEND;
    case 3:
    case 4: {
        if (r[0] != 5 || r[1] != 0) {
            return Fail(PROXY_ERR_FAILED);
        }
        // A reply comes through here twice: first with 5 bytes, when its true length is found and
        // PROXY_WAIT sends Feed round for the rest, then complete.
        int full = Socks5ReplyLength();
        if (full < 0) {
            return Fail(PROXY_ERR_FAILED);
        }
        if (m_received < full) {
            m_expected = full;  // read the reply at its true length
            return PROXY_WAIT;
        }
        if (m_step == 3 && m_operation == PROXY_OP_LISTEN) {
            // A name starts behind its length byte at r + 5, a numeric address at r + 4. IPv4
            // gives 10 - 6 = 4 address bytes, IPv6 22 - 6 = 16. The port is the last two bytes in
            // each form.
            int addrLength = r[3] == 3 ? r[4] : full - 6;
            TakeBound(r[3] == 3 ? r + 5 : r + 4, addrLength, r + full - 2);
            m_step = 4;
            ClearReply(5);
            return PROXY_BOUND;
        }
        bool bind = m_step == 4;
        EndExchange();
        return bind ? PROXY_ACCEPTED : PROXY_READY;
    }
    default:
        return Fail(PROXY_ERR_FAILED);
    }
}

// Adds one byte and tests what has arrived so far. The first five bytes must match "HTTP/", so a
// wrong protocol fails early; the status line is judged when its CR LF arrives, and the empty line
// behind the headers ends the exchange.
int CProxyHandshake::FeedHttp(uint8_t c)
{
    if (m_http.GetLength() >= PROXY_MAX_HTTP_ANSWER) {
        return Fail(PROXY_ERR_FAILED);
    }
    m_http += static_cast<char>(c);
    const int n = m_http.GetLength();
    const char* text = m_http.GetString();
    if (n <= 5) {
        if (memcmp(text, "HTTP/", static_cast<size_t>(n)) != 0) {
            return Fail(PROXY_ERR_FAILED);
        }
        return PROXY_WAIT;
    }
    if (!m_statusLineOk) {
        if (n < 2 || text[n - 2] != '\r' || text[n - 1] != '\n') {
            return PROXY_WAIT;
        }
        int lineEnd = n - 2;
        const char* blank = static_cast<const char*>(memchr(text, ' ', static_cast<size_t>(lineEnd)));
        // The first digit behind the first blank decides: "HTTP/1.1 200 OK" passes, a 407 fails
        // without waiting for the headers.
        if (!blank || blank + 1 >= text + lineEnd || blank[1] != '2') {
            return Fail(PROXY_ERR_FAILED);
        }
        m_statusLineOk = true;
        return PROXY_WAIT;
    }
    if (n >= 4 && memcmp(text + n - 4, "\r\n\r\n", 4) == 0) {
        EndExchange();
        return PROXY_READY;
    }
    return PROXY_WAIT;
}
