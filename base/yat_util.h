// Small shared helpers: integers, strings and paths, hex text, random ids,
// the Windows version flags and the '|' tokenizer.
#pragma once

#include "yat_types.h"
#include "mfc/cstring.h"

int FloorLog2(int n);
int PowerOfTwo(int n);

// len -1: whole string with terminator; len >= 0: exactly len characters,
// zero-filled, no terminator when src is longer. Other negatives copy nothing.
void CopyString(char* dst, const char* src, int len);

enum {
    SPLIT_DRIVE = 1,
    SPLIT_DIR = 2,
    SPLIT_NAME = 4,
    SPLIT_EXT = 8,
};
// Size of an out buffer that holds any SplitPath result.
constexpr int SPLIT_PATH_OUT_MAX = 2 + 255 * 3 + 1;
void SplitPath(const char* path, int parts, char* out);

int PathExists(const char* path, int wantDirectory);
int GetModuleDir(char* out);
void BytesToHex(const uint8_t* data, int len, CString& text);
// Exactly 2 * len hex digits (either case) -> len bytes; 0 and out unchanged
// otherwise.
int HexToBytes(const char* text, uint8_t* out, int len);
// A whole decimal number within lo..hi (both within int); false and out
// unchanged otherwise.
bool ParseBoundedInt(const char* text, long lo, long hi, int& out);

enum : unsigned {
    OS_WIN32S = 0x1,
    OS_WIN95 = 0x2,
    OS_WIN98 = 0x4,
    OS_WINME = 0x8,
    OS_NT4 = 0x10,
    OS_WIN2000 = 0x20,
    OS_WINXP = 0x40,
    OS_VISTA = 0x80,
    OS_WIN7 = 0x100,
    OS_NT_WORKSTATION_INFO = 0x10000,
    OS_WORKSTATION = 0x20000,
    OS_SERVER = 0x40000,
    OS_DOMAIN_CONTROLLER = 0x80000,
    OS_NT_ABOVE_6 = 0x10000000,
};
int GetOSFlags(unsigned* flags);

// Version facts as the platform reports them; GetOSFlags maps them to bits.
struct OsVersionFacts {
    unsigned platformId;  // 0 Win32s, 1 Windows 9x, 2 NT
    unsigned major;
    unsigned minor;
    bool extended;                    // extended information with product type
    unsigned productType;             // 1 workstation, 2 domain controller, 3 server
    const char* registryProductType;  // ProductType value when not extended
};
enum { OS_PLATFORM_WIN32S = 0, OS_PLATFORM_WIN9X = 1, OS_PLATFORM_NT = 2 };
unsigned OsFlagsFromFacts(const OsVersionFacts& facts);

int GetRandomBytes(uint8_t* buf, unsigned n);
int MakeRandomHexId(char* id);

int SplitTokens(char* text, char* tokens[], int max, char** rest);
