/*
 * Helpers for small integer math, C strings, paths, hex text, bounded number parsing, OS flags,
 * random ids and token splitting. The text and number helpers are the same on every platform,
 * while path lookup, module directory, OS flags and random bytes have one body for Windows and one
 * for other hosts. On Windows, GetModuleDir cuts its path with SplitPath, and GetOSFlags gathers
 * facts that OsFlagsFromFacts turns into bits. MakeRandomHexId chains GetRandomBytes and
 * BytesToHex. Results go to caller-owned buffers, mostly without a size argument, so the caller
 * must provide enough room.
 */
#include "yat_util.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <strings.h>

#ifdef _WIN32
#include <rpc.h>
#else
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <random>
#include <string>
#endif

// Counts the halvings until n drops below 2: 10 goes 5, 2, 1 and gives 3. Zero and negative n give
// 0.
int FloorLog2(int n)
{
    int r = 0;
    while (n >= 2) {
        n >>= 1;
        ++r;
    }
    return r;
}

// Exponents of 0 or less give 1. From 32 up the result is 0, because shifting a 32-bit value that
// far is undefined. The shift is unsigned so that n = 31 can reach the top bit, which reads as a
// negative int.
int PowerOfTwo(int n)
{
    if (n <= 0) {
        return 1;
    }
    if (n >= 32) {
        return 0;
    }
    return static_cast<int>(1u << n);
}

// A len of -1 copies the whole string with its terminator; other negative values copy nothing.
// Otherwise exactly len bytes of dst are written: a shorter src is padded with zeros, while one of
// len or more characters leaves dst unterminated, so the caller must end it.
void CopyString(char* dst, const char* src, int len)
{
    if (!dst || !src) {
        return;
    }
    if (len == -1) {
        strcpy(dst, src);
        return;
    }
    if (len < 0) {
        return;
    }
    strncpy(dst, src, static_cast<size_t>(len));
}

// Splits like the C run time's path splitter: drive "X:", directory up to the
// last separator, name up to the last dot, extension from it. Each part is
// clipped to its limit, so out never receives more than SPLIT_PATH_OUT_MAX.
void SplitPath(const char* path, int parts, char* out)
{
    if (!out) {
        return;
    }
    out[0] = '\0';
    if (!path) {
        return;
    }
    size_t len = strnlen(path, 259);

    const char* p = path;
    const char* end = path + len;
    const char* drive = p;
    size_t driveLen = 0;
    // With all parts requested, "C:\a\b.c.txt" yields "C:", "\a\", "b.c" and ".txt".
    if (len >= 2 && p[1] == ':') {
        driveLen = 2;
        p += 2;
    }
    const char* lastSep = nullptr;
    for (const char* q = p; q < end; ++q) {
        unsigned char c = static_cast<unsigned char>(*q);
        if (c >= 0x81 && q + 1 < end) {  // GBK lead byte: skip the trail byte
            ++q;
            continue;
        }
        if (c == '\\' || c == '/') {
            lastSep = q;
        }
    }
    const char* dir = p;
    size_t dirLen = lastSep ? static_cast<size_t>(lastSep + 1 - p) : 0;
    const char* name = dir + dirLen;
    const char* dot = nullptr;
    // No lead byte check is needed here: a GBK trail byte starts at 0x40, so it can equal a
    // backslash (0x5C) but not a dot (0x2E).
    for (const char* q = name; q < end; ++q) {
        if (*q == '.') {
            dot = q;
        }
    }
    size_t nameLen = static_cast<size_t>((dot ? dot : end) - name);
    const char* ext = dot ? dot : end;
    size_t extLen = static_cast<size_t>(end - ext);

    // Appends at the current end of out, so the calls below must stay in path order for the parts
    // to join up again.
    auto add = [&out](const char* s, size_t n, size_t limit) {
        if (n > limit) {
            n = limit;
        }
        size_t at = strlen(out);
        memcpy(out + at, s, n);
        out[at + n] = '\0';
    };
    if (parts & SPLIT_DRIVE) {
        add(drive, driveLen, 2);
    }
    if (parts & SPLIT_DIR) {
        add(dir, dirLen, 255);
    }
    if (parts & SPLIT_NAME) {
        add(name, nameLen, 255);
    }
    if (parts & SPLIT_EXT) {
        add(ext, extLen, 255);
    }
}

// Appends two lowercase digits per byte, high half first, so 0x3F adds "3f". What text already
// holds is kept.
void BytesToHex(const uint8_t* data, int len, CString& text)
{
    static const char digits[] = "0123456789abcdef";
    if (!data || len <= 0) {
        return;
    }
    std::string hex;
    hex.reserve(static_cast<size_t>(len) * 2);
    for (int i = 0; i < len; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0xF];
    }
    text += hex.c_str();
}

namespace {
int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

// Succeeds only when text has exactly 2 * len hex digits. The length scan stops one character past
// that, enough to notice longer text. Decoding goes through a temporary buffer, so out is
// unchanged when a bad digit turns up halfway.
int HexToBytes(const char* text, uint8_t* out, int len)
{
    if (!text || !out || len <= 0 || strnlen(text, static_cast<size_t>(len) * 2 + 1) != static_cast<size_t>(len) * 2) {
        return 0;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) {
        const int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return 0;
        }
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(hi << 4 | lo);
    }
    memcpy(out, bytes.data(), bytes.size());
    return 1;
}

bool ParseBoundedInt(const char* text, long lo, long hi, int& out)
{
    if (!text || !*text) {
        return false;
    }
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long v = strtol(text, &end, 10);
    // A nonzero *end means trailing characters, so "12x" is refused. out is written only after
    // every check passes.
    if (errno || !end || *end || v < lo || v > hi) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

unsigned OsFlagsFromFacts(const OsVersionFacts& f)
{
    unsigned flags = 0;
    switch (f.platformId) {
    case OS_PLATFORM_WIN32S:
        flags |= OS_WIN32S;
        break;
    case OS_PLATFORM_WIN9X:
        if (f.major < 4 || (f.major == 4 && f.minor == 0)) {
            flags |= OS_WIN95;
        } else if (f.minor == 10) {
            flags |= OS_WIN98;
        } else if (f.minor == 90) {
            flags |= OS_WINME;
        }
        break;
    case OS_PLATFORM_NT:
        if (f.major <= 4) {
            flags |= OS_NT4;
        } else if (f.major == 5 && f.minor == 0) {
            flags |= OS_WIN2000;
        } else if (f.major == 5 && f.minor == 1) {
            flags |= OS_WINXP;
        } else if (f.major == 6 && f.minor == 0) {
            flags |= OS_VISTA;
        } else if (f.major == 6 && f.minor == 1) {
            flags |= OS_WIN7;
        } else if (f.major > 6) {
            flags |= OS_NT_ABOVE_6;
        }
        // The product type comes from the extended version data when there is any; the registry
        // text is only the fallback.
        if (f.extended) {
            if (f.productType == 1) {
                flags |= OS_WORKSTATION;
            } else if (f.productType == 3) {
                flags |= OS_SERVER;
            } else if (f.productType == 2) {
                flags |= OS_DOMAIN_CONTROLLER;
            }
        } else if (f.registryProductType) {
            if (strcasecmp(f.registryProductType, "WINNT") == 0) {
                flags |= OS_NT_WORKSTATION_INFO;
            } else if (strcasecmp(f.registryProductType, "SERVERNT") == 0) {
                flags |= OS_SERVER;
            }
        }
        break;
    default:
        break;
    }
    return flags;
}

#ifdef _WIN32

// The path may hold wildcards; only the first match is examined, and its kind must agree with
// wantDirectory.
int PathExists(const char* path, int wantDirectory)
{
    if (!path)
        return 0;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(path, &data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(h);
    bool isDir = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return wantDirectory ? (isDir ? 1 : 0) : (isDir ? 0 : 1);
}

int GetModuleDir(char* out)
{
    char file[MAX_PATH] = {0};
    // The size passed leaves the last zero byte of the buffer untouched, so the path is terminated
    // even when cut.
    GetModuleFileNameA(nullptr, file, MAX_PATH - 1);
    char drive[SPLIT_PATH_OUT_MAX];
    SplitPath(file, SPLIT_DRIVE | SPLIT_DIR, drive);
    strcpy(out, drive);
    return 1;
}

int GetOSFlags(unsigned* flags)
{
    *flags = 0;
    OSVERSIONINFOEXA ex;
    memset(&ex, 0, sizeof ex);
    ex.dwOSVersionInfoSize = sizeof ex;
    OsVersionFacts facts = {};
    char product[80] = {0};
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
        facts.extended = true;
        facts.productType = ex.wProductType;
    } else {
        // The larger structure was refused, so ask again with the basic size, which carries no
        // product type; that is then read from the registry.
        memset(&ex, 0, sizeof ex);
        ex.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)))
            return 0;
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", 0, KEY_QUERY_VALUE,
                          &key) == ERROR_SUCCESS) {
            DWORD size = sizeof product;
            if (RegQueryValueExA(key, "ProductType", nullptr, nullptr, reinterpret_cast<BYTE*>(product), &size) !=
                ERROR_SUCCESS)
                product[0] = '\0';
            // Registry strings may be stored without a terminator.
            product[sizeof product - 1] = '\0';
            RegCloseKey(key);
        }
        facts.registryProductType = product;
    }
    facts.platformId = ex.dwPlatformId;
    facts.major = ex.dwMajorVersion;
    facts.minor = ex.dwMinorVersion;
    *flags = OsFlagsFromFacts(facts);
    return 1;
}

int GetRandomBytes(uint8_t* buf, unsigned n)
{
    unsigned done = 0;
    while (done < n) {
        UUID uuid;
        RPC_STATUS status = UuidCreate(&uuid);
        if (status == RPC_S_UUID_NO_ADDRESS)
            return 0;
        // A UUID supplies 16 bytes, so n = 20 takes 16 and then 4. A return of 0 can leave buf
        // partly filled.
        unsigned take = n - done < sizeof uuid ? n - done : static_cast<unsigned>(sizeof uuid);
        memcpy(buf + done, &uuid, take);
        done += take;
    }
    return 1;
}

#else

// Host stand-ins: a POSIX directory walk with shell wildcards in the last part.
int PathExists(const char* path, int wantDirectory)
{
    if (!path || !*path) {
        return 0;
    }
    size_t len = strlen(path);
    // A trailing separator leaves no last part to match.
    if (path[len - 1] == '\\' || path[len - 1] == '/') {
        return 0;
    }
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') {
            c = '/';
        }
    }
    size_t slash = p.rfind('/');
    // For "data\*.txt" the directory is "data" and the pattern "*.txt". A slash at position 0 is
    // kept, so that the root itself is opened.
    std::string dir = slash == std::string::npos ? "." : p.substr(0, slash == 0 ? 1 : slash);
    std::string pattern = slash == std::string::npos ? p : p.substr(slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) {
        return 0;
    }
    int result = 0;
    while (dirent* e = readdir(d)) {
        if (fnmatch(pattern.c_str(), e->d_name, 0) != 0) {
            continue;
        }
        std::string full = dir + "/" + e->d_name;
        struct stat st;
        // An entry that can't be examined, such as a dangling link, is passed over; the first one
        // that can decides the result.
        if (stat(full.c_str(), &st) != 0) {
            continue;
        }
        bool isDir = S_ISDIR(st.st_mode);
        result = wantDirectory ? (isDir ? 1 : 0) : (isDir ? 0 : 1);
        break;
    }
    closedir(d);
    return result;
}

int GetModuleDir(char* out)
{
    char file[4096] = {0};
    ssize_t n = readlink("/proc/self/exe", file, sizeof file - 1);
    if (n <= 0) {
        strcpy(out, "./");
        return 1;
    }
    // readlink doesn't terminate what it writes; the read above left room for this byte.
    file[n] = '\0';
    char* slash = strrchr(file, '/');
    if (slash) {
        slash[1] = '\0';
    }
    strcpy(out, file);
    return 1;
}

int GetOSFlags(unsigned* flags)
{
    *flags = 0;
    return 0;
}

int GetRandomBytes(uint8_t* buf, unsigned n)
{
    // One device per thread, so concurrent callers share no generator and need no lock.
    static thread_local std::random_device device;
    for (unsigned i = 0; i < n; ++i) {
        buf[i] = static_cast<uint8_t>(device());
    }
    return 1;
}

#endif

// Fills id only if it is empty, so an existing id is kept and 0 returned. The buffer needs 31
// bytes and must start with a zero byte.
int MakeRandomHexId(char* id)
{
    if (!id || id[0] != '\0') {
        return 0;
    }
    uint8_t bytes[32] = {0};  // a failed generation leaves zeros, never garbage
    GetRandomBytes(bytes, sizeof bytes);
    CString hex;
    BytesToHex(bytes, sizeof bytes, hex);
    // The 32 bytes give 64 digits, of which the first 30 are used.
    memcpy(id, hex.GetString(), 30);
    id[30] = '\0';
    return 1;
}

// Cuts text in place at each '|'; the tokens point into it, so it must be writable and outlive
// them. "a|b|c" with max 2 gives "a" and "b" with rest at "c". Empty fields count as tokens, and
// rest is null when the text ran out first.
int SplitTokens(char* text, char* tokens[], int max, char** rest)
{
    if (!text) {
        return 0;
    }
    // At least one token is stored, so tokens needs a slot even when max is 0.
    if (max < 1) {
        max = 1;
    }
    int count = 0;
    char* p = text;
    for (;;) {
        tokens[count++] = p;
        char* bar = strchr(p, '|');
        if (!bar) {
            if (rest) {
                *rest = nullptr;
            }
            return count;
        }
        *bar = '\0';
        if (count >= max) {
            if (rest) {
                *rest = bar + 1;
            }
            return max;
        }
        p = bar + 1;
    }
}
