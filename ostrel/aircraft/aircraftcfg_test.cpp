// Tests of the aircraft configuration builder on a full aircraft folder with a dozen liveries.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel.h"
#include "test_folder.h"

namespace {

struct Livery {
    std::string texture;
    std::string title;
    std::string airline;
    bool installed;  // its texture folder holds wing_l.bmp
};

// The liveries in the order of their sections in aircraft.cfg.
const std::vector<Livery> kLiveries = {
    {"house", "Kestrel K-300 House Colours", "Kestrel", true},
    {"ARN", "Kestrel K-300 Aurora Air", "Aurora", true},
    {"NWA", "Kestrel K-300 Northwest", "Northwest Airlines", true},
    {"BRL", "Kestrel K-300 Boreal (textures not installed)", "Boreal", false},
    {"CAS", "Kestrel K-300 Cascade", "Cascade", true},
    {"DLT", "Kestrel K-300 Delta Lake Transport", "Deltalake", true},
    {"EAS", "Kestrel K-300 Eastsea", "Eastsea", true},
    {"FJR", "Kestrel K-300 Fjordair", "Fjordair", true},
    {"GLX", "Kestrel K-300 Galaxy (folder missing)", "Galaxy", false},
    {"HAW", "Kestrel K-300 Hawkline", "Hawkline", true},
    {"IBX", "Kestrel K-300 Ibex Express", "Ibex", true},
    {"JET", "Kestrel K-300 Jetstream", "Jetstream", true},
};

// A livery section's body as the simulator's files hold it, its empty line included.
std::string Body(const Livery& l, int number) {
    return "title=" + l.title + "\r\n"
           "sim=kestrel_k300\r\n"
           "model=\r\n"
           "panel=\r\n"
           "sound=\r\n"
           "texture=" + l.texture + "\r\n"
           "kb_checklists=kestrel_k300_check\r\n"
           "kb_reference=kestrel_k300_ref\r\n"
           "atc_id=N" + std::to_string(300 + number) + "K\r\n"
           "atc_airline=" + l.airline + "\r\n"
           "atc_flight_number=" + std::to_string(1200 + number) + "\r\n"
           "atc_heavy=0\r\n"
           "atc_parking_types=GATE,RAMP\r\n"
           "ui_manufacturer=Kestrel\r\n"
           "ui_type=K-300\r\n"
           "ui_variation=" + l.title.substr(14) + "\r\n"
           "description=The K-300 is a twin-engine short-haul airliner.\\n\\nLivery " +
           std::to_string(number) + ".\r\n"
           "\r\n";
}

const std::string kOldCore =
    "[General]\r\n"
    "atc_type=KESTREL\r\n"
    "atc_model=K300\r\n"
    "editable=1\r\n"
    "performance=Cruise speed 450 kts\r\n"
    "category=airplane\r\n"
    "\r\n"
    "[WEIGHT_AND_BALANCE]\r\n"
    "max_gross_weight = 150000\r\n"
    "empty_weight = 90000\r\n"
    "reference_datum_position = 0.0, 0.0, 0.0\r\n"
    "\r\n"
    "[flight_tuning]\r\n"
    "cruise_lift_scalar = 1.0\r\n"
    "parasite_drag_scalar = 1.0\r\n"
    "\r\n"
    "[GeneralEngineData]\r\n"
    "engine_type = 1\r\n"
    "Engine.0 = -10.5, -18.0, -5.0\r\n"
    "Engine.1 = -10.5, 18.0, -5.0\r\n";

std::string NewCore() {
    std::string core = kOldCore;
    core.replace(core.find("cruise_lift_scalar = 1.0"), 24, "cruise_lift_scalar = 0.9");
    return core;
}

// The folder as a script passes it: a Windows path without a trailing backslash.
std::string Folder(const TestFolder& t) {
    std::string p = t.path("");
    p.pop_back();
    return p;
}

std::string Header(int n) { return "[fltsim." + std::to_string(n) + "]\r\n"; }

class AircraftFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string cfg = "// Kestrel K-300, with the liveries of several operators\r\n\r\n";
        for (size_t i = 0; i < kLiveries.size(); ++i) {
            const Livery& l = kLiveries[i];
            cfg += Header(int(i)) + Body(l, int(i));
            if (l.installed) t.write("texture." + l.texture + "/wing_l.bmp", "BM");
            t.write("texture." + l.texture + "/fuselage.bmp", "BM");
        }
        t.write("aircraft.cfg", cfg + kOldCore);
        // Cascade already has a fragment of the second kind, Eastsea one of the first kind.
        t.write("CAScfg.txt", "[fltsim.4]\r\ntitle=Kestrel K-300 Cascade (fragment)\r\ntexture=CAS\r\n\r\n");
        t.write("cfg.EAS", "title=Kestrel K-300 Eastsea (fragment)\r\ntexture=EAS\r\n\r\n");
        t.write("core.cfg", kOldCore);
    }

    const Livery& Find(const std::string& texture) {
        for (const Livery& l : kLiveries)
            if (l.texture == texture) return l;
        throw std::runtime_error("no livery " + texture);
    }
    int Number(const std::string& texture) { return int(&Find(texture) - kLiveries.data()); }

    TestFolder t;
};

TEST_F(AircraftFolder, BuildSavesInstalledLiveriesAndRenumbersThem) {
    ASSERT_EQ(BuildAircraftCfg(Folder(t).c_str()), 1);

    // A fragment of its own body for every installed livery that had none.
    for (const char* texture : {"house", "ARN", "NWA", "DLT", "FJR", "HAW", "IBX", "JET"})
        EXPECT_EQ(t.read(std::string(texture) + "cfg.txt"), Body(Find(texture), Number(texture)))
            << texture;
    EXPECT_FALSE(t.exists("BRLcfg.txt"));
    EXPECT_FALSE(t.exists("GLXcfg.txt"));
    EXPECT_FALSE(t.exists("EAScfg.txt"));
    EXPECT_FALSE(t.exists("Aircraft.cfb"));

    // The first kind first, then the second kind in the folder's order (by upper-cased name).
    std::string want = Header(0) + "title=Kestrel K-300 Eastsea (fragment)\r\ntexture=EAS\r\n\r\n";
    int n = 1;
    for (const char* texture : {"ARN", "CAS", "DLT", "FJR", "HAW", "house", "IBX", "JET", "NWA"}) {
        std::string body = std::string(texture) == "CAS"
                               ? "title=Kestrel K-300 Cascade (fragment)\r\ntexture=CAS\r\n\r\n"
                               : Body(Find(texture), Number(texture));
        want += Header(n++) + body;
    }
    EXPECT_EQ(t.read("aircraft.cfg"), want + kOldCore);

    // Built again, everything comes from the fragments now and nothing changes.
    ASSERT_EQ(BuildAircraftCfg(Folder(t).c_str()), 1);
    EXPECT_EQ(t.read("aircraft.cfg"), want + kOldCore);
}

TEST_F(AircraftFolder, UpdateReplacesTheCorePartAndCorrectsTheAirline) {
    std::string old_cfg = t.read("aircraft.cfg");
    t.write("core.cfg", "// core part of the K-300 update\r\n" + NewCore());
    ASSERT_EQ(UpdateAircraftCfg(Folder(t).c_str()), 1);

    std::string want = "// Kestrel K-300, with the liveries of several operators\r\n\r\n";
    for (size_t i = 0; i < kLiveries.size(); ++i) {
        std::string body = Body(kLiveries[i], int(i));
        if (kLiveries[i].texture == "NWA")
            body.replace(body.find("atc_airline=Northwest Airlines\r\n"), 32,
                         "atc_airline=NORTHWEST\r\n");
        want += Header(int(i)) + body;
    }
    EXPECT_EQ(t.read("aircraft.cfg"), want + NewCore());
    EXPECT_EQ(t.read("aircraft.bak"), old_cfg);
    EXPECT_FALSE(t.exists("core.cfg"));
}

TEST_F(AircraftFolder, RenameCountsEveryFragmentOfTheSecondKind) {
    ASSERT_EQ(BuildAircraftCfg(Folder(t).c_str()), 1);
    EXPECT_EQ(RenameExtension(Folder(t).c_str(), "txt", "bak"), 9);
    for (const char* texture : {"ARN", "CAS", "DLT", "FJR", "HAW", "house", "IBX", "JET", "NWA"}) {
        EXPECT_TRUE(t.exists(std::string(texture) + "cfg.bak")) << texture;
        EXPECT_FALSE(t.exists(std::string(texture) + "cfg.txt")) << texture;
    }
    EXPECT_TRUE(t.exists("cfg.EAS"));
}

// Texture names are used whole, however long; a livery whose fragment could not be named is
// not dropped from the file: the rebuild is refused instead.
TEST(AircraftCfg, LongTextureNames) {
    TestFolder t;
    std::string longer(100, 'L');
    std::string body = "title=Long\r\ntexture=" + longer + "\r\n\r\n";
    t.write("aircraft.cfg", "[fltsim.0]\r\n" + body + "[General]\r\n");
    t.write("texture." + longer + "/wing_l.bmp", "BM");
    t.write("core.cfg", "[General]\r\n");
    ASSERT_EQ(BuildAircraftCfg(Folder(t).c_str()), 1);
    EXPECT_EQ(t.read(longer + "cfg.txt"), body);
    EXPECT_EQ(t.read("aircraft.cfg"), "[fltsim.0]\r\n" + body + "[General]\r\n");

    std::string too_long(240, 'T');  // the fragment's path would pass 255 characters
    std::string cfg = "[fltsim.0]\r\ntexture=" + too_long + "\r\n\r\n[General]\r\nold=1\r\n";
    t.write("aircraft.cfg", cfg);
    t.write("texture." + too_long + "/wing_l.bmp", "BM");
    EXPECT_EQ(BuildAircraftCfg(Folder(t).c_str()), 0);
    EXPECT_EQ(t.read("aircraft.cfg"), cfg);
}

}  // namespace
