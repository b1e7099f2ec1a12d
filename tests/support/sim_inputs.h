// sim_inputs.h -- realistic simulator files of any size, for the crash test and the benchmark.
//
// Every text is written as the simulators keep it: CR LF line ends, the usual key=value shape.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>
#include <string>

namespace siminputs {

namespace fs = std::filesystem;

inline void Write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A plain configuration-like text of about `bytes` bytes: comments, sections and key lines.
inline std::string TextLines(size_t bytes) {
    std::string s;
    s.reserve(bytes + 128);
    char line[160];
    for (int n = 0; s.size() < bytes; ++n) {
        if (n % 40 == 0)
            std::snprintf(line, sizeof line, "\r\n[section.%d]\r\n; settings of part %d\r\n", n / 40, n / 40);
        else
            std::snprintf(line, sizeof line, "key_%05d=value %d, %d, %d ; a setting of the part\r\n",
                          n, n * 7 % 1000, n % 13, n % 97);
        s += line;
    }
    return s;
}

// A scenery.cfg with `areas` areas after its [General] part.
inline std::string SceneryCfg(int areas) {
    std::string s = "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\n"
                     "Clean_on_Exit=TRUE\r\n";
    char block[512];
    for (int a = 1; a <= areas; ++a) {
        std::snprintf(block, sizeof block,
                      "\r\n[Area.%03d]\r\nTitle=Addon Scenery %d\r\nLocal=Addon Scenery\\Area%d\r\n"
                      "Layer=%d\r\nActive=TRUE\r\nRequired=FALSE\r\n",
                      a, a, a, a);
        s += block;
    }
    return s;
}

// The livery part of an aircraft.cfg: `liveries` sections, each ending in an empty line.
inline std::string LiverySection(int n, bool header) {
    char block[1024];
    std::snprintf(block, sizeof block,
                  "%stitle=Sample Aircraft Livery %d\r\nsim=sample\r\nmodel=\r\npanel=\r\nsound=\r\n"
                  "texture=livery%d\r\nkb_checklists=sample_check\r\natc_id=N%05d\r\n"
                  "atc_airline=SAMPLE\r\natc_flight_number=%d\r\nui_manufacturer=Sample\r\n"
                  "ui_type=Sample 100\r\nui_variation=Livery %d\r\n"
                  "description=A livery of the sample aircraft, number %d, with its own texture set.\r\n\r\n",
                  header ? ("[fltsim." + std::to_string(n) + "]\r\n").c_str() : "", n, n, n, n, n, n);
    return block;
}

// The core part: [General] and the rest, about `bytes` bytes.
inline std::string CorePart(size_t bytes) {
    std::string s = "[General]\r\natc_type=SAMPLE\r\natc_model=S100\r\neditable=1\r\n"
                    "performance=Cruise speed 120 kt\r\n\r\n";
    char line[160];
    for (int n = 0; s.size() < bytes; ++n) {
        if (n % 30 == 0) {
            std::snprintf(line, sizeof line, "\r\n[contact_points_%d]\r\n", n / 30);
            s += line;
        }
        std::snprintf(line, sizeof line, "point.%d=1, %d.50, %d.25, -3.10, 1600, 0, 0.5, 30.0\r\n",
                      n % 30, n % 50, n % 20);
        s += line;
    }
    return s;
}

// An aircraft folder: aircraft.cfg with `liveries` sections and a core part of about
// `core_bytes`, a "cfg.liveryN" fragment for each livery, and core.cfg.
inline void AircraftFolder(const fs::path& dir, int liveries, size_t core_bytes) {
    std::string cfg;
    for (int n = 0; n < liveries; ++n) {
        cfg += LiverySection(n, true);
        Write(dir / ("cfg.livery" + std::to_string(n)), LiverySection(n, false));
    }
    std::string core = CorePart(core_bytes);
    Write(dir / "aircraft.cfg", cfg + core);
    Write(dir / "core.cfg", core);
}

}  // namespace siminputs

namespace siminputs {

// An INI file of `sections` sections of 20 keys, a comment every ten sections.
inline std::string IniFile(int sections) {
    std::string s;
    char line[128];
    for (int n = 0; n < sections; ++n) {
        if (n % 10 == 0) s += "; group " + std::to_string(n / 10) + "\r\n";
        std::snprintf(line, sizeof line, "[Section.%04d]\r\n", n);
        s += line;
        for (int k = 0; k < 20; ++k) {
            std::snprintf(line, sizeof line, "Key%02d=%d,%d,value_%d\r\n", k, n, k, (n * 31 + k) % 997);
            s += line;
        }
        s += "\r\n";
    }
    return s;
}

// An XML document of `elements` add-on elements inside its root element.
inline std::string XmlFile(int elements) {
    std::string s = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<SimBase.Document Type=\"Launch\">\r\n";
    char block[256];
    for (int n = 0; n < elements; ++n) {
        std::snprintf(block, sizeof block,
                      "  <Launch.Addon>\r\n    <Name>Addon %d</Name>\r\n    <Path>modules\\addon%d.dll</Path>\r\n"
                      "  </Launch.Addon>\r\n", n, n);
        s += block;
    }
    return s + "</SimBase.Document>\r\n";
}

// A quick combat aircraft list of `options` options.
inline std::string QuickCombatList(int options) {
    std::string s = "; quick combat aircraft\r\n";
    char block[256];
    for (int n = 0; n < options; ++n) {
        std::snprintf(block, sizeof block,
                      "[option.%d]\r\nOptionName=Fighter %d\r\nAircraft=fighter_%d\r\nSkill=%d\r\n\r\n",
                      n, n, n, n % 4);
        s += block;
    }
    return s;
}

// A visibility list: a 332-byte head with both length fields, then `entries` entries.
inline std::string VisList(int entries) {
    std::string body;
    for (int n = 0; n < entries; ++n)
        body += std::string("\x00\x01\x1E", 3) + char(n % 7 + 1) + "Addon Scenery\\Area" +
                std::to_string(n) + "\\*.BGL" + '\0' + "Area " + std::to_string(n);
    std::string image(332, '\0');
    for (size_t i = 16; i < image.size(); ++i) image[i] = char(i * 7 % 251);
    image += body;
    size_t n = image.size();
    image[0] = char(n & 0xFF), image[1] = char(n >> 8 & 0xFF);
    image[12] = char((n - 1) & 0xFF), image[13] = char((n - 1) >> 8 & 0xFF);
    return image;
}

}  // namespace siminputs

namespace siminputs {

// An object list of `count` generated blocks named "%6.6x.gob" from `first` in steps of `step`,
// each 300 to 1,700 bytes of object records, laid out as the library lays one out: the header,
// the directory, then each block at the next multiple of 32. An object file is a list of one.
inline std::string GslList(int count, unsigned seed = 1, unsigned first = 0x100000, unsigned step = 2) {
    std::mt19937 rng(seed);
    auto le32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
    };
    auto le16 = [](std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
    std::vector<std::string> bodies;
    for (int i = 0; i < count; ++i) {
        std::string body;
        int records = 7 + int(rng() % 29);
        for (int k = 0; k < records; ++k) {
            std::string name = "obj" + std::to_string(k);
            body += char(name.size()), body += '\0', body += name, body += "\xcd\xcd";
            le16(body, rng() & 0xFFFF), le32(body, rng()), body += "\xcd\xcd";
            le16(body, rng() & 0xFFFF), le32(body, rng()), body += "\xcd\xcd";
            body += std::string(14, '\0'), le32(body, rng());
        }
        bodies.push_back(body);
    }
    uint32_t dir_end = 24 + 32 * uint32_t(count);
    uint32_t at = (dir_end + 31) & ~31u;
    std::string entries, data;
    for (int i = 0; i < count; ++i) {
        le32(entries, at), le32(entries, uint32_t(bodies[i].size())), le32(entries, uint32_t(bodies[i].size()));
        char name[24] = {0};
        std::snprintf(name, sizeof name, "%06x.gob", first + unsigned(i) * step);
        entries.append(name, 20);
        data += std::string(at - dir_end - data.size(), '\0') + bodies[i];
        at = (dir_end + uint32_t(data.size()) + 31) & ~31u;
    }
    std::string header("BSGIAB3\0", 8);
    le32(header, 100), le32(header, uint32_t(count)), le32(header, dir_end + uint32_t(data.size())), le32(header, 2560);
    return header + entries + data;
}

}  // namespace siminputs
