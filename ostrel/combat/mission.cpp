// mission.cpp -- mission files generated from layouts, from fixed templates.
#include "mission.h"

#include <cstdio>

#include "codec.h"
#include "layout.h"
#include "numtext.h"
#include "textio.h"

namespace ostrel {

namespace {

// The two variants of the mission text, line by line where they differ.
struct Variant {
    const char* mission_type;
    const char* aircraft_name;
    const char* unit_name;
    const char* unit_type_name;
};
constexpr Variant kFull = {"mission_type=8\n", "player_aircraft_name=A6M2 Zero\n", "name=Agate\n",
                           "name=A6M2_ZERO\n"};
constexpr Variant kHead = {"mission_type=1\n", "player_aircraft_name=%player_aircraft_name_string%\n",
                           "name=%name_string.0%\n", "name=f6f3_hellcat\n\n"};

constexpr const char* kIntro = "summary=\nobjective=\nintelligence=\n";
constexpr const char* kSideAndAircraft = "allegiance=3\ntotal_goals=1\nplayer_aircraft=3888\n";
constexpr const char* kDateAndPlayer = "date=1/6/1943\ntime=12:00\n\n[unit.0]\nid=9156\ntype_id=3888\n";
constexpr const char* kFormation =
    "is_player_aircraft=1\nallegiance=3\nskill=1\n\n"
    "[formation.0]\nid=6000\ntype=air\nwaypoint_path_id=5000\ndirective=8\nplayers_formation=1\n"
    "points=2\nunit_id_position.0=9156,0,0.0,0.0,0.0\n\n"
    "[waypoint_path.0]\nid=5000\n";
constexpr const char* kPlayerType = "[unit_type.0]\ntype_id=3888\nunit_family=1\n";
// The "[strings]" section of a mission frame, around its title string.
constexpr const char* kStringsTitle = "[strings]\n\"title_string\"=";
constexpr const char* kStringsRest =
    "\n\"player_aircraft_name_string\"=F6F-3 Hellcat\n\"name_string.0\"=Agate\n";

// Letter, whole degrees and minutes: "S9 30.000000" (`star` puts "*" after the degrees and "'"
// after the minutes, as waypoints write them).
std::string Position(char letter, double x, bool star) {
    char deg[32];
    std::snprintf(deg, sizeof deg, star ? "%c%d* " : "%c%d ", letter, GetDeg(x));
    return deg + FormatFixed(GetMin(x), 6) + (star ? "'" : "");
}

std::string Waypoint(int index, int flags, double latitude, double longitude) {
    char head[48];
    std::snprintf(head, sizeof head, "waypoint.%d=%d,0,", index, flags);
    return head + Position(GetNS(latitude), latitude, true) + ',' +
           Position(GetEW(longitude), longitude, true) + ",+864,,,,263,,0,0,1\n";
}

std::string Numbered(const char* format, int n) {
    char line[48];
    std::snprintf(line, sizeof line, format, n);
    return line;
}

std::string MissionText(const Layout& l, const Variant& v, const std::string& title_line,
                        const std::string& layer, double south_offset, bool units) {
    std::string t = "[mission]\nversion=2.0\n" + title_line + kIntro + v.mission_type + kSideAndAircraft +
                    v.aircraft_name;
    if (!layer.empty()) t += "scenery_layer=" + layer + "\n";
    t += kDateAndPlayer;
    t += v.unit_name;
    t += kFormation;
    t += Waypoint(0, 1, l.latitude + 0.1, l.longitude);
    t += Waypoint(1, 4096, l.latitude - south_offset, l.longitude);
    t += "\n";
    if (units) {
        for (size_t k = 0; k < l.objects.size(); ++k) {
            const LayoutObject& o = l.objects[k];
            t += Numbered("[unit.%d]\n", int(k) + 1) + Numbered("id=%d\n", 9050 + int(k)) +
                 Numbered("type_id=%d\n", 4500 + int(k));
            t += "position_lat=" + Position(GetNS(o.latitude), o.latitude, false) + "\n";
            t += "position_lon=" + Position(GetEW(o.longitude), o.longitude, false) + "\n";
            t += "position_alt=+0\nposition_pbh=0.0,0.0," + FormatFixed(o.heading, 6) + "\n\n";
        }
    }
    t += kPlayerType;
    t += v.unit_type_name;
    if (units) {
        for (size_t k = 0; k < l.objects.size(); ++k)
            t += Numbered("[unit_type.%d]\n", int(k) + 1) + Numbered("type_id=%d\n", 4500 + int(k)) +
                 "unit_family=4\nname=" + l.objects[k].name + "\n\n";
    }
    return t;
}

int WriteMission(const std::string& mission, const std::string& text) {
    TextFile out;
    if (!out.open_replacement(mission)) return 0;
    out.write(text);
    return out.commit() ? 1 : 0;
}

}  // namespace

int Lay2Mis(const std::string& layout, const std::string& mission, const std::string& title) {
    Layout l;
    if (!ReadLayout(layout, kMaxObjects, l)) return 0;
    return WriteMission(mission, MissionText(l, kFull, "title=" + title + "\n", "", 0.1, true));
}

int Lay2MisHead(const std::string& layout, const std::string& mission, const std::string& title,
                const std::string& layer) {
    Layout l;
    if (!ReadLayout(layout, 0, l)) return 0;
    std::string text = MissionText(l, kHead, "title=%title_string%\n", layer, 0.01, false);
    return WriteMission(mission, text + kStringsTitle + title + kStringsRest);
}

}  // namespace ostrel
