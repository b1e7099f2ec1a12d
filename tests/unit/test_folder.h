// test_folder.h -- a fresh empty folder per test, with small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TestFolder {
public:
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder a process, so that test runs of other builds at the same time never meet.
        dir_ = std::filesystem::temp_directory_path() / ("ostrel-unit-" + std::to_string(::getpid())) /
               (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TestFolder() {
        std::filesystem::remove_all(dir_);
        std::error_code ignored;
        std::filesystem::remove(dir_.parent_path(), ignored);  // once the process's last one goes
    }

    // The full path of a name inside the folder, with a backslash as a script would write it.
    std::string path(const std::string& rel) const { return dir_.string() + "\\" + rel; }
    std::filesystem::path local(const std::string& rel) const { return dir_ / rel; }

    void write(const std::string& rel, const std::string& content) const {
        auto p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& rel) const { return std::filesystem::exists(dir_ / rel); }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(dir_ / rel); }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& e : std::filesystem::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

private:
    std::filesystem::path dir_;
};
