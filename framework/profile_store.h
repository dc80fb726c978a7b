// INI settings behind one small interface: the system's profile functions on
// Windows (SystemProfile), anything with the same answers in tests. The
// readers of the machine INI, the hall's INI and the key settings take one.
#pragma once

#include "yat_types.h"

class CProfileStore {
public:
    virtual ~CProfileStore() = default;
    // As GetPrivateProfileInt: the value's leading number, def when the key
    // is missing.
    virtual int GetInt(const char* section, const char* key, int def, const char* path) = 0;
    // As GetPrivateProfileString: at most size - 1 characters and a NUL;
    // def when the key is missing; returns the number copied.
    virtual int GetString(const char* section, const char* key, const char* def, char* out, int size,
                          const char* path) = 0;
    virtual BOOL WriteString(const char* section, const char* key, const char* value, const char* path) = 0;
};

#ifdef _WIN32
// The system's profile functions.
CProfileStore& SystemProfile();
#endif
