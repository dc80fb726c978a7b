// What the dialogs' host and Wine tests share.
#pragma once

#include <string>

// piece n times over.
inline std::string Repeat(const char* piece, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += piece;
    }
    return s;
}
