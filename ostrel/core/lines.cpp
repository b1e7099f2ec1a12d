// lines.cpp -- line matching, line ends and numbered backups.
#include "lines.h"

#include <cstdio>

#include "platform.h"
#include "textio.h"

namespace ostrel {

void RemNL(std::string& line) {
    size_t cut = line.find_first_of("\r\n");
    if (cut != std::string::npos) line.erase(cut);
}

bool LineStart(std::string_view line, std::string_view prefix) {
    // Most lines are turned away at their first byte, before the search for a NUL below (a
    // NUL first is compared as the line's end would be: as a 0).
    if (!prefix.empty() && !line.empty() && (line[0] | 0x20) != (prefix[0] | 0x20)) return false;
    // A NUL byte ends a line as the buffer sees it.
    size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    for (size_t i = 0; i < prefix.size(); ++i) {
        unsigned char l = i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
        unsigned char p = static_cast<unsigned char>(prefix[i]);
        if ((l | 0x20) != (p | 0x20)) return false;
        if (i >= line.size()) return i + 1 == prefix.size();  // matched the end itself
    }
    return true;
}

bool IsEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    std::FILE* f = plat::open_file(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string BackupName(const std::string& base, int n) {
    char num[8];
    std::snprintf(num, sizeof num, ".%03d", n);
    return base + num;
}

int BackupFile(const std::string& path, const std::string& base) {
    if (!fits(BackupName(base, 0))) return 1;
    for (int n = 0; n < kBackups; ++n)
        if (plat::copy_file(path, BackupName(base, n), true)) return 0;
    return 1;
}

void RemoveBackupFile(const std::string& base) {
    if (!fits(BackupName(base, 0))) return;
    for (int n = 0; n < kBackups; ++n) plat::delete_file(BackupName(base, n));
}

std::string MarkerLine(const std::string& tag) {
    std::string fmt = addedby;
    return fmt.replace(fmt.find("%s"), 2, tag);
}

size_t MarkerAt(std::string_view text) {
    if (text.size() < kMarkerHead.size() + kMarkerTail.size() ||
        text.substr(text.size() - kMarkerTail.size()) != kMarkerTail)
        return std::string_view::npos;
    for (size_t at = text.size() - kMarkerTail.size() - kMarkerHead.size() + 1; at-- > 0;)
        if (IsEqual(text.substr(at, kMarkerHead.size()), kMarkerHead)) return at;
    return std::string_view::npos;
}

}  // namespace ostrel
