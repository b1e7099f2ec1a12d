// bench_inputs.cpp -- writes the benchmark's realistic inputs into a folder.
//
// usage: bench_inputs FOLDER
//   text-1m.txt, text-10m.txt   configuration-like text of 1 MB and 10 MB, CR LF
//   scenery.cfg                 3,000 areas
//   aircraft/                   aircraft.cfg with 300 liveries and a 1 MB core part, a fragment
//                               for each livery, core.cfg
//   vis/scenery/world.vis       a visibility list of 1,500 entries (about 60 KB)
#include <cstdio>

#include "sim_inputs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_inputs FOLDER\n");
        return 2;
    }
    using namespace siminputs;
    fs::path dir = argv[1];
    fs::create_directories(dir);
    Write(dir / "text-1m.txt", TextLines(1 << 20));
    Write(dir / "text-10m.txt", TextLines(10 << 20));
    Write(dir / "scenery.cfg", SceneryCfg(3000));
    fs::remove_all(dir / "aircraft");
    AircraftFolder(dir / "aircraft", 300, 1 << 20);
    Write(dir / "vis" / "scenery" / "world.vis", VisList(1500));
    return 0;
}
