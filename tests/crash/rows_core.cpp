// rows_core.cpp -- crash rows for the text edits, scenery registration and the aircraft builder.
#include "crash_rows.h"
#include "ostrel.h"
#include "sim_inputs.h"

using namespace siminputs;

namespace {

crash::Register remove_text({"RemoveTextFromFile, 2 MB text",
                             [](const fs::path& d) {
                                 Write(d / "big.txt", TextLines(2 << 20));
                                 Write(d / "big.txtT.000", "an older backup");
                             },
                             [] {
                                 return RemoveTextFromFile("big.txt",
                                     "key_00007=value 49, 7, 7 ; a setting of the part\n", "T");
                             },
                             {"big.txt"}});

crash::Register unset_scenery({"UnSetSceneryCfg, 3,000 areas",
                               [](const fs::path& d) {
                                   Write(d / "scenery.cfg", SceneryCfg(3000));
                                   Write(d / "scenerycfgT.000", "backup");
                               },
                               [] { return UnSetSceneryCfg(".", "", "T", "Addon Scenery 1500"); },
                               {"scenery.cfg"}});

crash::Register build_aircraft({"BuildAircraftCfg, 60 liveries",
                                [](const fs::path& d) { AircraftFolder(d, 60, 600 << 10); },
                                [] { return BuildAircraftCfg("."); },
                                {"aircraft.cfg"}});

// Installed liveries (texture folder with its marker file) that have no fragment yet: the
// builder first writes one for each, through its scratch file, then rebuilds.
crash::Register build_installed({"BuildAircraftCfg, 30 liveries to keep first",
                                 [](const fs::path& d) {
                                     AircraftFolder(d, 60, 200 << 10);
                                     for (int n = 30; n < 60; ++n) {
                                         std::string t = "livery" + std::to_string(n);
                                         fs::remove(d / ("cfg." + t));
                                         Write(d / ("texture." + t) / "wing_l.bmp", "BM");
                                     }
                                 },
                                 [] { return BuildAircraftCfg("."); },
                                 {"aircraft.cfg"}});

crash::Register update_aircraft({"UpdateAircraftCfg, 200 liveries",
                                 [](const fs::path& d) {
                                     AircraftFolder(d, 200, 900 << 10);
                                     Write(d / "core.cfg", CorePart(1 << 20));
                                 },
                                 [] { return UpdateAircraftCfg("."); },
                                 {"aircraft.cfg"},
                                 {"aircraft.bak"}});

}  // namespace

std::vector<crash::KillJob> crash::KillJobs() {
    return {
        {"RemoveTextFromFile, 10 MB text", "big.txt",
         [](const fs::path& d) { Write(d / "big.txt", TextLines(10 << 20)); },
         {"RemoveTextFromFile", "big.txt", "key_00007=value 49, 7, 7 ; a setting of the part\n", ""}},
        {"UnSetSceneryCfg, 30,000 areas", "scenery.cfg",
         [](const fs::path& d) { Write(d / "scenery.cfg", SceneryCfg(30000)); },
         {"UnSetSceneryCfg", ".", "", "", "Addon Scenery 15000"}},
    };
}
