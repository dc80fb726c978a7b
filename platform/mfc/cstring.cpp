/*
 * Keeps a byte string in one std::string, m_text, and offers the int-based calls of MFC's CString
 * over it. Positions and counts are in bytes, so a two-byte GBK character counts as two. Format
 * and AppendFormat both build their text through FormatV, while GetBuffer and ReleaseBuffer
 * bracket direct writes into m_text.
 */
#include "mfc/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

CString::CString(const char* text, int length)
{
    if (text && length > 0) {
        // The length is an upper limit and a NUL before it ends the text: "abc" with length 5
        // gives 3 bytes.
        m_text.assign(text, strnlen(text, static_cast<size_t>(length)));
    }
}

void CString::FormatV(const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up its va_list, so it runs on a copy and args stays fresh for the
    // second pass.
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_text.clear();
        return;
    }
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    // m_text is left alone until the new text is complete, so an argument may point into this
    // string's own text.
    m_text.swap(out);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

CString CString::Left(int count) const
{
    if (count <= 0) {
        return CString();
    }
    return CString(m_text.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const
{
    if (count <= 0) {
        return CString();
    }
    size_t n = std::min(static_cast<size_t>(count), m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0) {
        first = 0;
    }
    // substr throws when its start lies beyond the end, so such a start is answered here.
    if (static_cast<size_t>(first) >= m_text.size()) {
        return CString();
    }
    // A negative count means up to the end. A count that is too large is cut by substr: "hello"
    // with first 3 and count 9 gives "lo".
    if (count < 0) {
        return CString(m_text.substr(static_cast<size_t>(first)));
    }
    return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(char ch, int start) const
{
    if (start < 0) {
        start = 0;
    }
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    if (!sub) {
        return -1;
    }
    if (start < 0) {
        start = 0;
    }
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_text.size() && isspace(static_cast<unsigned char>(m_text[n]))) {
        ++n;
    }
    m_text.erase(0, n);
}

void CString::TrimRight()
{
    while (!m_text.empty() && isspace(static_cast<unsigned char>(m_text.back()))) {
        m_text.pop_back();
    }
}

// ASCII only: GBK trail bytes may fall in 'A'..'Z' and must not change.
void CString::MakeLower()
{
    for (size_t i = 0; i < m_text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        // A lead byte takes the next byte with it; a high byte at the very end has no partner and
        // stays as it is.
        if (c >= 0x81 && i + 1 < m_text.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            m_text[i] = static_cast<char>(c + 32);
        }
    }
}

void CString::MakeUpper()
{
    for (size_t i = 0; i < m_text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        if (c >= 0x81 && i + 1 < m_text.size()) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            m_text[i] = static_cast<char>(c - 32);
        }
    }
}

int CString::Compare(const char* other) const
{
    return strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(const char* other) const
{
    return strcasecmp(m_text.c_str(), other ? other : "");
}

char* CString::GetBuffer(int minLength)
{
    // Only ever grows the text, padding it with NULs that ReleaseBuffer cuts off again.
    if (minLength > 0 && m_text.size() < static_cast<size_t>(minLength)) {
        m_text.resize(static_cast<size_t>(minLength), '\0');
    }
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means a terminated string was written: the text ends at its first NUL. A
    // length above the current size changes nothing.
    if (newLength < 0) {
        m_text.resize(strnlen(m_text.c_str(), m_text.size()));
    } else if (static_cast<size_t>(newLength) <= m_text.size()) {
        m_text.resize(static_cast<size_t>(newLength));
    }
}
