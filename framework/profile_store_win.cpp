/*
 * Passes INI reads and writes straight to the system's private-profile functions, against the file
 * named in each call, and keeps no state between calls.
 */
#include "profile_store.h"

#include "mfc/winsys.h"

namespace {

class CSystemProfile : public CProfileStore {
public:
    int GetInt(const char* section, const char* key, int def, const char* path) override
    {
        return static_cast<int>(::GetPrivateProfileIntA(section, key, def, path));
    }
    int GetString(const char* section, const char* key, const char* def, char* out, int size, const char* path) override
    {
        // Without room for even a terminator nothing is read; a negative size would become a huge
        // DWORD in the cast below.
        if (!out || size <= 0) {
            return 0;
        }
        return static_cast<int>(::GetPrivateProfileStringA(section, key, def, out, static_cast<DWORD>(size), path));
    }
    BOOL WriteString(const char* section, const char* key, const char* value, const char* path) override
    {
        return ::WritePrivateProfileStringA(section, key, value, path);
    }
};

}  // namespace

CProfileStore& SystemProfile()
{
    // Lives until the program ends, so a skin manager can keep the reference it is given.
    static CSystemProfile profile;
    return profile;
}
