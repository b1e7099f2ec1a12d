// profile_compare.cpp -- the livery merge's INI reader against the system's own, on awkward files.
//
// For every case of profile_cases.h: writes the file, reads the value with
// GetPrivateProfileStringA and with the reader the livery installer carries, and checks both
// against the expected value. Usage: profile_compare <folder for the files>. Exit code 0 when
// every case agrees.
#include <windows.h>

#include <cstdio>
#include <string>

#include "profile.h"
#include "profile_cases.h"

namespace {

std::string Show(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s.substr(0, 40)) {
        char hex[8];
        if (c < 0x20 || c >= 0x7f || c == '"') {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + (s.size() > 40 ? "\"... (" + std::to_string(s.size()) + " chars)" : "\"");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: profile_compare <folder>\n");
        return 2;
    }
    int n = 0, bad = 0;
    for (const tolvane::ProfileCase& c : tolvane::ProfileCases()) {
        // A fresh name per case: the system keeps recently read files in memory.
        std::string path = std::string(argv[1]) + "\\case" + std::to_string(n++) + ".ini";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            std::printf("FAIL %s: cannot write %s\n", c.title.c_str(), path.c_str());
            ++bad;
            continue;
        }
        std::fwrite(c.text.data(), 1, c.text.size(), f);
        std::fclose(f);
        char buf[tolvane::kProfileValue];
        GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), "", buf, sizeof buf, path.c_str());
        std::string system = buf;
        std::string ours = tolvane::ReadProfileString(path, c.section, c.key);
        if (system != c.want || ours != c.want) {
            std::printf("FAIL %s: expected %s, system %s, reader %s\n", c.title.c_str(),
                        Show(c.want).c_str(), Show(system).c_str(), Show(ours).c_str());
            ++bad;
        }
        DeleteFileA(path.c_str());
    }
    std::printf("profile reader: %d of %d cases agree with GetPrivateProfileStringA\n", n - bad, n);
    return bad == 0 ? 0 : 1;
}
