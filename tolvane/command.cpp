// command.cpp -- the native tolvane command: the livery merge of one aircraft folder.
//
// usage: tolvane [aircraft folder]   (default: the current folder)
// Prints what the merge did; exits 0 when aircraft.cfg was rebuilt, 1 with the problem
// message when the merge reports one, 2 on a wrong command line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "merge.h"
#include "platform.h"

using namespace tolvane;

namespace {

constexpr const char* kUsage =
    "usage: tolvane [aircraft folder]\n"
    "Keeps every livery section of the folder's aircraft.cfg as the aircraft.inf of its\n"
    "texture folder, then rebuilds aircraft.cfg from all aircraft.inf fragments found in the\n"
    "folders named Texture*. The folder defaults to the current folder.\n";

// A path inside the aircraft folder, shown as the folder's users know it.
std::string Inside(const MergeFiles& files, const std::string& path) {
    if (path.compare(0, files.ProgramDir.size(), files.ProgramDir) == 0)
        return path.substr(files.ProgramDir.size());
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::strcmp(argv[1], "-h") == 0 ||
                                   std::strcmp(argv[1], "--help") == 0))) {
        std::fputs(kUsage, argc > 2 ? stderr : stdout);
        return argc > 2 ? 2 : 0;
    }
    std::string folder = argc == 2 ? argv[1] : std::filesystem::current_path().string();
    if (!plat::is_directory(folder)) {
        std::fprintf(stderr, "%s (no folder %s)\n", kProblemText, folder.c_str());
        return 1;
    }
    MergeFiles files = FilesIn(folder);
    TextList fragments, suffixes;
    MergeReport report = MergeLiveries(files, fragments, suffixes);

    std::printf("aircraft folder: %s\n", folder.c_str());
    std::printf("livery sections in aircraft.cfg: %d\n", report.sections);
    std::printf("fragments written: %zu\n", report.written.size());
    for (const std::string& f : report.written) std::printf("  %s\n", Inside(files, f).c_str());
    if (report.problem != Problem::None) {
        for (const std::string& f : report.unread)
            std::fprintf(stderr, "cannot read %s\n", Inside(files, f).c_str());
        std::fprintf(stderr, "%s (%s)\n", kProblemText, Describe(report.problem));
        return 1;
    }
    std::printf("livery sections in the new aircraft.cfg: %d\n", report.rebuilt);
    for (size_t j = 0; j < fragments.size(); ++j)
        std::printf("  [fltsim.%zu] %s\n", j, Inside(files, fragments[j]).c_str());
    return 0;
}
