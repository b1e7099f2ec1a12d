// Tests of the safe replacement every edit writes through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform.h"
#include "testing.h"
#include "lines.h"
#include "rewrite.h"
#include "test_folder.h"

using namespace ostrel;

namespace {

// Rewrites f.cfg through w.tmp with every line in upper case.
Rewrite Upper(const TestFolder& t) {
    return RewriteFile(t.path("f.cfg"), t.path("w.tmp"), [](TextFile& in, TextFile& out) {
        std::string line;
        while (in.read_line(line)) {
            for (char& c : line) c = char(std::toupper(static_cast<unsigned char>(c)));
            out.write(line);
        }
    });
}

}  // namespace

TEST(RewriteFile, AFailureAtAnyStepLeavesTheFileAsItWasAndNothingBeside) {
    struct Row {
        plat::Op op;
        const char* part;
        Rewrite want;
    } rows[] = {
        {plat::Op::Copy, "w.tmp", Rewrite::NoCopy},
        {plat::Op::Open, "w.tmp", Rewrite::NoRead},
        {plat::Op::OpenWrite, "f.cfg", Rewrite::NoWrite},
        {plat::Op::Write, "f.cfg", Rewrite::WriteFailed},
        {plat::Op::Replace, "f.cfg", Rewrite::WriteFailed},
    };
    for (const Row& r : rows) {
        TestFolder t;
        t.write("f.cfg", "one\r\ntwo\r\n");
        plat::inject_failure(r.op, r.part);
        EXPECT_EQ(Upper(t), r.want) << r.part;
        plat::clear_failures();
        EXPECT_EQ(t.read("f.cfg"), "one\r\ntwo\r\n") << r.part;
        EXPECT_EQ(t.names(), std::vector<std::string>{"f.cfg"}) << r.part;
    }
    TestFolder t;
    t.write("f.cfg", "one\r\ntwo\r\n");
    EXPECT_EQ(Upper(t), Rewrite::Done);
    EXPECT_EQ(t.read("f.cfg"), "ONE\r\nTWO\r\n");
    EXPECT_EQ(t.names(), std::vector<std::string>{"f.cfg"});
}

TEST(RewriteFile, KeepsPermissionBitsAndSymbolicLinks) {
    TestFolder t;
    t.write("real/f.cfg", "a\r\n");
    ::chmod(t.local("real/f.cfg").c_str(), 0640);
    std::filesystem::create_symlink(t.local("real/f.cfg"), t.local("f.cfg"));
    EXPECT_EQ(Upper(t), Rewrite::Done);
    EXPECT_TRUE(std::filesystem::is_symlink(t.local("f.cfg")));
    EXPECT_EQ(t.read("real/f.cfg"), "A\r\n");
    struct stat st;
    ASSERT_EQ(::stat(t.local("real/f.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(t.exists("real/f.cfg~new"));
}

TEST(RewriteFile, RefusesAFolderAndWritesNothingBesideIt) {
    TestFolder t;
    t.mkdir("f.cfg");
    EXPECT_NE(Upper(t), Rewrite::Done);
    EXPECT_TRUE(std::filesystem::is_directory(t.local("f.cfg")));
    EXPECT_EQ(t.names(), std::vector<std::string>{"f.cfg"});
}

TEST(WriteFileAnew, WritesExactBytesOrLeavesTheFileWhole) {
    TestFolder t;
    std::string bytes(3 * kTextBlock + 17, '\n');
    bytes[5] = '\r';
    bytes[6] = '\0';
    t.write("list.gsl", "old");
    EXPECT_TRUE(WriteFileAnew(t.path("list.gsl"), bytes));
    EXPECT_EQ(t.read("list.gsl"), bytes);
    plat::inject_failure(plat::Op::Write, "list.gsl");
    EXPECT_FALSE(WriteFileAnew(t.path("list.gsl"), "new"));
    plat::clear_failures();
    EXPECT_EQ(t.read("list.gsl"), bytes);
    EXPECT_EQ(t.names(), std::vector<std::string>{"list.gsl"});
}

TEST(CopyFile, OverAnExistingFileReplacesItWholeAndNeverClobbersWhenAsked) {
    TestFolder t;
    t.write("a", "new content");
    t.write("b", "old");
    std::filesystem::create_symlink(t.local("b"), t.local("link"));
    EXPECT_FALSE(plat::copy_file(t.path("a"), t.path("b"), true));
    EXPECT_EQ(t.read("b"), "old");
    EXPECT_TRUE(plat::copy_file(t.path("a"), t.path("link"), false));
    EXPECT_TRUE(std::filesystem::is_symlink(t.local("link")));
    EXPECT_EQ(t.read("b"), "new content");
    plat::inject_failure(plat::Op::Replace, "c");
    EXPECT_FALSE(plat::copy_file(t.path("a"), t.path("c"), true));
    plat::clear_failures();
    EXPECT_EQ(t.names(), (std::vector<std::string>{"a", "b", "link"}));
}

// Bytes as text mode reads them (CR LF as LF) and writes them (LF as CR LF).
static std::string Decode(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) out += bytes[i];
    return out;
}
static std::string Encode(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(RewriteFile, WritesNothingWhenNothingChangesAndTheExactBytesOtherwise) {
    std::mt19937 rng(7);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const size_t sizes[] = {0, 1, kTextBlock - 1, kTextBlock, kTextBlock + 1, 3 * kTextBlock + 5, 12345};
    for (size_t size : sizes) {
        for (int kind = 0; kind < 5; ++kind) {
            std::string old;
            while (old.size() < size) {
                old += std::string(below(90), char('a' + below(26)));
                old += below(8) == 0 ? "\n" : "\r\n";  // now and then a line end of LF alone
            }
            old.resize(size);
            std::string text = Decode(old), want = text;
            switch (kind) {
                case 0: break;                                                    // as it was
                case 1: if (!want.empty()) want[below(want.size())] ^= 0x20; break;  // one byte
                case 2: want.resize(below(want.size() + 1)); break;              // cut short
                case 3: want += "tail\n"; break;                                  // longer
                case 4: want.insert(below(want.size() + 1), "x"); break;          // one byte more
            }
            TestFolder t;
            t.write("f.cfg", old);
            struct stat before;
            ASSERT_EQ(::stat(t.local("f.cfg").c_str(), &before), 0);
            Rewrite r = RewriteFile(t.path("f.cfg"), t.path("w.tmp"), [&](TextFile& in, TextFile& out) {
                std::string piece;
                while (in.read_line(piece)) {}
                // Written in pieces of any size, as edits write.
                for (size_t at = 0; at < want.size();) {
                    size_t n = std::min(want.size() - at, 1 + below(3 * kTextBlock / 2));
                    out.write(std::string_view(want).substr(at, n));
                    at += n;
                }
            });
            ASSERT_EQ(r, Rewrite::Done) << size << "/" << kind;
            std::string expected = Encode(want);
            std::string got = t.read("f.cfg");
            EXPECT_TRUE(got == expected) << size << "/" << kind << ": " << got.size() << " bytes, not "
                                         << expected.size();
            struct stat after;
            ASSERT_EQ(::stat(t.local("f.cfg").c_str(), &after), 0);
            // The file was replaced exactly when its bytes had to change.
            EXPECT_EQ(after.st_ino == before.st_ino, expected == old) << size << "/" << kind;
            EXPECT_EQ(t.names(), std::vector<std::string>{"f.cfg"}) << size << "/" << kind;
        }
    }
}

// Pieces kept from the working copy, dropped, changed or added, at random, on texts with lone
// CRs, line ends of LF alone, NUL bytes and lines longer than a piece: the file always holds
// what writing every piece would give, and is left alone exactly when that is what it held.
TEST(RewriteFile, KeptPiecesGiveWhatWritingThemGives) {
    std::mt19937 rng(11);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    for (int round = 0; round < 60; ++round) {
        std::string old;
        size_t size = round % 3 == 0 ? below(300) : below(4 * kTextBlock);
        const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ""};
        while (old.size() < size) {
            old += std::string(below(round % 4 == 0 ? 600 : 60), char('a' + below(26)));
            if (below(50) == 0) old += '\0';
            old += ends[below(6)];
        }
        int change = round % 5;  // 0: keep everything
        TestFolder t;
        t.write("f.cfg", old);
        struct stat before;
        ASSERT_EQ(::stat(t.local("f.cfg").c_str(), &before), 0);
        std::string want;
        Rewrite r = RewriteFile(t.path("f.cfg"), t.path("w.tmp"), [&](TextFile& in, TextFile& out) {
            std::string_view piece;
            while (in.read_piece(piece, below(3) == 0 ? 1022 : kLinePiece)) {
                size_t what = change == 0 ? 0 : below(12);
                if (what == 1) continue;  // dropped
                if (what == 2) {          // changed
                    std::string other = std::string(piece) + "!";
                    out.write(other);
                    want += other;
                } else if (what == 3) {   // written as read
                    out.write(piece);
                    want += piece;
                } else {
                    if (what == 4) {      // a line added before it
                        out.write("added\n");
                        want += "added\n";
                    }
                    out.keep(in, piece);
                    want += piece;
                }
            }
        });
        ASSERT_EQ(r, Rewrite::Done) << round;
        std::string expected = Encode(want), got = t.read("f.cfg");
        EXPECT_TRUE(got == expected) << round << ": " << got.size() << " bytes, not " << expected.size();
        struct stat after;
        ASSERT_EQ(::stat(t.local("f.cfg").c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, expected == old) << round;
        EXPECT_EQ(t.names(), std::vector<std::string>{"f.cfg"}) << round;
    }
}

// Pieces kept one by one, and runs passed over by next_piece, give byte for byte what writing
// every piece gives: also across blocks, in runs longer than a block, and where a line end of
// LF alone must be written as CR LF.
TEST(RewriteFile, PassedOverRunsGiveWhatKeepingEachPieceGives) {
    std::mt19937 rng(13);
    auto below = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    for (int round = 0; round < 100; ++round) {
        std::string old;
        // Some rounds with a key line now and then only: runs that span several blocks; in the
        // last ones only after two blocks of many key lines, whose short runs fill the write
        // block.
        bool sparse_from_start = round >= 80 && round < 90;
        size_t size = round >= 80      ? 5 * kTextBlock + below(kTextBlock)
                      : round % 4 == 0 ? below(300)
                                       : below(3 * kTextBlock);
        const char* starts[] = {"key=", "KEY=", "[S]", "other", "k", "", "x"};
        const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ""};
        while (old.size() < size) {
            bool sparse = sparse_from_start || (round >= 90 && old.size() > 2 * kTextBlock);
            old += starts[sparse ? (below(3000) == 0 ? 0 : 2 + below(5)) : below(7)];
            old += std::string(below(round % 5 == 0 ? 400 : 40), char('a' + below(26)));
            old += round >= 80 && round % 2 == 0 ? "\r\n" : ends[below(6)];
        }
        size_t max = round % 3 == 0 ? 1022 : kLinePiece;
        enum Way { kWritten, kKept, kPassed };
        auto rewrite = [&](Way way) {
            TestFolder t;
            t.write("f.cfg", old);
            Rewrite r = RewriteFile(t.path("f.cfg"), t.path("w.tmp"), [&](TextFile& in, TextFile& out) {
                auto chosen = [](std::string_view p) { return LineStart(p, "key=") != 0 && p.size() % 3 != 0; };
                std::string_view piece;
                if (way == kPassed) {
                    while (in.next_piece({"key="}, max, chosen, piece, &out)) out.write("key=new\n");
                } else {
                    while (in.read_piece(piece, max)) {
                        if (chosen(piece)) out.write("key=new\n");
                        else if (way == kKept) out.keep(in, piece);
                        else out.write(piece);
                    }
                }
            });
            EXPECT_EQ(r, Rewrite::Done) << round;
            return t.read("f.cfg");
        };
        // Writing every piece is what keeping and passing over must give.
        std::string written = rewrite(kWritten), kept = rewrite(kKept), passed = rewrite(kPassed);
        EXPECT_TRUE(kept == written) << round << ": " << kept.size() << " bytes, not " << written.size();
        EXPECT_TRUE(passed == written) << round << ": " << passed.size() << " bytes, not " << written.size();
    }
}
