// settings.h -- the livery installer's settings: string values in the user's registry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

// The integer a stored setting holds: blanks, an optional sign and decimal digits, nothing
// after them, within 32 bits. `def` for anything else, a missing value included.
inline int IntOrDefault(std::string_view text, int def) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return def;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return def;
        n = n * 10 + (text[i] - '0');
        if (n > int64_t(INT32_MAX) + 1) return def;
    }
    if (negative) n = -n;
    return n < INT32_MIN || n > INT32_MAX ? def : int(n);
}

// Settings kept as string values in sections (subkeys) of one key under HKEY_CURRENT_USER.
// Windows only. Failures of the store raise std::runtime_error, as the settings class of the
// form's toolkit raises its exception.
class RegIniFile {
public:
    // Opens the key (a path such as "\Software\Maker"), creating it when absent.
    explicit RegIniFile(const std::string& key_path);
    ~RegIniFile();
    RegIniFile(const RegIniFile&) = delete;
    RegIniFile& operator=(const RegIniFile&) = delete;

    // Writes a string value; the section is created when absent.
    void WriteString(const std::string& section, const std::string& name, const std::string& value);
    // Writes an integer as a decimal string.
    void WriteInteger(const std::string& section, const std::string& name, int value);
    // Reads an integer stored as a string; `def` when missing or no number.
    int ReadInteger(const std::string& section, const std::string& name, int def);

private:
    void* key_;  // the open key
};

}  // namespace tolvane
