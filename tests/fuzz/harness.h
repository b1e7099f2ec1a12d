// harness.h -- the fuzz targets: each reader and editor run on hostile files and arguments.
//
// A target takes one input (bytes from libFuzzer, or a corpus file replayed by fuzz_replay),
// builds the files it describes in a fresh folder of its own and calls exports (or the internal
// list functions) on them, the way an installer does. Beyond "no crash" every target checks:
//  - a call that gives its failure result (0) leaves every file that was there byte for byte
//    (each call may name the files it documents as written on failure too: its working copies);
//  - a list an editor wrote is read back by its own readers (per target).
// A broken property ends the process through Fail(), which aborts: libFuzzer keeps the input.
//
// Script inputs (every target except "codec") are records separated by "\n@@\n":
//   file <path>\n<content>     a file before the calls (path relative to the folder)
//   dir <path>                 a folder
//   call <name>\t<arg>\t...    a call; names outside the target's list pick one of its own
// In arguments "%D%" stands for the folder's full path. Paths and arguments are kept inside the
// folder: ".." becomes "._", a leading slash gets a "_" before it, and every drive letter is
// mapped onto the folder (OSTREL_DRIVE_A .. Z).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

struct Target {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

// Every target, and the one with that name (nullptr when none).
const Target* Targets(size_t& count);
const Target* FindTarget(std::string_view name);

// Makes the process's folder (under $OSTREL_FUZZ_TMP, else /dev/shm, else the temporary
// folder) and points every drive at it. Call once before the first input.
void Setup();

// Reports a broken property with the call that broke it and ends the process (abort).
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
