// rows_simcfg.cpp -- crash rows for the configuration, section, XML, visibility and quick
// combat edits.
#include "crash_rows.h"
#include "ostrel.h"
#include "sim_inputs.h"

using namespace siminputs;

namespace {

crash::Register set_section({"SetSectionEntry, 2,000 sections",
                             [](const fs::path& d) { Write(d / "fs9.cfg", IniFile(2000)); },
                             [] { return SetSectionEntry(".", "fs9.cfg", "T", "[Section.1000]", "Key07=", "new"); },
                             {"fs9.cfg"}});

crash::Register remove_section({"RemoveSection, 2,000 sections",
                                [](const fs::path& d) { Write(d / "fs9.cfg", IniFile(2000)); },
                                [] { return RemoveSection(".", "fs9.cfg", "T", "[Section.1000]"); },
                                {"fs9.cfg"}});

crash::Register set_cfg({"SetFS2000Cfg, 2,000 sections",
                         [](const fs::path& d) { Write(d / "fs2000.cfg", IniFile(2000)); },
                         [] { return SetFS2000Cfg(".", "T", "Key07=", "7"); },
                         {"fs2000.cfg"}});

crash::Register set_cheat({"SetCFS2Cheat, 2,000 sections",
                           [](const fs::path& d) {
                               Write(d / "cfs2.cfg", IniFile(2000) + "[CHEATS]\r\ninvulnerable=0\r\n");
                           },
                           [] { return SetCFS2Cheat(".", "cfs2.cfg", "T", "unlimited_ammo=1"); },
                           {"cfs2.cfg"}});

crash::Register set_xml({"SetXML, 3,000 elements",
                         [](const fs::path& d) { Write(d / "dll.xml", XmlFile(3000)); },
                         [] { return SetXML("dll.xml", "T", "SimBase.Document", "<Launch.Addon>"); },
                         {"dll.xml"}});

crash::Register set_vis({"SetSceneryVis, 1,500 entries",
                         [](const fs::path& d) { Write(d / "scenery" / "world.vis", VisList(1500)); },
                         [] { return SetSceneryVis(".", "Addon Scenery\\New", "T", "New Area", 3); },
                         {"scenery/world.vis"}});

crash::Register unset_vis({"UnSetSceneryVis, 1,500 entries",
                           [](const fs::path& d) { Write(d / "scenery" / "world.vis", VisList(1500)); },
                           [] { return UnSetSceneryVis(".", "Addon Scenery\\Area700", "T", "Area 700"); },
                           {"scenery/world.vis"}});

crash::Register add_qc({"AddQuickCombat, 2,000 options",
                        [](const fs::path& d) {
                            Write(d / "Quickcom" / "qc_plane.qcb", QuickCombatList(2000));
                            Write(d / "planes.txt", "#Kelvane K-4\r\nAircraft=kelvane_k4\r\nSkill=2\r\n");
                        },
                        [] { return AddQuickCombat(".", "planes.txt", "T"); },
                        {"Quickcom/qc_plane.qcb"},
                        {"Quickcom/qc_planeT.bak"}});

crash::Register remove_qc({"RemoveQuickCombat, 2,000 options",
                           [](const fs::path& d) {
                               std::string list = QuickCombatList(1000);
                               list += ";;======Added by T ======\r\n[option.1000]\r\nAircraft=k4\r\n"
                                       ";;======Added by T ======\r\n";
                               Write(d / "Quickcom" / "qc_plane.qcb", list + QuickCombatList(1000));
                           },
                           [] { return RemoveQuickCombat(".", "T"); },
                           {"Quickcom/qc_plane.qcb"},
                           {"Quickcom/temp.bak"}});

}  // namespace
