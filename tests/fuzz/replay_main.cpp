// replay_main.cpp -- replays the fuzz corpora as regression tests, without libFuzzer.
//
// usage: fuzz_replay <corpus folder> [target ...]     fuzz_replay --list   (the target names)
//        fuzz_replay <input file> <target>            (one input, such as a crash libFuzzer kept)
// The corpus folder holds one folder per target (tests/fuzz/corpus/<target>/*); every file is
// run once through its target, which aborts on a broken property (and the sanitizers on a fault
// in the asan tree). Prints how many inputs each target ran.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <corpus folder> [target ...]\n");
        return 2;
    }
    size_t count = 0;
    const fuzz::Target* targets = fuzz::Targets(count);
    if (std::string(argv[1]) == "--list") {
        for (size_t t = 0; t < count; ++t) std::printf("%s\n", targets[t].name);
        return 0;
    }
    fs::path root = fs::absolute(argv[1]);
    std::vector<std::string> only(argv + 2, argv + argc);
    fuzz::Setup();
    int total = 0;
    for (size_t t = 0; t < count; ++t) {
        const fuzz::Target& target = targets[t];
        if (!only.empty() && std::find(only.begin(), only.end(), target.name) == only.end()) continue;
        fs::path dir = root / target.name;
        if (fs::is_regular_file(root) && only.size() == 1) dir = root.parent_path();
        if (!fs::is_directory(dir)) {
            std::fprintf(stderr, "fuzz_replay: no corpus for target %s in %s\n", target.name,
                         root.c_str());
            return 1;
        }
        std::vector<fs::path> inputs;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && (!fs::is_regular_file(root) || e.path() == root))
                inputs.push_back(e.path());
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& p : inputs) {
            std::ifstream in(p, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("%s\n", p.c_str());  // the input a fault report belongs to
            std::fflush(stdout);
            target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
        std::printf("%-12s %zu inputs\n", target.name, inputs.size());
        total += int(inputs.size());
    }
    std::printf("fuzz_replay: %d inputs replayed, no property broken\n", total);
    return total > 0 ? 0 : 1;
}
