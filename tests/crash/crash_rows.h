// crash_rows.h -- the edits the crash test interrupts, registered by the files that define them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace crash {

struct Row {
    std::string name;
    // Makes the files the edit works on, in an empty folder.
    std::function<void(const std::filesystem::path&)> setup;
    // Calls the edit; the current folder is the one setup filled.
    std::function<int()> call;
    // Files (relative to the folder) that must always be whole: old or new.
    std::vector<std::string> watched;
    // Copies the edit refreshes from the file as it finds it (a kept backup): after a death and
    // a second run they hold the file the second run found, so they are not compared.
    std::vector<std::string> refreshed = {};
};

std::vector<Row>& Rows();

struct Register {
    explicit Register(Row row) { Rows().push_back(std::move(row)); }
};

// A run of the command-line tool to kill from outside: its arguments and the file it edits.
struct KillJob {
    std::string name;
    std::string file;
    std::function<void(const std::filesystem::path&)> setup;
    std::vector<std::string> args;
};
std::vector<KillJob> KillJobs();

}  // namespace crash
