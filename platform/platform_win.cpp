// platform_win.cpp -- the platform layer on Windows: the system calls themselves.
#ifdef _WIN32

#include "platform.h"

#include <windows.h>

#include <float.h>
#include <io.h>

#include <algorithm>

namespace plat {

std::FILE* open_file(const std::string& path, const char* mode) {
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return std::fopen(path.c_str(), mode);
}

// A copy is made beside its target and then takes the target's name in one step, so a copy
// that dies half way never leaves a cut file under the target's name. Replacing an existing
// file also flushes the copy to disk first.
bool copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    DWORD attr = GetFileAttributesA(to.c_str());
    bool replacing = attr != INVALID_FILE_ATTRIBUTES;
    if (replacing && (fail_if_exists || (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))))
        return false;
    std::string temp = to + kReplaceSuffix;
    if (!CopyFileA(from.c_str(), temp.c_str(), FALSE)) return false;
    bool ok = true;
    if (replacing) {
        HANDLE h = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        ok = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        ok = ok && MoveFileExA(temp.c_str(), to.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    } else {
        // Never over a file that appeared meanwhile.
        ok = MoveFileA(temp.c_str(), to.c_str()) != 0;
    }
    if (!ok) DeleteFileA(temp.c_str());
    return ok;
}

bool begin_replace(const std::string& path, Replacement& r) {
    r.target = path;
    r.temp = path + kReplaceSuffix;
    DWORD attr = GetFileAttributesA(path.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES) {
        if (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return false;
        // The live file must take writing, as an edit in place would need.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        CloseHandle(h);
    }
    r.file = std::fopen(r.temp.c_str(), "wb");
    return r.file != nullptr;
}

bool commit_replace(Replacement& r) {
    if (!r.file) return false;
    bool ok = std::fflush(r.file) == 0;
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(r.file)));
    ok = ok && h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (std::fclose(r.file) != 0) ok = false;
    r.file = nullptr;
    ok = ok && MoveFileExA(r.temp.c_str(), r.target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(r.temp.c_str());
    return ok;
}

void abandon_replace(Replacement& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    if (!r.temp.empty()) DeleteFileA(r.temp.c_str());
}

bool write_bytes(std::FILE* f, const void* data, size_t n, const std::string&) {
    return std::fwrite(data, 1, n, f) == n;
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

FullPrecision::FullPrecision() {
    saved_ = _controlfp(0, 0);
    _controlfp(_PC_64, _MCW_PC);
}

FullPrecision::~FullPrecision() { _controlfp(saved_ & _MCW_PC, _MCW_PC); }

// Failure injection is a test facility of the POSIX build; on Windows nothing is injected.
void inject_failure(Op, const std::string&) {}
void clear_failures() {}
bool should_fail(Op, const std::string&) { return false; }
void die_after_steps(long) {}
void step() {}

}  // namespace plat

#endif  // _WIN32
