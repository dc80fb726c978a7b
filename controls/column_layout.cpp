// Column layouts: parsing and lookup.
#include "column_layout.h"

#include "yat_util.h"

#include <cstdlib>
#include <string>

#ifdef _WIN32
#include "mfc/winsys.h"
#endif

namespace {

// The fields of a copy of text, split at every '|'.
std::vector<const char*> Split(const char* text, std::string& copy)
{
    std::vector<const char*> fields;
    if (!text) {
        return fields;
    }
    // The returned pointers lead into copy, so the caller must keep it alive and unchanged while
    // it uses the fields.
    copy.assign(text);
    // At most 1024 fields are taken, which makes 341 whole triples; what comes after them is not
    // seen.
    std::vector<char*> tokens(CColumnLayout::kMaxFields);
    int count = SplitTokens(copy.data(), tokens.data(), CColumnLayout::kMaxFields, nullptr);
    fields.assign(tokens.begin(), tokens.begin() + count);
    return fields;
}

#ifndef _WIN32
int FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
#endif

}  // namespace

std::vector<CColumnLayout::Column> CColumnLayout::Parse(const char* text)
{
    std::string copy;
    std::vector<const char*> fields = Split(text, copy);
    std::vector<Column> columns;
    // Written as i + 2 < size, the test holds for an empty list too, where size - 2 would wrap
    // around.
    for (size_t i = 0; i + 2 < fields.size(); i += 3) {
        Column c;
        c.caption = fields[i];
        c.width = std::atoi(fields[i + 1]);
        c.format = std::atoi(fields[i + 2]);
        columns.push_back(c);
    }
    return columns;
}

int CColumnLayout::Find(const char* text, const char* caption)
{
    if (!caption) {
        return -1;
    }
    std::string copy;
    std::vector<const char*> fields = Split(text, copy);
    for (size_t i = 0; i + 2 < fields.size(); i += 3) {
        if (CaptionEquals(fields[i], caption)) {
            // Captions sit at fields 0, 3, 6 and so on, so field 3 is column 1, the same index
            // that Parse gives it.
            return static_cast<int>(i / 3);
        }
    }
    return -1;
}

bool CColumnLayout::CaptionEquals(const char* a, const char* b)
{
#ifdef _WIN32
    // A failed comparison returns 0, which is not CSTR_EQUAL, and so counts as different.
    return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
#else
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *q) {
        // The test of p[1] keeps a lead byte just before the terminator from being taken as a
        // pair, which would carry p past the end.
        if (*p >= 0x81 && *p <= 0xFE && p[1]) {
            // A double-byte character: both bytes as they are.
            if (p[0] != q[0] || p[1] != q[1]) {
                return false;
            }
            p += 2;
            q += 2;
            continue;
        }
        if (FoldAscii(*p) != FoldAscii(*q)) {
            return false;
        }
        ++p;
        ++q;
    }
    // At least one text has ended here, and they are equal only if both have: "name" against
    // "names" compares 0 with 's' and gives false.
    return *p == *q;
#endif
}
