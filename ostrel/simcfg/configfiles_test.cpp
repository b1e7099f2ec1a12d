// Tests of the configuration-file setters against bad arguments: every null pointer is refused
// with nothing touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel.h"
#include "test_folder.h"

namespace {

TEST(ConfigFiles, NullArgumentsAreRefusedWithNothingTouched) {
    TestFolder dir;
    const std::string text = "[MAIN]\r\nA=1\r\n";
    for (const char* name : {"cfs2.cfg", "fs2000.cfg", "fs2002.cfg", "my.cfg"}) dir.write(name, text);
    std::string folder = dir.local("").string();
    for (int i = 0; i < 5; ++i) {
        const char* a[5] = {folder.c_str(), "my.cfg", "T", "A=", "2"};
        a[i] = nullptr;
        EXPECT_EQ(SetCfg(a[0], a[1], a[2], a[3], a[4]), 0) << "argument " << i;
    }
    for (int i = 0; i < 4; ++i) {
        const char* a[4] = {folder.c_str(), "T", "A=", "2"};
        a[i] = nullptr;
        EXPECT_EQ(SetFS2000Cfg(a[0], a[1], a[2], a[3]), 0) << "argument " << i;
        EXPECT_EQ(SetFS2002Cfg(a[0], a[1], a[2], a[3]), 0) << "argument " << i;
        EXPECT_EQ(SetCFS2Cfg(a[0], a[1], a[2], a[3]), 0) << "argument " << i;
        const char* c[4] = {folder.c_str(), "cfs2.cfg", "T", "e=1"};
        c[i] = nullptr;
        EXPECT_EQ(SetCFS2Cheat(c[0], c[1], c[2], c[3]), 0) << "argument " << i;
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"cfs2.cfg", "fs2000.cfg", "fs2002.cfg", "my.cfg"}));
    for (const char* name : {"cfs2.cfg", "fs2000.cfg", "fs2002.cfg", "my.cfg"})
        EXPECT_EQ(dir.read(name), text) << name;
}

}  // namespace
