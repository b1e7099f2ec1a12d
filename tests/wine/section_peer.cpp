// section_peer.cpp -- the section edits of ostrel.dll against the system's profile API.
//
//   section_peer compare <folder>
//       Sets entries and removes sections of a sample configuration file twice, once with
//       _SetSectionEntry / _RemoveSection and once with WritePrivateProfileStringA, and checks
//       that GetPrivateProfileStringA reads every value the same from both. Exit code 0 when
//       every case agrees.
//   section_peer set|del ostrel|profile <file> <n>
//       Makes n calls of one kind on one file, for timing: "set" gives key Key07 of section
//       Section.NNNN a new value, "del" removes section Section.NNNN, for n different sections
//       of 0000 to 0999. Prints the time the calls took to stderr.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ini_sample.h"

namespace {

using SetEntryFn = int (*)(const char*, const char*, const char*, const char*, const char*,
                           const char*);
using RemoveFn = int (*)(const char*, const char*, const char*, const char*);

SetEntryFn set_entry = nullptr;
RemoveFn remove_section = nullptr;

// An export found by name, as an installation script finds it.
template <typename Fn>
Fn Find(HMODULE dll, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(dll, name)));
}

bool LoadOstrel() {
    HMODULE dll = LoadLibraryA("ostrel.dll");
    if (!dll) return false;
    set_entry = Find<SetEntryFn>(dll, "_SetSectionEntry");
    remove_section = Find<RemoveFn>(dll, "_RemoveSection");
    return set_entry && remove_section;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

std::string ReadText(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

std::string Profile(const std::string& section, const std::string& key, const std::string& path) {
    char buf[1024];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buf, sizeof buf, path.c_str());
    return buf;
}

// Every key of the sample and the extra key read the same from both files; the failures printed.
int CompareValues(const std::string& what, const std::string& ours, const std::string& peer,
                  const std::string& extra_section, const std::string& extra_key) {
    auto keys = inisample::Keys(inisample::Text());
    keys.emplace_back(extra_section, extra_key);
    int bad = 0;
    for (const auto& [section, key] : keys) {
        std::string a = Profile(section, key, ours), b = Profile(section, key, peer);
        if (a != b) {
            std::printf("FAIL %s: [%s] %s reads \"%s\" after ostrel, \"%s\" after the profile API\n",
                        what.c_str(), section.c_str(), key.c_str(), a.c_str(), b.c_str());
            ++bad;
        }
    }
    return bad;
}

int Compare(const std::string& folder) {
    const std::string sample = inisample::Text();
    int n = 0, bad = 0, peer_empty = 0, our_empty = 0, want_empty = 0;
    auto names = [&](std::string& ours, std::string& peer) {
        // Fresh names per case: the system keeps recently read files in memory.
        ours = "ours" + std::to_string(n) + ".ini";
        peer = folder + "\\peer" + std::to_string(n) + ".ini";
        ++n;
        return WriteText(folder + "\\" + ours, sample) && WriteText(peer, sample);
    };
    for (const inisample::SetCase& c : inisample::SetCases()) {
        std::string ours, peer;
        if (!names(ours, peer)) {
            std::printf("FAIL %s: cannot write the sample files in %s\n", c.what, folder.c_str());
            ++bad;
            continue;
        }
        std::string header = "[" + std::string(c.section) + "]", key = std::string(c.key) + "=";
        int r = set_entry(folder.c_str(), ours.c_str(), "T", header.c_str(), key.c_str(), c.value);
        WritePrivateProfileStringA(c.section, c.key, c.value, peer.c_str());
        std::string ours_path = folder + "\\" + ours;
        std::string got = Profile(c.section, c.key, ours_path);
        if (r != 1 || got != c.value) {
            std::printf("FAIL %s: _SetSectionEntry gave %d, the value reads \"%s\", not \"%s\"\n",
                        c.what, r, got.c_str(), c.value);
            ++bad;
        }
        bad += CompareValues(c.what, ours_path, peer, c.section, c.key);
        int appended = sample.find(header) == std::string::npos ? 1 : 0;
        want_empty += inisample::EmptyLines(sample) + appended;
        our_empty += inisample::EmptyLines(ReadText(ours_path));
        peer_empty += inisample::EmptyLines(ReadText(peer));
    }
    for (const char* section : inisample::RemoveCases()) {
        std::string ours, peer;
        if (!names(ours, peer)) {
            ++bad;
            continue;
        }
        std::string header = "[" + std::string(section) + "]", what = std::string("removing ") + section;
        std::string ours_path = folder + "\\" + ours;
        int r = remove_section(folder.c_str(), ours.c_str(), "T", header.c_str());
        WritePrivateProfileStringA(section, nullptr, nullptr, peer.c_str());
        if (r != 1) {
            std::printf("FAIL %s: _RemoveSection gave %d\n", what.c_str(), r);
            ++bad;
        }
        bad += CompareValues(what, ours_path, peer, section, "");
        for (const auto& [s, key] : inisample::Keys(sample)) {
            if (s != section || Profile(s, key, ours_path).empty()) continue;
            std::printf("FAIL %s: [%s] %s is still there\n", what.c_str(), s.c_str(), key.c_str());
            ++bad;
        }
    }
    if (our_empty != want_empty) {
        std::printf("FAIL _SetSectionEntry kept %d of %d empty lines\n", our_empty, want_empty);
        ++bad;
    }
    std::printf("section edits: %d cases, %d disagreements with the profile API; empty lines kept "
                "after setting entries: ostrel %d of %d, WritePrivateProfileStringA %d\n",
                n, bad, our_empty, want_empty, peer_empty);
    return bad == 0 ? 0 : 1;
}

int Time(const std::string& op, const std::string& who, const std::string& file, int n) {
    size_t cut = file.find_last_of("\\/");
    if (cut == std::string::npos || n < 1 || n > 1000) return 2;
    std::string folder = file.substr(0, cut), name = file.substr(cut + 1);
    bool ours = who == "ostrel";
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    int failed = 0;
    for (int i = 0; i < n; ++i) {
        char section[32], header[32], value[32];
        std::snprintf(section, sizeof section, "Section.%04d", (i * 37) % 1000);
        std::snprintf(header, sizeof header, "[%s]", section);
        std::snprintf(value, sizeof value, "value %d", i);
        bool ok;
        if (op == "set")
            ok = ours ? set_entry(folder.c_str(), name.c_str(), "T", header, "Key07=", value) == 1
                      : WritePrivateProfileStringA(section, "Key07", value, file.c_str());
        else
            ok = ours ? remove_section(folder.c_str(), name.c_str(), "T", header) == 1
                      : WritePrivateProfileStringA(section, nullptr, nullptr, file.c_str());
        if (!ok) ++failed;
    }
    QueryPerformanceCounter(&end);
    double ms = double(end.QuadPart - start.QuadPart) * 1000.0 / double(freq.QuadPart);
    std::fprintf(stderr, "%s %s: %d calls in %.1f ms, %.3f ms a call, %d failed\n", op.c_str(),
                 who.c_str(), n, ms, ms / n, failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!LoadOstrel()) {
        std::fprintf(stderr, "section_peer: cannot load the exports of ostrel.dll\n");
        return 2;
    }
    if (argc == 3 && std::string(argv[1]) == "compare") return Compare(argv[2]);
    if (argc == 5) {
        std::string op = argv[1], who = argv[2];
        if ((op == "set" || op == "del") && (who == "ostrel" || who == "profile"))
            return Time(op, who, argv[3], std::atoi(argv[4]));
    }
    std::fprintf(stderr,
                 "usage: section_peer compare <folder>\n"
                 "       section_peer set|del ostrel|profile <file> <n>\n");
    return 2;
}
