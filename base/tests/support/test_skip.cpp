/*
 * Lowercases the CI variable byte by byte, through unsigned char because tolower is undefined for
 * other negative values.
 */
#include "test_skip.h"

#include <cctype>
#include <cstdlib>
#include <string>

bool RunningUnderCi()
{
    const char* value = getenv("CI");
    if (!value) {
        return false;
    }
    std::string v;
    for (const char* p = value; *p; ++p) {
        v += static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    }
    return v == "true" || v == "1";
}
