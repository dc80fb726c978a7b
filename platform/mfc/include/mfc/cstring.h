// CString: the 8-bit string class of our MFC layer. Portable: it needs no
// Win32 and is used by the host build too.
#pragma once

#include <cstdarg>
#include <string>

// Keeps its text in one std::string and lays an MFC-style interface with int lengths and indexes
// over it. The inline members that take a C string treat null as empty text. The mixed + operators
// copy their left operand and append with +=, and != negates ==. The pointers from GetString and
// the const char* conversion point into that string, so a later change to the object may
// invalidate them.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length);
    // A negative repeat is cut to 0, since converted to size_t it would become a huge length and
    // make std::string throw. ('-', 3) gives "---".
    CString(char ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}
    CString(const std::string& text) : m_text(text) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    operator const char*() const { return m_text.c_str(); }
    const char* GetString() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }
    // at() throws std::out_of_range for an index equal to the length or above; a negative one
    // becomes a huge size_t and throws too.
    char GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch) { m_text.at(static_cast<size_t>(index)) = ch; }

    CString& operator=(const char* text)
    {
        m_text = text ? text : "";
        return *this;
    }
    CString& operator+=(const char* text)
    {
        // std::string must not be given a null pointer, so null appends nothing.
        if (text) {
            m_text += text;
        }
        return *this;
    }
    CString& operator+=(const CString& text)
    {
        m_text += text.m_text;
        return *this;
    }
    CString& operator+=(char ch)
    {
        m_text += ch;
        return *this;
    }

    // printf-style formatting; the format is the caller's own text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    // The attribute counts the implicit this as argument 1, so format is 2 and the first variadic
    // argument 3.
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int first, int count = -1) const;
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    void TrimLeft();
    void TrimRight();
    void MakeLower();
    void MakeUpper();
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    // Direct access to at least minLength characters; ReleaseBuffer takes the
    // length from the terminator (or newLength when it is 0 or more).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
    friend CString operator+(const CString& a, const char* b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.m_text == (b ? b : ""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    // Byte order, case-sensitive: "B" (66) sorts before "a" (97), and a prefix before the longer
    // text.
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

private:
    std::string m_text;
};
