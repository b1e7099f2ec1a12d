// frame_test.cpp -- the library's Windows frame, checked against the real ostrel.dll:
// loading and unloading, exported names, the version resource, and the registry reader.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "export_list.h"
#include "registry.h"

using namespace ostrel;

static int failures = 0, checks = 0;
#define CHECK(cond, ...)                                 \
    do {                                                 \
        ++checks;                                        \
        if (!(cond)) {                                   \
            ++failures;                                  \
            std::printf("FAIL line %d: ", __LINE__);     \
            std::printf(__VA_ARGS__);                    \
            std::printf("\n");                           \
        }                                                \
    } while (0)

static DWORD WINAPI CallFromThread(LPVOID p) {
    auto check = reinterpret_cast<int (*)(const char*, const char*)>(p);
    return DWORD(check("no such file here", ""));  // 0: the file cannot be opened
}

static void LoadingLeavesNoState() {
    for (int round = 0; round < 50; ++round) {
        HMODULE dll = LoadLibraryA("ostrel.dll");
        CHECK(dll != nullptr, "load %d failed", round);
        if (!dll) return;
        FARPROC p = GetProcAddress(dll, "_CheckFileText");
        CHECK(p != nullptr, "_CheckFileText missing");
        if (round % 10 == 0 && p) {  // threads attach and detach while it is loaded
            HANDLE t = CreateThread(nullptr, 0, CallFromThread, reinterpret_cast<LPVOID>(p), 0, nullptr);
            CHECK(t != nullptr, "thread");
            WaitForSingleObject(t, INFINITE);
            DWORD code = 99;
            GetExitCodeThread(t, &code);
            CHECK(code == 0, "call from a thread gave %lu", code);
            CloseHandle(t);
        }
        CHECK(FreeLibrary(dll), "unload %d failed", round);
    }
}

static void ExportsAnswerOnlyToTheirExportedNames() {
    HMODULE dll = LoadLibraryA("ostrel.dll");
    for (const ExportInfo& e : kExports) {
        CHECK(GetProcAddress(dll, e.name) != nullptr, "%s not exported", e.name);
        std::string plain = e.function, under = "_" + plain;
        if (plain != e.name) CHECK(GetProcAddress(dll, plain.c_str()) == nullptr, "%s exported too", plain.c_str());
        if (under != e.name) CHECK(GetProcAddress(dll, under.c_str()) == nullptr, "%s exported too", under.c_str());
        CHECK(GetProcAddress(dll, MAKEINTRESOURCEA(e.ordinal)) == GetProcAddress(dll, e.name),
              "ordinal %d is not %s", e.ordinal, e.name);
    }
    // cdecl: the caller removes the arguments, so passing more than an export reads is harmless.
    auto check4 = reinterpret_cast<int (*)(const char*, const char*, int, int)>(
        reinterpret_cast<AnyFn>(GetProcAddress(dll, "_CheckFileText")));
    CHECK(check4 && check4("missing.txt", "", 7, 8) == 0, "extra arguments");
    FreeLibrary(dll);
}

static std::string VersionString(const void* info, const char* item) {
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", item);
    void* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueA(info, path, &value, &len) || !value) return "(none)";
    return std::string(static_cast<const char*>(value));
}

static void VersionResource() {
    char path[MAX_PATH];
    HMODULE dll = LoadLibraryA("ostrel.dll");
    GetModuleFileNameA(dll, path, MAX_PATH);
    FreeLibrary(dll);
    DWORD handle = 0, size = GetFileVersionInfoSizeA(path, &handle);
    CHECK(size > 0, "no version resource");
    if (!size) return;
    std::string data(size, '\0');
    GetFileVersionInfoA(path, 0, size, &data[0]);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len);
    CHECK(fixed && fixed->dwFileVersionMS == 0x00040000 && fixed->dwFileVersionLS == 35, "file version");
    CHECK(fixed && fixed->dwProductVersionMS == 0x00040000 && fixed->dwProductVersionLS == 35, "product version");
    struct { const char* item; const char* want; } strings[] = {
        {"FileVersion", "4.00.35"}, {"ProductVersion", "4.00.35"},
        {"FileDescription", "InstallShield Flight Simulator Module"}, {"InternalName", "OSTREL"},
        {"OriginalFilename", "OSTREL.DLL"}, {"ProductName", "OSTREL.DLL"}, {"LegalTrademarks", ""},
    };
    for (auto& s : strings) {
        std::string got = VersionString(data.data(), s.item);
        CHECK(got == s.want, "%s is \"%s\"", s.item, got.c_str());
    }
    WORD* lang = nullptr;
    VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&lang), &len);
    CHECK(lang && len >= 4 && lang[0] == 0x0409 && lang[1] == 0x04B0, "translation");
}

static void RegistryReader() {
    const char* key = "Software\\OstrelFrameTest";
    HKEY h;
    RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    DWORD v = 0x12345678;
    RegSetValueExA(h, "Four", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
    RegSetValueExA(h, "Long", 0, REG_SZ, reinterpret_cast<const BYTE*>("longer than four"), 17);
    RegCloseKey(h);
    DWORD out = 0, type = 0;
    CHECK(RegistryGetValue(plat::RegRoot::CurrentUser, "Software\\OstrelNoSuchKey", "Four", type, &out, 4) == 0, "missing key");
    CHECK(RegistryGetValue(plat::RegRoot::CurrentUser, key, "None", type, &out, 4) == 0, "missing value");
    CHECK(RegistryGetValue(plat::RegRoot::CurrentUser, key, "Four", type, &out, 4) == 1 && out == 0x12345678, "4-byte value");
    char small[4];
    CHECK(RegistryGetValue(plat::RegRoot::CurrentUser, key, "Long", type, small, 4) == 0, "value too large");
    RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

int main() {
    LoadingLeavesNoState();
    ExportsAnswerOnlyToTheirExportedNames();
    VersionResource();
    RegistryReader();
    std::printf("frame: %d passed, %d failed\n", checks - failures, failures);
    return failures ? 1 : 0;
}
