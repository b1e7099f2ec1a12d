// mission.h -- missions written from a layout: the full mission with one unit per object, or
// the mission frame whose texts follow in a "[strings]" section.
#pragma once

#include <string>

namespace ostrel {

// The mission of a layout: a player aircraft flying a two-waypoint path just north and south of
// the reference point, and one unit at altitude +0 with its own unit type per object (at most
// 500). 1 when written; 0 when the layout does not open or is empty, or the mission cannot be
// written (an existing mission is then untouched).
int Lay2Mis(const std::string& layout, const std::string& mission, const std::string& title);

// The mission frame of a layout: no object units; title, player aircraft name and unit name as
// placeholders filled by the "[strings]" section; a "scenery_layer=" line when `layer` is not
// empty. Results as Lay2Mis.
int Lay2MisHead(const std::string& layout, const std::string& mission, const std::string& title,
                const std::string& layer);

}  // namespace ostrel
