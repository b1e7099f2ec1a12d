// Tests of text mode and the piece-wise line reader.
#include <gtest/gtest.h>

#include "platform.h"
#include "test_folder.h"
#include "textio.h"

using ostrel::TextFile;

namespace {
std::vector<std::string> Pieces(const TestFolder& t, const std::string& content, size_t max) {
    t.write("f", content);
    TextFile f(t.path("f"), "r");
    std::vector<std::string> out;
    std::string line;
    while (f.read_line(line, max)) out.push_back(line);
    return out;
}
}  // namespace

TEST(TextFile, ReadsCrLfAsLfAndKeepsEveryOtherByte) {
    TestFolder t;
    using V = std::vector<std::string>;
    EXPECT_EQ(Pieces(t, "a\r\nb\nc", 254), (V{"a\n", "b\n", "c"}));
    EXPECT_EQ(Pieces(t, "a\rb\r\r\n", 254), (V{"a\rb\r\n"}));
    EXPECT_EQ(Pieces(t, std::string("x\0y\x1A\n", 5), 254), (V{std::string("x\0y\x1A\n", 5)}));
    EXPECT_EQ(Pieces(t, "", 254), V{});
    EXPECT_EQ(Pieces(t, "\r", 254), V{"\r"});
}

TEST(TextFile, SplitsLongLinesIntoPiecesOfAtMostMax) {
    TestFolder t;
    std::string line(600, 'x');
    auto p = Pieces(t, line + "\r\nend", 254);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].size(), 254u);
    EXPECT_EQ(p[1].size(), 254u);
    EXPECT_EQ(p[2], std::string(92, 'x') + "\n");
    EXPECT_EQ(p[3], "end");
    // A CR LF pair that straddles a piece boundary still reads as one LF.
    auto q = Pieces(t, "abc\r\n", 3);
    EXPECT_EQ(q, (std::vector<std::string>{"abc", "\n"}));
}

TEST(TextFile, WritesLfAsCrLf) {
    TestFolder t;
    {
        TextFile f(t.path("w"), "w");
        f.write("a\nb\r\n\n");
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(t.read("w"), "a\r\nb\r\r\n\r\n");
    {
        TextFile f(t.path("w"), "r+");
        ASSERT_TRUE(f.seek_end());
        f.write("c");
    }
    EXPECT_EQ(t.read("w"), "a\r\nb\r\r\n\r\nc");
}

TEST(TextFile, ReadsNoFurtherThanTheSizeAtOpening) {
    TestFolder t;
    t.write("f", "a\n");
    TextFile in(t.path("f"), "r");
    TextFile out(t.path("f"), "a");
    std::string line;
    int pieces = 0;
    while (in.read_line(line)) {
        ++pieces;
        out.write(line);
        std::fflush(nullptr);
    }
    out.close();
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(t.read("f"), "a\na\r\n");
}

TEST(TextFile, ReportsAFailedWrite) {
    TestFolder t;
    plat::inject_failure(plat::Op::Write, "w");
    TextFile f(t.path("w"), "w");
    EXPECT_FALSE(f.write("x\n"));
    EXPECT_FALSE(f.close());
    plat::clear_failures();
}
