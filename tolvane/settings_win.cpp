// settings_win.cpp -- the livery installer's registry settings on Windows.
#ifdef _WIN32

#include <windows.h>

#include <stdexcept>

#include "settings.h"

namespace tolvane {

namespace {

// Throws "Failed to <what> (error <rc>)", with rc the registry call's return code. Being noreturn,
// callers need nothing after it.
[[noreturn]] void Fail(const std::string& what, LONG rc) {
    throw std::runtime_error("Failed to " + what + " (error " + std::to_string(rc) + ")");
}

}  // namespace

RegIniFile::RegIniFile(const std::string& key_path) : key_(nullptr) {
    std::string path = key_path;
    if (!path.empty() && path.front() == '\\') path.erase(0, 1);  // rooted at HKEY_CURRENT_USER
    HKEY key;
    LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) Fail("create registry key " + key_path, rc);
    // Set only after success. If Fail throws, the constructor never completes, so the destructor
    // never closes an unopened key.
    key_ = key;
}

RegIniFile::~RegIniFile() { RegCloseKey(static_cast<HKEY>(key_)); }

void RegIniFile::WriteString(const std::string& section, const std::string& name,
                             const std::string& value) {
    HKEY sub;
    LONG rc = RegCreateKeyExA(static_cast<HKEY>(key_), section.c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &sub, nullptr);
    if (rc != ERROR_SUCCESS) Fail("create registry key " + section, rc);
    rc = RegSetValueExA(sub, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        DWORD(value.size() + 1));
    // Closed before checking rc, so a failed write does not leave the subkey open.
    RegCloseKey(sub);
    if (rc != ERROR_SUCCESS) Fail("set registry value " + name, rc);
}

void RegIniFile::WriteInteger(const std::string& section, const std::string& name, int value) {
    WriteString(section, name, std::to_string(value));
}

int RegIniFile::ReadInteger(const std::string& section, const std::string& name, int def) {
    HKEY sub;
    if (RegOpenKeyExA(static_cast<HKEY>(key_), section.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS)
        return def;
    char buf[64];
    // One byte short of the buffer, leaving room for the NUL written at buf[size]. A value longer
    // than 63 bytes makes the query fail, which yields def.
    DWORD type = 0, size = sizeof buf - 1;
    LONG rc = RegQueryValueExA(sub, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(sub);
    // Values of any other type, such as REG_DWORD, are not read as numbers and also give def.
    if (rc != ERROR_SUCCESS || type != REG_SZ) return def;
    buf[size] = '\0';
    return IntOrDefault(buf, def);
}

}  // namespace tolvane

#endif  // _WIN32
