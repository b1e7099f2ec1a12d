// platform_win.cpp -- the platform layer on Windows: the system calls themselves.
#ifdef _WIN32

#include "platform.h"

#include <windows.h>

#include <algorithm>

namespace plat {

std::FILE* open_file(const std::string& path, const char* mode) {
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    return CopyFileA(from.c_str(), to.c_str(), fail_if_exists ? TRUE : FALSE) != 0;
}

bool move_file(const std::string& from, const std::string& to) {
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool delete_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

bool is_directory(const std::string& path) {
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<DirEntry> list_dir(const std::string& pattern) {
    std::vector<DirEntry> out;
    size_t cut = pattern.find_last_of("/\\:");
    std::string pat = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        // The system also matches 8.3 short names; keep only what the long name matches.
        if (!wildcard_match(pat, name)) continue;
        out.push_back({name, (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    sort_listing(out);
    return out;
}

bool registry_get_value(RegRoot root, const std::string& subkey, const std::string& name,
                        void* buffer, unsigned long size) {
    HKEY r = root == RegRoot::ClassesRoot    ? HKEY_CLASSES_ROOT
             : root == RegRoot::CurrentUser  ? HKEY_CURRENT_USER
             : root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE
                                             : HKEY_USERS;
    HKEY key;
    if (RegOpenKeyExA(r, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, len = size;
    LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, static_cast<BYTE*>(buffer), &len);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

std::string executable_path() {
    char buf[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return std::string();
    return std::string(buf, n);
}

std::string local_path(const std::string& path) { return path; }

// Failure injection is a test facility of the POSIX build; on Windows nothing is injected.
void inject_failure(Op, const std::string&) {}
void clear_failures() {}
bool should_fail(Op, const std::string&) { return false; }

}  // namespace plat

#endif  // _WIN32
