// rows_combat.cpp -- crash rows for the object list exports.
#include "crash_rows.h"
#include "ostrel.h"
#include "sim_inputs.h"

using namespace siminputs;

namespace {

// A main list of 2,000 blocks and an add-on list of 40: half of its names are in the main list.
void CombatFolder(const fs::path& d) {
    Write(d / "GSL" / "cfs2.gsl", GslList(2000, 1, 0x100000, 2));
    Write(d / "addon.gsl", GslList(40, 7, 0x100000 + 4000 - 40, 1));
    Write(d / "one.gob", GslList(1, 9, 0x200000, 1));
}

crash::Register add_gsl({"AddGSL, 40 blocks into 2,000", CombatFolder,
                         [] { return AddGSL(".", "T", "addon.gsl"); },
                         {"GSL/cfs2.gsl"}});

crash::Register remove_gsl({"RemoveGSL, 40 blocks out of 2,000", CombatFolder,
                            [] { return RemoveGSL(".", "T", "addon.gsl"); },
                            {"GSL/cfs2.gsl"}});

crash::Register add_gob({"GSL_AddGob, one block into 2,000", CombatFolder,
                         [] { return GSL_AddGob("one.gob", "GSL\\cfs2.gsl"); },
                         {"GSL/cfs2.gsl"}});

crash::Register rem_gob({"GSL_RemGob, one block out of 2,000", CombatFolder,
                         [] { return GSL_RemGob("100800.gob", "GSL\\cfs2.gsl"); },
                         {"GSL/cfs2.gsl"}});

}  // namespace
