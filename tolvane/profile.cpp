// profile.cpp -- the INI lookup of the livery merge, the same on every build.
#include "profile.h"

#include <algorithm>
#include <cstdio>

#include "platform.h"

namespace tolvane {

namespace {

// The reader's blanks: the C blanks and the DOS end-of-file byte found in old files.
bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1a;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string ProfileString(std::string_view text, std::string_view section, std::string_view key,
                          size_t size) {
    section = Trim(section);
    key = Trim(key);
    if (size == 0 || key.empty()) return std::string();
    // A byte-order mark is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    bool inside = false, seen = false, found = false;
    std::string_view value;
    while (!text.empty() && !found) {
        size_t end = text.find_first_of("\r\n");
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        size_t close = line.rfind(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            if (inside) break;  // the first section of the name was all there is to search
            inside = !seen && SameName(Trim(line.substr(1, close - 1)), section);
            seen = seen || inside;
            continue;
        }
        if (!inside) continue;
        size_t eq = line.find('=');
        std::string_view name = TrimRight(line.substr(0, eq));
        if (name.empty() || !SameName(name, key)) continue;
        found = true;
        if (eq != std::string_view::npos) value = TrimLeft(line.substr(eq + 1));
    }

    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The value ends where a C buffer would end it.
    return std::string(value.substr(0, std::min(size - 1, value.find('\0'))));
}

std::string ReadProfileString(const std::string& file, std::string_view section,
                              std::string_view key, size_t size) {
    std::FILE* f = plat::open_file(file, "rb");
    if (!f) return std::string();
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return ProfileString(text, section, key, size);
}

}  // namespace tolvane
