// export_loader.h -- where a front end finds an export: in this program, or in ostrel.dll.
#pragma once

#include <string>

#include "export_list.h"

namespace ostrel {

// The function behind a row, or nullptr with a message in `error`.
AnyFn ResolveExport(const ExportInfo& e, std::string& error);

}  // namespace ostrel
