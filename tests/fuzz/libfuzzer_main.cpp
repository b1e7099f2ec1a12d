// libfuzzer_main.cpp -- the fuzz targets as one libFuzzer program (built by tools/fuzz.sh with
// clang); the environment variable OSTREL_FUZZ_TARGET names the target to run.
#include <cstdio>
#include <cstdlib>

#include "harness.h"

namespace {
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("OSTREL_FUZZ_TARGET");
    g_target = name ? fuzz::FindTarget(name) : nullptr;
    if (!g_target) {
        std::fprintf(stderr, "set OSTREL_FUZZ_TARGET to one of the targets (fuzz_replay --list)\n");
        std::exit(2);
    }
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_target->run(data, size);
    return 0;
}
