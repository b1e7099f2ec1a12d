// format.h -- building texts from the system's formats and reading numbers out of lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace ostrel {

// A printf format filled in, as long as the text needs; callers check what must fit.
template <typename... A>
std::string Format(const char* format, A... args) {
    int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return std::string();
    std::string s(size_t(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), format, args...);
    s.resize(size_t(n));
    return s;
}

// A decimal number as the C library's strtol reads one into the simulators' 32-bit long:
// leading white space and one sign, then digits up to the first other character; no digits
// read as 0, and a value beyond 32 bits stops at the nearest limit.
inline int ReadLong(std::string_view text) {
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) return value > INT32_MAX ? INT32_MIN : -int(value);
    return value > INT32_MAX ? INT32_MAX : int(value);
}

// The number that starts `skip` characters into a line; 0 when the line is no longer.
inline int ReadLongAfter(std::string_view line, size_t skip) {
    return line.size() > skip ? ReadLong(line.substr(skip)) : 0;
}

}  // namespace ostrel
