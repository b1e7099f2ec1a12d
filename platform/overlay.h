// overlay.h -- inside the POSIX platform layer: the dry-run overlay's hooks.
//
// While an overlay is active (plat::begin_overlay), the POSIX functions hand every write, copy,
// move and delete to these functions instead of touching the files. Each takes local paths as
// the POSIX layer has mapped them, after the failure and crash injection have been consulted,
// so an injected failure fails the same way with or without the overlay. Without an overlay
// the only cost is the test of `overlay_on`.
#pragma once

#ifndef _WIN32

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"

namespace plat::overlay {

extern bool overlay_on;

std::FILE* open(const std::string& local, const char* mode);
bool copy(const std::string& src, const std::string& dst, bool fail_if_exists);
// `to` is the Windows path of the target, whose last component is kept when only the letter
// case of a name changes.
bool move(const std::string& src, const std::string& dst, const std::string& to);
bool remove(const std::string& local);
bool begin_replace(const std::string& target, Replacement& r);
bool commit_replace(Replacement& r);
void abandon_replace(Replacement& r);
// Drops the files the overlay deleted from a listing of `folder` and adds those it created that
// match `pattern`.
void adjust_listing(const std::string& folder, const std::string& pattern,
                    std::vector<DirEntry>& entries);
// The stored name of a file the overlay created in `dir` whose name equals `comp` without
// regard to case.
std::optional<std::string> created_name(const std::string& dir, const std::string& comp);

}  // namespace plat::overlay

#endif  // !_WIN32
