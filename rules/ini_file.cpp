// INI files read and written like the Windows profile functions.
#include "ini_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Text made up of blanks alone gives an empty string: the first loop runs to the end and the
// second then has nothing to do.
std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) {
        --e;
    }
    return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// "[name]" -> name; false for other lines.
bool SectionName(const std::string& line, std::string& name)
{
    // Text after the bracket is ignored and blanks inside it are trimmed, so "[ Game ] x" names
    // the section "Game".
    std::string t = Trim(line);
    if (t.size() < 2 || t[0] != '[') {
        return false;
    }
    size_t close = t.find(']');
    if (close == std::string::npos) {
        return false;
    }
    name = Trim(t.substr(1, close - 1));
    return true;
}

// "key=value" -> key, value; false for other lines.
bool KeyValue(const std::string& line, std::string& key, std::string& value)
{
    // The first equals sign splits the line, so a value may contain more of them: "a=b=c" is key
    // "a" with value "b=c". A line without a key is refused.
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    return !key.empty();
}

}  // namespace

CIniFile::CIniFile(const char* path) : m_path(path ? path : "")
{
    // Binary mode leaves line ends as they are; Parse removes them itself.
    FILE* f = m_path.empty() ? nullptr : fopen(m_path.c_str(), "rb");
    if (!f) {
        return;
    }
    std::string text;
    char buf[4096];
    size_t n;
    bool tooBig = false;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so text stays within the limit; a file of exactly MAX_FILE_SIZE
        // bytes is still accepted.
        if (text.size() + n > MAX_FILE_SIZE) {
            tooBig = true;
            break;
        }
        text.append(buf, n);
    }
    fclose(f);
    if (!tooBig) {
        Parse(text);
    }
}

CIniFile CIniFile::FromText(const char* data, size_t size)
{
    // The path stays empty, so Save on such an object returns false.
    CIniFile ini;
    if (data && size <= MAX_FILE_SIZE) {
        ini.Parse(std::string(data, size));
    }
    return ini;
}

// Keeps every line, including comments and blanks, so that Save can write them back. A final line
// break adds no empty line: after "a\r\nb\r\n" there are two lines.
void CIniFile::Parse(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        m_lines.push_back(line);
        start = end + 1;
    }
}

// The first section of that name wins; a later one with the same name is not searched.
int CIniFile::FindSection(const char* section) const
{
    std::string name;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (SectionName(m_lines[i], name) && SameName(name, section)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CIniFile::FindKey(int sectionLine, const char* key) const
{
    std::string name, k, v;
    for (size_t i = static_cast<size_t>(sectionLine) + 1; i < m_lines.size(); ++i) {
        // The search ends at the next section header, so a key of the same name further down is
        // not found by mistake.
        if (SectionName(m_lines[i], name)) {
            break;
        }
        if (KeyValue(m_lines[i], k, v) && SameName(k, key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Leaves value alone when the section or key is missing, and returns false so that the callers can
// use their default.
bool CIniFile::Get(const char* section, const char* key, std::string& value) const
{
    int s = FindSection(section);
    if (s < 0) {
        return false;
    }
    int k = FindKey(s, key);
    if (k < 0) {
        return false;
    }
    std::string name;
    KeyValue(m_lines[static_cast<size_t>(k)], name, value);
    // Like the profile functions: one pair of enclosing quotes is removed.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return true;
}

// Changes the lines in memory; nothing reaches the disk before Save. A null value is written as an
// empty one and does not delete the key.
void CIniFile::Set(const char* section, const char* key, const char* value)
{
    std::string line = std::string(key) + "=" + (value ? value : "");
    int s = FindSection(section);
    if (s < 0) {
        m_lines.push_back(std::string("[") + section + "]");
        m_lines.push_back(line);
        return;
    }
    int k = FindKey(s, key);
    if (k >= 0) {
        // The whole line is replaced, so the key takes the caller's spelling and old spacing
        // around the equals sign goes.
        m_lines[static_cast<size_t>(k)] = line;
        return;
    }
    // After the section's last key line, before any blank lines that end it.
    size_t at = static_cast<size_t>(s) + 1;
    std::string name, kk, vv;
    for (size_t i = at; i < m_lines.size(); ++i) {
        if (SectionName(m_lines[i], name)) {
            break;
        }
        // For "[A]", "x=1", a blank line and "[B]", the new line lands right after "x=1", and the
        // blank line still separates the sections. An empty section gets it directly below its
        // header.
        if (!Trim(m_lines[i]).empty()) {
            at = i + 1;
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<long>(at), line);
}

std::string CIniFile::Text() const
{
    std::string text;
    for (const std::string& line : m_lines) {
        text += line;
        // Each line gets CR LF whatever it ended with before, so saving turns a file with bare LF
        // into CR LF throughout.
        text += "\r\n";
    }
    return text;
}

bool CIniFile::Save() const
{
    if (m_path.empty()) {
        return false;
    }
    FILE* f = fopen(m_path.c_str(), "wb");
    if (!f) {
        return false;
    }
    std::string text = Text();
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered data may reach the disk only on closing, so a failure there counts as a failed save
    // too.
    if (fclose(f) != 0) {
        ok = false;
    }
    return ok;
}

// Opens and parses the file anew on each call, so changes on disk are seen at once; several reads
// cost several parses.
int IniGetInt(const char* section, const char* key, int def, const char* path)
{
    CIniFile ini(path);
    std::string value;
    if (!ini.Get(section, key, value)) {
        return def;
    }
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop being added once the limit is passed, but are still consumed: 99999999999
        // stops growing at 9999999999, which fits a long long, and is clamped to 2147483647.
        if (v <= 0x7fffffffLL) {
            v = v * 10 + (*p - '0');  // stays bounded; clamped below
        }
        ++p;
    }
    if (negative) {
        v = -v;
    }
    if (v > 0x7fffffffLL) {
        v = 0x7fffffffLL;
    }
    if (v < -0x7fffffffLL - 1) {
        v = -0x7fffffffLL - 1;
    }
    return static_cast<int>(v);
}

int IniGetString(const char* section, const char* key, const char* def, char* out, int size, const char* path)
{
    if (!out || size <= 0) {
        return 0;
    }
    CIniFile ini(path);
    std::string value;
    if (!ini.Get(section, key, value)) {
        value = def ? def : "";
    }
    size_t len = value.size();
    // A default is cut like a stored value: with size 4, "hello" becomes "hel" and the result is
    // 3.
    if (len > static_cast<size_t>(size - 1)) {
        len = static_cast<size_t>(size - 1);
    }
    memcpy(out, value.data(), len);
    out[len] = '\0';
    return static_cast<int>(len);
}

bool IniWriteString(const char* section, const char* key, const char* value, const char* path)
{
    // Set builds strings from both names, so null must be refused before it is called.
    if (!section || !key) {
        return false;
    }
    // Reads, changes and rewrites the whole file. A missing file starts as an empty list of lines
    // and is created by Save.
    CIniFile ini(path);
    ini.Set(section, key, value);
    return ini.Save();
}
