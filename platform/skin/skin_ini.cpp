/*
 * Parses the text of an INI file into sections of key and value strings, then answers typed
 * lookups on them. Parse must succeed before the lookups find anything; it discards earlier
 * contents, and a failure leaves no sections, just an error text. Section names and keys pass
 * through Fold both when stored and when looked up, so their ASCII case does not matter. Values
 * stay as trimmed text and are converted to a number or colour at each request, with the caller's
 * fallback for text that does not fit.
 */
#include "skin_ini.h"

#include <climits>

namespace {

// Carriage return counts as blank, so lines ending in CR LF lose the CR when trimmed. Line feed is
// left out, as Parse splits on it.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The range of first bytes of two-byte GBK characters.
bool IsGbkLead(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Reads a decimal number with an optional sign from the front of text,
// saturating; false when no digit follows the sign.
bool ReadInt(std::string_view& text, long long& value)
{
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    size_t digits = at;
    long long magnitude = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Stops growing once past INT_MAX + 1, which keeps the value far inside long long yet
        // still out of int range. The remaining digits are consumed all the same, so the caller
        // sees what follows the number.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1) {
            magnitude = magnitude * 10 + (text[at] - '0');
        }
        ++at;
    }
    if (at == digits) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    text.remove_prefix(at);
    return true;
}

}  // namespace

// Lowers ASCII letters but steps over two-byte characters: the byte 0x41 alone becomes 0x61, while
// in the pair 0x81 0x41 it stays.
std::string CSkinIni::Fold(std::string_view name)
{
    std::string folded(name);
    for (size_t i = 0; i < folded.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(folded[i]);
        if (IsGbkLead(c)) {
            ++i;  // the trail byte may be an ASCII letter: it is part of the character
        } else if (c >= 'A' && c <= 'Z') {
            folded[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

bool CSkinIni::Parse(std::string_view text)
{
    m_sections.clear();
    m_error.clear();
    auto fail = [this](int line, const char* what) {
        m_sections.clear();
        m_error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    if (text.size() > kMaxTextBytes) {
        return fail(0, "file too large");
    }
    if (text.find('\0') != std::string_view::npos) {
        return fail(0, "not a text file (NUL byte)");
    }
    // A UTF-8 byte order mark would otherwise stick to the first line and hide its opening
    // bracket.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::map<std::string, std::string>* current = nullptr;
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so an error names the line an editor shows.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) {
                return fail(number, "section header without ']'");
            }
            std::string_view name = Trim(line.substr(1, close - 1));
            if (name.empty()) {
                return fail(number, "empty section name");
            }
            // A section header that appears again reopens the same section, so its keys are
            // merged. Text after the bracket is ignored.
            current = &m_sections[Fold(name)];
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail(number, "neither a section header nor key=value");
        }
        if (current == nullptr) {
            return fail(number, "key outside any section");
        }
        std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) {
            return fail(number, "empty key");
        }
        // emplace keeps the first value of a repeated key. The split is at the first equals sign,
        // so "a=b=c" gives key "a" the value "b=c".
        current->emplace(Fold(key), std::string(Trim(line.substr(equals + 1))));
    }
    return true;
}

bool CSkinIni::Has(std::string_view section, std::string_view key) const
{
    auto found = m_sections.find(Fold(section));
    return found != m_sections.end() && found->second.count(Fold(key)) != 0;
}

// A key present with nothing after its equals sign gives an empty string, not the fallback.
std::string CSkinIni::Get(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto found = m_sections.find(Fold(section));
    if (found == m_sections.end()) {
        return std::string(fallback);
    }
    auto value = found->second.find(Fold(key));
    return value == found->second.end() ? std::string(fallback) : value->second;
}

// Takes the leading number and ignores what follows: "12px" gives 12, "px" the fallback. Values
// out of range are clamped, so "99999999999" gives INT_MAX.
int CSkinIni::GetInt(std::string_view section, std::string_view key, int fallback) const
{
    if (!Has(section, key)) {
        return fallback;
    }
    std::string text = Get(section, key);
    std::string_view rest = text;
    long long value = 0;
    if (!ReadInt(rest, value)) {
        return fallback;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

unsigned CSkinIni::GetColor(std::string_view section, std::string_view key, unsigned fallback) const
{
    std::string text = Get(section, key);
    std::string_view rest = Trim(text);
    unsigned parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            // A blank is required between numbers; otherwise "1+2+3" would pass as three signed
            // ones. Commas are refused as well.
            if (rest.empty() || !IsBlank(rest.front())) {
                return fallback;
            }
            rest = Trim(rest);
        }
        long long value = 0;
        if (!ReadInt(rest, value) || value < 0 || value > 255) {
            return fallback;
        }
        parts[i] = static_cast<unsigned>(value);
    }
    if (!Trim(rest).empty()) {
        return fallback;
    }
    // The first number goes into the lowest byte, as in a COLORREF: "255 128 0" gives 0x80FF.
    return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}
