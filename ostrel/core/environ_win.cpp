// environ_win.cpp -- the environment queries on Windows: the system calls themselves.
#ifdef _WIN32

#include "environ.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

namespace ostrel::env {

namespace {

constexpr const char* kShellFolderLibrary = "shfolder.dll";
constexpr const char* kShellFolderFunction = "SHGetFolderPathA";
constexpr const char* kOpenVerb = "open";
// The version resource is read into a 1024-byte buffer, of which 1020 bytes are used; the
// fixed information lies at its start.
constexpr DWORD kVersionRead = 1020;

using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);

}  // namespace

Lookup SpecialFolder(const std::string& fallback_library, int id, std::string& path) {
    HMODULE library = LoadLibraryA(kShellFolderLibrary);
    if (!library) library = LoadLibraryA(fallback_library.c_str());
    if (!library) return Lookup::NoLibrary;
    auto get = reinterpret_cast<GetFolderPath>(
        reinterpret_cast<void*>(GetProcAddress(library, kShellFolderFunction)));
    Lookup result = Lookup::NotFound;
    // The shell writes into a buffer of ours, so a failed call never leaves half a path in
    // the caller's.
    char folder[MAX_PATH + 1] = {};
    if (get && SUCCEEDED(get(nullptr, id, nullptr, 0, folder))) {
        folder[MAX_PATH] = '\0';
        path = folder;
        if (path.size() <= kMaxFolder) result = Lookup::Found;
    }
    FreeLibrary(library);
    return result;
}

bool LibraryString(const std::string& library, unsigned id, std::string& text) {
    HMODULE module = LoadLibraryA(library.c_str());
    if (!module) return false;
    char buffer[kMaxSimFolderName + 2] = {};
    int n = LoadStringA(module, id, buffer, int(kMaxSimFolderName + 1));
    text.assign(buffer, n > 0 ? size_t(n) < kMaxSimFolderName ? size_t(n) : kMaxSimFolderName : 0);
    FreeLibrary(module);
    return true;
}

void NotifyAssociationsChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

void OpenDocument(const std::string& path) {
    ShellExecuteA(GetFocus(), kOpenVerb, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool TodayUtc(int& year, int& month, int& day) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
    return true;
}

bool ProductVersion(const std::string& path, uint32_t& most, uint32_t& least) {
    char data[1024] = {};
    if (!GetFileVersionInfoA(path.c_str(), 0, kVersionRead, data)) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    char root[] = "\\";
    if (!VerQueryValueA(data, root, reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO))
        return false;
    most = fixed->dwProductVersionMS;
    least = fixed->dwProductVersionLS;
    return true;
}

}  // namespace ostrel::env

#endif  // _WIN32
