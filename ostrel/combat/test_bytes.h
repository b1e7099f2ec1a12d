// test_bytes.h -- binary fixtures of the combat tests kept as text: hex dumps both ways.
#pragma once

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

// "03 00 68" ... : the bytes as upper-case hex pairs separated by blanks.
inline std::string Hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

// The bytes of a hex text: pairs of hex digits; blanks, line ends and "#..." comments to the
// end of a line are skipped; "z32" stands for 32 zero bytes; a quoted "text" stands for its
// characters.
inline std::string Unhex(std::string_view text) {
    std::string out;
    auto digit = [](char c) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("bad hex digit");
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
    };
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            if (end == std::string_view::npos) throw std::invalid_argument("open quote");
            out.append(text.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == 'z') {
            size_t n = 0;
            for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
                n = n * 10 + static_cast<size_t>(text[i] - '0');
            out.append(n, '\0');
        } else {
            if (i + 1 >= text.size()) throw std::invalid_argument("odd hex digits");
            out += static_cast<char>(digit(c) * 16 + digit(text[i + 1]));
            i += 2;
        }
    }
    return out;
}
