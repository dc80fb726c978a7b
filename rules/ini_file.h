// A small INI reader and writer that behaves like the Windows profile
// functions for what the engine needs (sections and keys without regard to
// case, values trimmed, other lines kept as they are, CR LF line ends). The
// same code runs on every build, so one file reads the same everywhere.
#pragma once

#include <string>
#include <vector>

class CIniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty one.
    // Files above MAX_FILE_SIZE are treated as empty.
    explicit CIniFile(const char* path);
    // A file's text without the file (for tests and checks).
    static CIniFile FromText(const char* data, size_t size);

    enum { MAX_FILE_SIZE = 1 << 20 };

    bool Get(const char* section, const char* key, std::string& value) const;
    void Set(const char* section, const char* key, const char* value);
    bool Save() const;
    // The text Save writes.
    std::string Text() const;

private:
    CIniFile() {}
    void Parse(const std::string& text);
    int FindSection(const char* section) const;
    int FindKey(int sectionLine, const char* key) const;

    std::string m_path;
    std::vector<std::string> m_lines;
};

// GetPrivateProfileInt: the leading decimal integer of the value, 0 when it
// has none, def when the key is missing.
int IniGetInt(const char* section, const char* key, int def, const char* path);
// GetPrivateProfileString: copies at most size - 1 characters and a
// terminator; returns the number copied.
int IniGetString(const char* section, const char* key, const char* def, char* out, int size, const char* path);
// WritePrivateProfileString with a value: adds or replaces the key.
bool IniWriteString(const char* section, const char* key, const char* value, const char* path);
