// ini_sample.h -- a simulator configuration file of the usual shape and the entry edits that
// both the section editor and another INI writer are asked to make on it. Shared by the
// native peer test (against crudini) and the Windows one (against the system's profile API).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace inisample {

// Sections of keys, a comment, empty lines between sections, CR LF line ends.
inline std::string Text() {
    const char* lines[] = {
        "[CONTROLS]",
        "Controls_Default=Standard",
        "Controls_Current=Standard",
        "KBDAXIS_SENSITIVITY=3",
        "",
        "[Main]",
        "User Objects=Airplane, Helicopter",
        "SimObjectPaths.0=SimObjects\\Airplanes",
        "Location=4,4,808,608,\\\\.\\DISPLAY1",
        "Maximized=0",
        "",
        "; Sound settings",
        "[SOUND]",
        "SOUND=1",
        "SOUND_QUALITY=2",
        "AMBIENT_VOLUME=7800",
        "ENGINE_VOLUME=7800",
        "",
        "[DISPLAY]",
        "TEXTURE_BANDWIDTH_MULT=40",
        "UPPER_FRAMERATE_LIMIT=0",
        "",
        "[DISPLAY.Device.NVIDIA GeForce4 MX 440.0]",
        "Mode=1024x768x32",
        "TriLinear=1",
        "",
        "[TERRAIN]",
        "TERRAIN_ERROR_FACTOR=100.000000",
        "TERRAIN_MIN_DEM_AREA=10.000000",
        "",
        "[PANELS]",
        "UNITS_OF_MEASURE=0",
        "IMAGE_QUALITY=1",
        "",
        "[SCENERY]",
        "LENSFLARE=1",
        "DYNAMIC_SCENERY=1",
    };
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n";
    return text;
}

// Every (section, key) the sample holds, in file order.
inline std::vector<std::pair<std::string, std::string>> Keys(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> keys;
    std::string section;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 2;
        if (!line.empty() && line[0] == '[') section = line.substr(1, line.find(']') - 1);
        else if (line.find('=') != std::string::npos) keys.emplace_back(section, line.substr(0, line.find('=')));
    }
    return keys;
}

struct SetCase {
    const char* what;
    const char* section;  // without brackets
    const char* key;      // without "="
    const char* value;
};

// Entries set by both writers; each is read back from both files by a profile reader.
inline std::vector<SetCase> SetCases() {
    return {
        {"a key of the first section", "CONTROLS", "Controls_Current", "Custom"},
        {"a key that begins longer keys", "SOUND", "SOUND", "0"},
        {"a key with a blank", "Main", "User Objects", "Airplane, Helicopter, Boat"},
        {"a section name with blanks and points", "DISPLAY.Device.NVIDIA GeForce4 MX 440.0",
         "Mode", "1280x1024x32"},
        {"a section whose name begins a longer one", "DISPLAY", "UPPER_FRAMERATE_LIMIT", "25"},
        {"a value with backslashes and commas", "Main", "Location", "0,0,1024,768,\\\\.\\DISPLAY2"},
        {"a value with a percent sign", "PANELS", "IMAGE_QUALITY", "100%"},
        {"a key missing from its section", "TERRAIN", "TERRAIN_USE_GRADIENT_MAP", "1"},
        {"the last line of the file", "SCENERY", "DYNAMIC_SCENERY", "0"},
        {"a missing section", "Weather", "DYNAMIC_WEATHER", "2"},
    };
}

// Sections removed by both writers.
inline std::vector<const char*> RemoveCases() {
    return {"CONTROLS", "Main", "DISPLAY", "SCENERY", "Missing"};
}

// Lines that hold nothing but their line end.
inline int EmptyLines(const std::string& text) {
    int n = 0;
    for (size_t at = 0; (at = text.find("\n\r\n", at)) != std::string::npos; ++at) ++n;
    return n;
}

}  // namespace inisample
