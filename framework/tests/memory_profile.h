// An INI store in memory with the profile functions' answers (sections and
// keys without regard to case, values trimmed), for the host tests of the
// settings readers.
#pragma once

#include "game_text.h"
#include "profile_store.h"

#include <cstring>
#include <map>
#include <string>
#include <strings.h>

// Stands in for INI files by keeping the values in a map, so settings readers can run without a
// disk. Set and WriteString store under a key joined from path, section and key name, and both
// getters look it up through the same Key and Find, which is what makes differently cased names
// meet. Tests prepare values with Set and then hand the object to the code under test as a
// CProfileStore. Only WriteString raises the write counter, so Writes tells how often that code
// saved something.
class CMemoryProfile : public CProfileStore {
public:
    int GetInt(const char* section, const char* key, int def, const char* path) override
    {
        const std::string* value = Find(section, key, path);
        // The default applies only to a missing key. A key that exists with an empty value goes
        // through LeadingInt instead.
        return value ? LeadingInt(value->c_str()) : def;
    }
    int GetString(const char* section, const char* key, const char* def, char* out, int size, const char* path) override
    {
        const std::string* value = Find(section, key, path);
        std::string text = value ? *value : (def ? def : "");
        if (!out || size <= 0) {
            return 0;
        }
        // One byte is reserved for the terminator, and the default text is cut in the same way as
        // a stored value. With size 4, "abcdef" yields "abc" and a return value of 3.
        size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        memcpy(out, text.data(), n);
        out[n] = '\0';
        return static_cast<int>(n);
    }
    BOOL WriteString(const char* section, const char* key, const char* value, const char* path) override
    {
        // A null value is stored as an empty string, so the key still exists afterwards. Unlike
        // Set, this does not trim.
        m_values[Key(section, key, path)] = value ? value : "";
        ++m_writes;
        return TRUE;
    }
    void Set(const char* path, const char* section, const char* key, const char* value)
    {
        std::string v = value;
        while (!v.empty() && v.back() == ' ') {
            v.pop_back();
        }
        // After the loop above, a value of spaces alone is already empty. The search then finds
        // nothing and the erase removes zero characters.
        v.erase(0, v.find_first_not_of(' ') == std::string::npos ? v.size() : v.find_first_not_of(' '));
        m_values[Key(section, key, path)] = v;
    }
    int Writes() const { return m_writes; }

private:
    static std::string Lower(const char* s)
    {
        std::string r = s ? s : "";
        for (char& c : r) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return r;
    }
    static std::string Key(const char* section, const char* key, const char* path)
    {
        // The path keeps its case while section and key are folded: "A.ini", "Main", "Vol" becomes
        // "A.ini|main|vol".
        return std::string(path ? path : "") + "|" + Lower(section) + "|" + Lower(key);
    }
    const std::string* Find(const char* section, const char* key, const char* path) const
    {
        auto it = m_values.find(Key(section, key, path));
        return it == m_values.end() ? nullptr : &it->second;
    }
    std::map<std::string, std::string> m_values;
    int m_writes = 0;
};
