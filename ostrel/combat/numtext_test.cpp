// Tests of the number printer and reader of layouts and missions: exact ties away from zero,
// everything else as the C library prints it, and correctly rounded decimal reading only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "layout.h"
#include "numtext.h"

namespace {

using namespace ostrel;

TEST(FormatFixed, ExactTiesGoAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {11.25, 1, "11.3"},     {-11.25, 1, "-11.3"},   {0.5, 0, "1"},          {2.5, 0, "3"},
        {-0.5, 0, "-1"},        {0.0078125, 6, "0.007813"}, {-0.0078125, 6, "-0.007813"},
        {0.03125, 4, "0.0313"}, {1.0 / 3, 4, "0.3333"}, {0.15, 1, "0.1"},       // 0.15 lies below its tie
        {0.35, 1, "0.3"},       {0.45, 1, "0.5"},       {-0.04, 1, "-0.0"},     {0.0, 4, "0.0000"},
        {-0.0, 1, "-0.0"},      {59.99999, 4, "60.0000"}, {1e21, 1, "1000000000000000000000.0"},
        {270.0, 6, "270.000000"}, {20026368.14, 1, "20026368.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(FormatFixed(NAN, 1), "nan");
    EXPECT_EQ(FormatFixed(-INFINITY, 1), "-inf");
}

// Away from exact ties the printer agrees with the C library's exact printing; at the ties it
// differs from it only in direction (glibc rounds them to even).
TEST(FormatFixed, AgreesWithExactPrintingExceptAtTies) {
    std::mt19937_64 rng(7);
    int ties = 0;
    for (int i = 0; i < 200000; ++i) {
        double v = std::ldexp(double(int64_t(rng() % 2000001) - 1000000), -int(rng() % 24));
        int d = int(rng() % 7);
        char want[512];
        std::snprintf(want, sizeof want, "%.*f", d, v);
        std::string got = FormatFixed(v, d);
        if (got == want) continue;
        char more[1024];
        std::snprintf(more, sizeof more, "%.*f", d + 40, v);
        std::string digits = std::strchr(more, '.') + 1 + d;
        ASSERT_EQ(digits.find_first_not_of('0', 1), std::string::npos) << v << " " << d;
        ASSERT_EQ(digits[0], '5') << v << " " << d << ": no tie, yet " << got << " vs " << want;
        ++ties;
    }
    EXPECT_GT(ties, 100);
}

TEST(ReadDecimal, DecimalSyntaxOnly) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"270.0", 270.0}, {"-50.0", -50.0}, {" \t+1.5x", 1.5}, {".5", 0.5},   {"5.", 5.0},
        {"1e3", 1000.0},  {"1e", 1.0},      {"2E-2", 0.02},    {"", 0.0},     {"-", 0.0},
        {".", 0.0},       {"0x10", 0.0},    {"inf", 0.0},      {"nan", 0.0},  {"INFINITY", 0.0},
        {"30.0138", 30.0138}, {"1e400", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1e-400", 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(ReadDecimal("-0.0")));
}

// Every decimal text reads as the double nearest to it, as glibc's correctly rounded strtod
// reads it, long texts and subnormal values included.
TEST(ReadDecimal, NearestDouble) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        char text[64];
        std::snprintf(text, sizeof text, "%.*g", int(1 + rng() % 19), v);
        double want = std::strtod(text, nullptr), got = ReadDecimal(text);
        ASSERT_EQ(std::memcmp(&want, &got, sizeof v), 0) << text;
    }
    std::string digits = "0." + std::string(400, '3') + "4";
    EXPECT_EQ(ReadDecimal(digits), std::strtod(digits.c_str(), nullptr));
    std::string tie = "9007199254740993";  // 2^53 + 1: halfway, stays even
    EXPECT_EQ(ReadDecimal(tie), 9007199254740992.0);
    EXPECT_EQ(ReadDecimal(tie + ".000000000000000000001"), 9007199254740994.0);
}

TEST(GetItem, SplitsAtCommasAndBlanks) {
    struct Case {
        const char* line;
        int index;
        const char* item;
    } cases[] = {
        {"a,,b", 1, ""},         {"a,,b", 2, "b"},   {"a b,c", 1, "b"},     {"abc", 0, "abc"},
        {"abc", 3, ""},          {"abc", 1, ""},     {"x,1\r\n", 1, "1"},   {"x,1\r\n", 2, ""},
        {"a\tb,c", 0, "a\tb"},   {",x", 0, ""},      {"V1.0,S9 30.0000,E160 0.0000\n", 4, "0.0000"},
        {"V1.0,S9 30.0000,E160 0.0000\n", 3, "E160"}, {"a,b", -1, "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetItem(c.line, c.index), c.item) << c.line << " " << c.index;
}

}  // namespace
