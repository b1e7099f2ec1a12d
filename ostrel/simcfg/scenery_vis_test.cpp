// Tests of the visibility list at the limit of its 16-bit length, and of many entries added and
// removed in any order, on lists of random bytes too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lines.h"
#include "ostrel.h"
#include "test_folder.h"

namespace {

constexpr size_t kHead = 332;

unsigned Get2(const std::string& image, size_t at) {
    return unsigned(uint8_t(image[at])) | unsigned(uint8_t(image[at + 1])) << 8;
}

void Put2(std::string& image, size_t at, unsigned v) {
    image[at] = char(v & 0xFF);
    image[at + 1] = char((v >> 8) & 0xFF);
}

// A list of `size` bytes: a head of varied bytes with both length fields set, then `body`
// padded with 0x55 bytes (or cut) to the size.
std::string List(size_t size, std::string body = "") {
    std::string image(kHead, '\0');
    for (size_t i = 0; i < kHead; ++i) image[i] = char((i * 7 + 3) & 0xFF);
    body.resize(size - kHead, '\x55');
    image += body;
    Put2(image, 0, unsigned(size & 0xFFFF));
    Put2(image, 12, unsigned((size - 1) & 0xFFFF));
    return image;
}

std::string Entry(const std::string& folder, const std::string& text, int value) {
    return std::string("\x00\x01\x1E", 3) + char(value & 0xFF) + folder + "\\*.BGL" + '\0' + text;
}

// Where one list is, as a script names it.
struct VisFolder {
    TestFolder t;
    std::string sim = t.path("").substr(0, t.path("").size() - 1);
    void put(const std::string& image) const { t.write("scenery/world.vis", image); }
    std::string get() const { return t.read("scenery/world.vis"); }
};

::testing::AssertionResult SoundLengths(const std::string& image) {
    if (image.size() >= kHead && Get2(image, 0) == image.size() && Get2(image, 12) == image.size() - 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "size " << image.size() << ", length fields "
                                         << Get2(image, 0) << " and " << Get2(image, 12);
}

TEST(SceneryVis, ListGrowsUpTo65535BytesAndNoFurther) {
    VisFolder v;
    const std::string entry = Entry("Addon\\Kelvane", "Kelvane Field", 3);
    const std::string full = List(0xFFFF - entry.size(), Entry("Scenery\\World", "World", 5));
    v.put(full);
    ASSERT_EQ(SetSceneryVis(v.sim.c_str(), "Addon\\Kelvane", "T", "Kelvane Field", 3), 1);
    const std::string grown = v.get();
    ASSERT_EQ(grown.size(), 0xFFFFu);
    EXPECT_TRUE(SoundLengths(grown));
    EXPECT_EQ(grown.substr(kHead, entry.size()), entry);
    EXPECT_TRUE(v.t.exists("scenery/worldvisT.000"));

    // One byte more would not fit the length field: refused, the list and backups as they were.
    EXPECT_EQ(SetSceneryVis(v.sim.c_str(), "A", "T", "", 0), 0);
    EXPECT_EQ(v.get(), grown);
    EXPECT_FALSE(v.t.exists("scenery/worldvisT.001"));

    // The largest list is still read whole for a removal.
    ASSERT_EQ(UnSetSceneryVis(v.sim.c_str(), "ADDON\\KELVANE", "T", "kelvane field"), 1);
    EXPECT_EQ(v.get(), full);
    EXPECT_FALSE(v.t.exists("scenery/worldvisT.000"));
}

TEST(SceneryVis, ListsLargerThanTheLengthFieldCanSayAreRefused) {
    // 65536 bytes: the field can only be wrong (0 or anything else); 70000 with 70000 & 0xFFFF.
    for (size_t size : {size_t(0x10000), size_t(70000)}) {
        for (unsigned field : {unsigned(size & 0xFFFF), 0xFFFFu}) {
            VisFolder v;
            std::string image = List(size, Entry("Addon\\Kelvane", "Kelvane Field", 3));
            Put2(image, 0, field);
            v.put(image);
            EXPECT_EQ(SetSceneryVis(v.sim.c_str(), "A", "T", "x", 0), 0) << size << " " << field;
            EXPECT_EQ(UnSetSceneryVis(v.sim.c_str(), "Addon\\Kelvane", "T", "Kelvane Field"), 0)
                << size << " " << field;
            EXPECT_EQ(v.get(), image);
            EXPECT_FALSE(v.t.exists("scenery/worldvisT.000"));
        }
    }
}

// Texts of random bytes other than zero, short and long, some of them one another's prefixes.
std::string RandomText(std::mt19937& rng, size_t max) {
    std::string s(std::uniform_int_distribution<size_t>(0, max)(rng), 'a');
    for (char& c : s) c = char(std::uniform_int_distribution<int>(1, 255)(rng));
    return s;
}

TEST(SceneryVis, EntriesAddedAndRemovedInAnyOrderGiveTheListBack) {
    std::mt19937 rng(11);
    for (int round = 0; round < 6; ++round) {
        VisFolder v;
        const std::string original = List(kHead + 40, Entry("Scenery\\World", "World", 5));
        v.put(original);
        struct Added {
            std::string folder, text;
        };
        std::vector<Added> added;
        const std::vector<std::string> folders = {"A", "a", "Addon\\K", "ADDON\\k", "Addon\\K\\x"};
        for (int i = 0; i < 12; ++i) {
            Added a{folders[rng() % folders.size()], RandomText(rng, i % 3 == 0 ? 255 : 6)};
            ASSERT_EQ(SetSceneryVis(v.sim.c_str(), a.folder.c_str(), "", a.text.c_str(), int(rng())), 1);
            ASSERT_TRUE(SoundLengths(v.get()));
            added.push_back(a);
        }
        std::shuffle(added.begin(), added.end(), rng);
        for (const Added& a : added) {
            size_t before = v.get().size();
            ASSERT_EQ(UnSetSceneryVis(v.sim.c_str(), a.folder.c_str(), "", a.text.c_str()), 1);
            std::string after = v.get();
            ASSERT_TRUE(SoundLengths(after));
            ASSERT_EQ(after.size(), before - (a.folder.size() + 6 + a.text.size() + 5));
        }
        EXPECT_EQ(v.get(), original) << "round " << round;
    }
}

TEST(SceneryVis, RemovalFromListsOfRandomBytesTakesOnlyAWholeEntryOrNothing) {
    std::mt19937 rng(1111);
    int removed = 0;
    for (int round = 0; round < 1000; ++round) {
        // Entries whole and broken (a pattern without its zero byte, a value byte of 0), strung
        // together and cut at a random length, so that the walk meets every kind of end.
        const std::vector<std::string> patterns = {"A\\*.BGL", "a\\*.bgl", "A\\*.BG", "B\\*.BGL", ""};
        const std::vector<std::string> texts = {"", "x", "xx", "X"};
        std::string body;
        for (size_t n = rng() % 5; n > 0; --n) {
            body += std::string("\0\x01\x1E", 3) + char(rng() % 3);
            body += patterns[rng() % patterns.size()];
            if (rng() % 5) body += '\0';
            body += texts[rng() % texts.size()];
        }
        body.resize(std::uniform_int_distribution<size_t>(0, body.size())(rng));
        VisFolder v;
        const std::string image = List(kHead + body.size(), body);
        v.put(image);
        const char* folder = rng() % 2 ? "A" : "a";
        std::string text(rng() % 3, 'x');
        int result = UnSetSceneryVis(v.sim.c_str(), folder, "", text.c_str());
        const std::string after = v.get();
        if (result == 0) {
            EXPECT_EQ(after, image) << "round " << round;
            continue;
        }
        // The entry taken out must be whole: its pattern and text, then a zero byte or the end.
        const size_t size = 1 + 6 + text.size() + 5;
        ASSERT_TRUE(SoundLengths(after)) << "round " << round;
        ASSERT_EQ(after.size(), image.size() - size) << "round " << round;
        bool found = false;
        for (size_t at = kHead; at + size <= image.size() && !found; ++at) {
            std::string rest = image.substr(0, at) + image.substr(at + size);
            Put2(rest, 0, unsigned(rest.size()));
            Put2(rest, 12, unsigned(rest.size() - 1));
            std::string entry = image.substr(at + 4, size - 4);
            found = rest == after && ostrel::IsEqual(entry, std::string("A\\*.BGL") + '\0' + text) &&
                    (at + size == image.size() || image[at + size] == '\0');
        }
        EXPECT_TRUE(found) << "round " << round;
        ++removed;
    }
    // Both ways out must have been taken many times.
    EXPECT_GT(removed, 30);
    EXPECT_LT(removed, 900);
}

}  // namespace
