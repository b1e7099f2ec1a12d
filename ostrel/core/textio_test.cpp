// Tests of text mode and the piece-wise line reader.
#include <gtest/gtest.h>

#include <random>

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

namespace {

// The reader as a byte-at-a-time model: the meaning the block reader must keep exactly.
std::vector<std::string> ModelPieces(const std::string& bytes, size_t max) {
    std::vector<std::string> out;
    size_t i = 0;
    auto get = [&]() -> int {
        if (i >= bytes.size()) return -1;
        char c = bytes[i++];
        if (c == '\r' && i < bytes.size() && bytes[i] == '\n') {
            ++i;
            return '\n';
        }
        return static_cast<unsigned char>(c);
    };
    for (;;) {
        std::string line;
        while (line.size() < max) {
            int c = get();
            if (c < 0) break;
            line.push_back(char(c));
            if (c == '\n') break;
        }
        if (line.empty()) return out;
        out.push_back(line);
    }
}

}  // namespace

TEST(TextFile, BlockReaderAgreesWithTheByteModelAcrossBlockEdges) {
    TestFolder t;
    std::mt19937 rng(7);
    const char alphabet[] = {'a', 'b', '\r', '\n', '\0', 'x'};
    for (int round = 0; round < 12; ++round) {
        // Sizes around one and two blocks, so CR LF pairs and pieces straddle block edges.
        size_t size = ostrel::kTextBlock * (round % 3) + (rng() % 300) + (round % 2 ? ostrel::kTextBlock - 150 : 0);
        std::string bytes(size, 'a');
        for (char& c : bytes) c = alphabet[rng() % (round < 6 ? 6 : 4)];
        if (round == 0 && size > 0) bytes[ostrel::kTextBlock % size] = '\r';
        for (size_t max : {size_t(1), size_t(3), ostrel::kLinePiece, size_t(1022)})
            ASSERT_EQ(Pieces(t, bytes, max), ModelPieces(bytes, max)) << "round " << round << " max " << max;
    }
    // A long run of CR LF pairs laid exactly over a block edge.
    std::string edge(ostrel::kTextBlock - 1, 'q');
    edge += "\r\n\r\r\nend";
    EXPECT_EQ(Pieces(t, edge, ostrel::kLinePiece), ModelPieces(edge, ostrel::kLinePiece));
}

TEST(TextFile, WritesLargeTextsWholeInBlocks) {
    TestFolder t;
    std::string text, want;
    for (int n = 0; n < 40000; ++n) {
        std::string line = "line " + std::to_string(n) + (n % 7 ? "\n" : "");
        text += line;
        want += n % 7 ? line.substr(0, line.size() - 1) + "\r\n" : line;
    }
    {
        TextFile f(t.path("w"), "w");
        for (size_t at = 0; at < text.size(); at += 1000) f.write(std::string_view(text).substr(at, 1000));
        EXPECT_TRUE(f.close());
    }
    EXPECT_EQ(t.read("w"), want);
}
