// Tests of number reading and format filling.
#include <gtest/gtest.h>

#include <climits>

#include "format.h"

using namespace ostrel;

TEST(ReadLong, ReadsAsTheCLibraryDoesInto32Bits) {
    struct { const char* text; int want; } cases[] = {
        {"12]\n", 12},          {"  \t-3", -3},        {"+7", 7},        {"", 0},
        {"abc", 0},             {"- 4", 0},            {"007", 7},       {"\v\f\r5x", 5},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN},
    };
    for (auto& c : cases) EXPECT_EQ(ReadLong(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(ReadLongAfter("[Area.042]", 6), 42);
    EXPECT_EQ(ReadLongAfter("[Area.", 6), 0);
    EXPECT_EQ(ReadLongAfter("[Ar", 6), 0);
}

TEST(Format, FillsFormatsOfAnyLength) {
    EXPECT_EQ(Format("[Area.%03d]\n", 7), "[Area.007]\n");
    EXPECT_EQ(Format("[Area.%03d]\n", 1234), "[Area.1234]\n");
    std::string long_title(600, 't');
    EXPECT_EQ(Format("Title=%s\n", long_title.c_str()).size(), 607u);
}
