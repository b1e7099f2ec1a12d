// export_loader.cpp -- natively the table's own function; with OSTREL_LOAD_DLL the DLL's export.
#include "export_loader.h"

#ifdef OSTREL_LOAD_DLL
#include <windows.h>
#endif

namespace ostrel {

#ifdef OSTREL_LOAD_DLL

AnyFn ResolveExport(const ExportInfo& e, std::string& error) {
    // Loaded once and kept for the life of the program, as a script engine keeps it.
    static HMODULE dll = LoadLibraryA("ostrel.dll");
    if (!dll) {
        error = "cannot load ostrel.dll (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    FARPROC p = GetProcAddress(dll, e.name);
    if (!p) {
        error = std::string("ostrel.dll exports no \"") + e.name + "\"";
        return nullptr;
    }
    return reinterpret_cast<AnyFn>(p);
}

#else

AnyFn ResolveExport(const ExportInfo& e, std::string&) { return e.native; }

#endif

}  // namespace ostrel
