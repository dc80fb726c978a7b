// The skin engine's reader of skin.ini (portable): sections of key=value
// lines, read once from the whole text. Section and key names match without
// regard to ASCII case; a GBK character's trail byte is never folded, so two
// names that differ only there stay different. Values keep their bytes.
// Unlike the system's profile reader it refuses a text that is not an INI
// file, so a broken skin is reported instead of loading with defaults.
#pragma once

#include <map>
#include <string>
#include <string_view>

class CSkinIni {
public:
    // Largest skin.ini the engine reads; a bigger file is refused.
    static constexpr size_t kMaxTextBytes = 1024 * 1024;

    // Replaces the contents with the text's sections. False (and empty
    // contents) for a NUL byte, a text over kMaxTextBytes, a section header
    // without its closing bracket or with an empty name, a line that is
    // neither a comment, a header nor key=value, a key before any section,
    // or an empty key. Error() then names the line.
    bool Parse(std::string_view text);

    // The trimmed value; the first of repeated keys wins (as in the
    // system's reader). fallback when the section or key is absent.
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool Has(std::string_view section, std::string_view key) const;
    // A decimal integer with an optional sign, read as far as it goes and
    // saturated to int; fallback when absent or when no digit starts it.
    int GetInt(std::string_view section, std::string_view key, int fallback) const;
    // Three decimal numbers 0..255 separated by blanks (red, green, blue),
    // packed as 0x00BBGGRR; fallback when absent or malformed.
    unsigned GetColor(std::string_view section, std::string_view key, unsigned fallback) const;

    const std::string& Error() const { return m_error; }

    // ASCII letters lowered, GBK trail bytes kept (the comparison key).
    static std::string Fold(std::string_view name);

private:
    std::map<std::string, std::map<std::string, std::string>> m_sections;  // folded names
    std::string m_error;
};
