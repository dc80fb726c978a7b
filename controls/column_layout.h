// A column layout: one text that defines a list's columns as fields separated
// by '|', taken in threes (caption, width, alignment), for example
// "name|100|0|level|50|1|". An incomplete last triple is ignored; width and
// alignment read as atoi does. Captions are found ignoring letter case with
// the system's code-page-aware comparison. Portable.
#pragma once

#include "mfc/cstring.h"

#include <vector>

class CColumnLayout {
public:
    static constexpr int kMaxFields = 1024;

    struct Column {
        CString caption;
        int width = 0;
        int format = 0;  // 0 left, 1 right, 2 centred
    };

    // The columns of text (null: none).
    static std::vector<Column> Parse(const char* text);
    // The index of the first column of text whose caption equals caption,
    // ignoring case; -1 when none.
    static int Find(const char* text, const char* caption);
    // Case-insensitive equality of two texts in the ANSI code page: on
    // Windows the system's comparison; elsewhere Latin letters fold and a
    // GBK character (lead byte 0x81..0xFE) is compared whole.
    static bool CaptionEquals(const char* a, const char* b);
};
