// Tests of scenery registration on a full-size scenery.cfg as FS9 writes it, and of name limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lines.h"
#include "ostrel.h"
#include "test_folder.h"

namespace {

// Splits a text into its lines, each with its line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string Shown(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return "\"" + out + "\"";
}

// Equal texts, or the first differing line with its neighbours, expected against actual.
::testing::AssertionResult SameText(const std::string& want, const std::string& got) {
    if (want == got) return ::testing::AssertionSuccess();
    auto a = Lines(want), b = Lines(got);
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto r = ::testing::AssertionFailure();
    r << "texts differ from line " << i + 1 << " (expected " << a.size() << " lines, got "
      << b.size() << ")\n";
    for (size_t k = i; k < std::max(a.size(), b.size()) && k < i + 6; ++k)
        r << "  line " << k + 1 << "\n    expected: " << (k < a.size() ? Shown(a[k]) : "(nothing)")
          << "\n    actual:   " << (k < b.size() ? Shown(b[k]) : "(nothing)") << "\n";
    return r;
}

std::string Printf(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// One area of the generated library.
struct Area {
    int number;
    std::string title, local;
    int layer;
    bool active, required;
};

constexpr const char* kGeneral =
    "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n";

// An area as FS9 writes it.
std::string Fs9Block(const Area& a) {
    return Printf("[Area.%03d]\r\n", a.number) + "Title=" + a.title + "\r\nLocal=" + a.local +
           "\r\nLayer=" + std::to_string(a.layer) + "\r\nActive=" + (a.active ? "TRUE" : "FALSE") +
           "\r\nRequired=" + (a.required ? "TRUE" : "FALSE") + "\r\n";
}

// 330 area numbers with gaps (every 37th missing, as earlier removals leave them), layers a
// permutation whose highest value does not belong to the highest area number.
std::vector<Area> Fs9Areas() {
    std::vector<Area> areas;
    for (int n = 1; n <= 330; ++n) {
        if (n % 37 == 0) continue;
        areas.push_back({n, "Region " + std::to_string(n) + " Scenery",
                         Printf("Scenery\\Reg%03d", n), (n * 17) % 331 + 1, n % 5 != 0, n <= 12});
    }
    return areas;
}

// The file: [General] and the areas, each section followed by an empty line.
std::string Fs9File(const std::vector<Area>& areas) {
    std::string text = std::string(kGeneral) + "\r\n";
    for (const Area& a : areas) text += Fs9Block(a) + "\r\n";
    return text;
}

// The area numbers of a file's "[Area.NNN]" headers, in order.
std::vector<int> AreaNumbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& line : Lines(text))
        if (line.compare(0, 6, "[Area.") == 0) numbers.push_back(std::atoi(line.c_str() + 6));
    return numbers;
}

TEST(SceneryCfg, Fs9LibraryOfHundredsOfAreasGainsOneAndLosesOneFromTheMiddle) {
    TestFolder t;
    const std::vector<Area> areas = Fs9Areas();
    ASSERT_EQ(areas.size(), 322u);
    const std::string original = Fs9File(areas);
    t.write("scenery.cfg", original);
    const std::string folder = t.path("").substr(0, t.path("").size() - 1);  // no trailing "\"

    // Add: one above area 330 and above the highest layer, 331 (area 292's; area 330 has 315).
    ASSERT_EQ(SetSceneryCfg(folder.c_str(), "Addon Scenery\\Kelvane Field", "KELV",
                            "Kelvane Field", 1, "Required=FALSE", ""),
              1);
    const std::string added =
        "[Area.331]\r\nTitle=Kelvane Field\r\nLocal=Addon Scenery\\Kelvane Field\r\n"
        "Active=TRUE\r\nLayer=332\r\nRequired=FALSE\r\n";
    EXPECT_TRUE(SameText(original + "\r\n" + added + "\r\n", t.read("scenery.cfg")));
    EXPECT_TRUE(SameText(original, t.read("scenerycfgKELV.000")));

    // Remove an area from the middle by its title.
    const int gone = 160;
    ASSERT_EQ(UnSetSceneryCfg(folder.c_str(), "", "KELV", "Region 160 Scenery"), 1);

    // Every section after [General] is preceded by one empty line; the removed one leaves that
    // line behind; the separators that ended the sections are gone.
    std::string want = kGeneral;
    std::vector<int> want_numbers;
    for (const Area& a : areas) {
        want += "\r\n";
        if (a.number == gone) continue;
        want += Fs9Block(a);
        want_numbers.push_back(a.number);
    }
    want += "\r\n" + added;
    want_numbers.push_back(331);
    const std::string result = t.read("scenery.cfg");
    EXPECT_TRUE(SameText(want, result));

    // The same in terms of the library: no renumbering, the gaps stay, area 160 is gone with
    // its lines, and its neighbours are intact.
    EXPECT_EQ(AreaNumbers(result), want_numbers);
    EXPECT_EQ(result.find("Region 160 Scenery"), std::string::npos);
    EXPECT_EQ(result.find("Reg160"), std::string::npos);
    auto at = std::find_if(areas.begin(), areas.end(), [&](const Area& a) { return a.number == gone; });
    ASSERT_TRUE(at != areas.end() && at != areas.begin() && at + 1 != areas.end());
    const std::string neighbours = Fs9Block(*(at - 1)) + "\r\n\r\n" + Fs9Block(*(at + 1));
    EXPECT_NE(result.find(neighbours), std::string::npos) << "areas 159 and 161 around the gap";

    // The working copy and the backups are gone.
    EXPECT_EQ(t.names(), std::vector<std::string>{"scenery.cfg"});
}

TEST(SceneryCfg, SecondAdditionToTheFs9LibraryCountsTheFirst) {
    TestFolder t;
    t.write("scenery.cfg", Fs9File(Fs9Areas()));
    const std::string folder = t.path("").substr(0, t.path("").size() - 1);
    ASSERT_EQ(SetSceneryCfgX(folder.c_str(), "A", "", "A", 0, "", "", 3), 1);
    ASSERT_EQ(SetSceneryCfg(folder.c_str(), "B", "", "B", 1, "", ""), 1);
    const std::string text = t.read("scenery.cfg");
    const std::string tail =
        "\r\n[Area.331]\r\nTitle=A\r\nLocal=A\r\nActive=FALSE\r\nLayer=3\r\n\r\n"
        "\r\n[Area.332]\r\nTitle=B\r\nLocal=B\r\nActive=TRUE\r\nLayer=332\r\n\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_TRUE(SameText(tail, text.substr(text.size() - tail.size())));
}

// A folder inside the test folder whose full name has exactly `length` characters.
std::string FolderOfLength(const TestFolder& t, size_t length) {
    std::string base = t.path("");
    std::string name(length - base.size(), 'f');
    t.mkdir(name);
    return base + name;
}

TEST(SceneryCfg, NamesUpTo255CharactersAreBuiltAndLongerOnesRefused) {
    TestFolder t;
    const std::string cfg = "[Area.001]\r\nTitle=A\r\n";

    // folder + "\scenery.cfg" (12 characters) fits up to 255.
    std::string fits = FolderOfLength(t, 243), over = FolderOfLength(t, 244);
    t.write(fits.substr(t.path("").size()) + "/scenery.cfg", cfg);
    t.write(over.substr(t.path("").size()) + "/scenery.cfg", cfg);
    EXPECT_EQ(SetSceneryCfg(fits.c_str(), "L", "", "B", 1, "", ""), 1);
    EXPECT_EQ(SetSceneryCfg(over.c_str(), "L", "", "B", 1, "", ""), 0);
    EXPECT_EQ(UnSetSceneryCfg(over.c_str(), "", "", "A"), 0);
    EXPECT_EQ(t.read(over.substr(t.path("").size()) + "/scenery.cfg"), cfg);

    // With a title and no tag the removal builds no backup name, so the 243-character folder
    // serves; with an empty title it deletes folder\scenerycfg.NNN, 258 characters: refused.
    EXPECT_EQ(UnSetSceneryCfg(fits.c_str(), "", "", "B"), 1);
    EXPECT_EQ(t.read(fits.substr(t.path("").size()) + "/scenery.cfg"), cfg + "\r\n");
    EXPECT_EQ(UnSetSceneryCfg(fits.c_str(), "", "", ""), 0);
}

TEST(SceneryCfg, TheBackupNameOfTheTagMustFitOrNothingIsDone) {
    TestFolder t;
    const std::string cfg = "[Area.001]\r\nTitle=A\r\n";
    t.write("scenery.cfg", cfg);
    const std::string folder = t.path("").substr(0, t.path("").size() - 1);
    // folder + "\scenerycfg" + tag + ".000" fits up to 255.
    const size_t room = 255 - folder.size() - 11 - 4;
    const std::string tag(room, 't'), longer(room + 1, 't');

    EXPECT_EQ(SetSceneryCfg(folder.c_str(), "L", longer.c_str(), "B", 1, "", ""), 0);
    EXPECT_EQ(UnSetSceneryCfg(folder.c_str(), "", longer.c_str(), "A"), 0);
    EXPECT_EQ(t.read("scenery.cfg"), cfg);
    EXPECT_EQ(t.names(), std::vector<std::string>{"scenery.cfg"});

    EXPECT_EQ(SetSceneryCfg(folder.c_str(), "L", tag.c_str(), "B", 1, "", ""), 1);
    EXPECT_EQ(t.read("scenerycfg" + tag + ".000"), cfg);
    EXPECT_EQ(UnSetSceneryCfg(folder.c_str(), "", tag.c_str(), "B"), 1);
    EXPECT_EQ(t.names(), std::vector<std::string>{"scenery.cfg"});
}

}  // namespace
