// Tests of how a stored window edge is read back.
#include <gtest/gtest.h>

#include "settings.h"

TEST(IntOrDefault, TakesDecimalNumbersOnly) {
    // A want of 99 marks rejected input, the default passed in. The lowest value is written as
    // -2147483647 - 1 because 2147483648 alone does not fit in an int.
    struct { const char* text; int want; } cases[] = {
        {"334", 334}, {"-12", -12}, {"+7", 7}, {" 40", 40}, {"0", 0}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"", 99}, {"abc", 99}, {"12px", 99}, {"12 ", 99},
        {"-", 99}, {"0x10", 99}, {"2147483648", 99}, {"99999999999999999999", 99},
    };
    for (auto& c : cases) EXPECT_EQ(tolvane::IntOrDefault(c.text, 99), c.want) << c.text;
}
