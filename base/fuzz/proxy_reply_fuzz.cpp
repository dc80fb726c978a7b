// The proxy reply parsers on arbitrary replies. The first byte picks the
// proxy type, the credentials, the operation and the target form; each
// following byte gives the size of the next read, then the read's bytes.
#include "yat_proxy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    CProxyHandshake hs;
    const int type = 1 + (mode & 3);
    if (mode & 4)
        hs.Configure(type, "proxy", 1080, (mode & 8) ? "user" : "", "password");
    else
        hs.Configure(type, "proxy", 1080);
    const int op = (mode & 16) ? PROXY_OP_LISTEN : PROXY_OP_CONNECT;
    const uint32_t addr = (mode & 32) ? 0x7F000001u : 0;
    if (!hs.Start("target.example", addr, 31118, op))
        return 0;
    CByteBuffer out;
    if (!hs.BuildFirstRequest(out))
        return 0;
    size_t pos = 1;
    while (pos < size) {
        int want = 1 + data[pos++] % 64;
        int avail = static_cast<int>(size - pos);
        int n = want < avail ? want : avail;
        int used = -1;
        int r = hs.Feed(data + pos, n, &used, out);
        if (used < 0 || used > n)
            __builtin_trap();
        pos += static_cast<size_t>(used);
        if (r == PROXY_FAIL || r == PROXY_READY || r == PROXY_ACCEPTED || r == PROXY_IDLE)
            break;
        if (r == PROXY_WAIT && used != n)
            __builtin_trap();
        if (hs.Wanted() < 0 || hs.GetBoundAddressLength() > PROXY_MAX_HOST)
            __builtin_trap();
    }
    return 0;
}
