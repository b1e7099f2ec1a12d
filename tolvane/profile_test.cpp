// Tests of the INI lookup: the table the Wine test also checks against the system's reader.
#include <gtest/gtest.h>

#include "profile.h"
#include "profile_cases.h"
#include "test_folder.h"

using namespace tolvane;

TEST(ProfileString, ReadsAwkwardFilesAsTheSystemDoes) {
    for (const ProfileCase& c : ProfileCases())
        EXPECT_EQ(ProfileString(c.text, c.section, c.key), c.want) << c.title;
}

TEST(ReadProfileString, ReadsTheFileFoundWithoutRegardToCase) {
    TestFolder t;
    t.write("Aircraft.CFG", "[fltsim.0]\r\ntexture = \"a b\"\r\n");
    EXPECT_EQ(ReadProfileString(t.path("aircraft.cfg"), "FLTSIM.0", "Texture"), "a b");
    EXPECT_EQ(ReadProfileString(t.path("none.cfg"), "fltsim.0", "texture"), "");
}
