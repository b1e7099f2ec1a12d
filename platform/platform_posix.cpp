// platform_posix.cpp -- the platform layer on Linux and other POSIX systems.
#ifndef _WIN32

#include "platform.h"
#include "overlay.h"

#include <dirent.h>
#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

struct FailureRule {
    Op op;
    std::string part;
};
std::vector<FailureRule>& failure_rules() {
    static std::vector<FailureRule> rules;
    return rules;
}

long steps_left = 0;  // 0: no crash injected

// What every platform operation asks first: one step of the crash injection, then the rules.
bool fails(Op op, const std::string& path) {
    step();
    return should_fail(op, path);
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

bool contains_folded(const std::string& hay, const std::string& needle) {
    if (needle.empty()) return true;
    if (needle.size() > hay.size()) return false;
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (same_name(hay.substr(i, needle.size()), needle)) return true;
    return false;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// Where drive X: lives: OSTREL_DRIVE_X, else the drive of the Wine prefix.
std::string drive_root(char letter) {
    letter = upper(letter);
    std::string var = std::string("OSTREL_DRIVE_") + letter;
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    std::string prefix;
    if (const char* w = std::getenv("WINEPREFIX"); w && *w)
        prefix = w;
    else if (const char* h = std::getenv("HOME"); h && *h)
        prefix = std::string(h) + "/.wine";
    else
        prefix = "/root/.wine";
    if (letter == 'C') return prefix + "/drive_c";
    return prefix + "/dosdevices/" + char(letter - 'A' + 'a') + ":";
}

// A component as Windows sees it: trailing points and blanks do not count.
std::string trim_component(const std::string& c) {
    if (c == "." || c == "..") return c;
    size_t n = c.size();
    while (n > 0 && (c[n - 1] == '.' || c[n - 1] == ' ')) --n;
    return n == 0 ? c : c.substr(0, n);
}

// The stored name of `comp` inside `dir`: the exact name when present, else a name equal
// without regard to case, else the component itself.
std::string find_component(const std::string& dir, const std::string& comp) {
    if (comp == "." || comp == ".." || exists(dir + "/" + comp)) return comp;
    std::string found = comp;
    if (DIR* d = ::opendir(dir.c_str())) {
        std::vector<std::string> matches;
        while (dirent* e = ::readdir(d))
            if (same_name(e->d_name, comp)) matches.push_back(e->d_name);
        ::closedir(d);
        if (!matches.empty()) {
            std::sort(matches.begin(), matches.end());
            found = matches.front();
        } else if (overlay::overlay_on) {
            if (auto made = overlay::created_name(dir, comp)) found = *made;
        }
    }
    return found;
}

bool is_dir_local(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

}  // namespace

std::string local_path(const std::string& path) {
    std::string base;
    size_t i = 0;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        base = drive_root(path[0]);
        i = 2;
    } else if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        base = "";
    } else {
        base = ".";
    }
    bool rooted = base.empty();
    // Most paths name what exists letter for letter: one look at the whole path finds it
    // without visiting each folder on the way.
    std::string direct = rooted ? "" : base;
    for (size_t k = i; k < path.size();) {
        size_t j = k;
        while (j < path.size() && path[j] != '/' && path[j] != '\\') ++j;
        if (j > k) direct += "/" + trim_component(path.substr(k, j - k));
        k = j + 1;
    }
    if (!direct.empty() && direct != "." && exists(direct)) {
        if (!rooted && base == "." && direct.size() > 2) return direct.substr(2);
        return direct;
    }
    std::string cur = rooted ? "" : base;
    while (i < path.size()) {
        size_t j = i;
        while (j < path.size() && path[j] != '/' && path[j] != '\\') ++j;
        if (j > i) {
            std::string comp = trim_component(path.substr(i, j - i));
            std::string dir = cur.empty() ? "/" : cur;
            cur += "/" + find_component(dir, comp);
        }
        i = j + 1;
    }
    if (cur.empty()) return rooted ? "/" : ".";
    if (!rooted && base == "." && cur.size() > 2) return cur.substr(2);  // drop the "./"
    return cur;
}

std::FILE* open_file(const std::string& path, const char* mode) {
    bool writes = std::strpbrk(mode, "wa+") != nullptr;
    if (fails(writes ? Op::OpenWrite : Op::Open, path)) return nullptr;
    std::string local = local_path(path);
    if (is_dir_local(local)) return nullptr;
    if (overlay::overlay_on) return overlay::open(local, mode);
    return std::fopen(local.c_str(), mode);
}

namespace {

// Copies every byte of one open file to another in large blocks, in the kernel where it can.
bool copy_fd(int in, int out) {
    constexpr size_t kChunk = size_t(1) << 20;
    bool kernel = true;
    std::vector<char> buf;
    for (;;) {
        step();
        ssize_t n = -1;
        if (kernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
            if (n < 0 && errno != EINTR) {
                if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                    return false;
                kernel = false;  // not between these two files: plain reads and writes
                continue;
            }
            if (n < 0) continue;
            if (n == 0) return true;
            continue;
        }
        if (buf.empty()) buf.resize(kChunk);
        n = ::read(in, buf.data(), buf.size());
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t off = 0; off < n;) {
            ssize_t w = ::write(out, buf.data() + off, size_t(n - off));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            off += w;
        }
    }
}

// The file a path ends at: a symbolic link is followed to the file it points to, so that
// replacing it keeps the link.
std::string resolve_link(const std::string& local) {
    struct stat st;
    if (::lstat(local.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return local;
    char* real = ::realpath(local.c_str(), nullptr);
    if (!real) return local;
    std::string out = real;
    std::free(real);
    return out;
}

bool open_replacement(const std::string& target, Replacement& r) {
    r.target = target;
    r.temp = target + kReplaceSuffix;
    struct stat st;
    bool existed = ::stat(target.c_str(), &st) == 0;
    if (existed) {
        if (S_ISDIR(st.st_mode)) return false;
        // The live file must take writing, as an edit in place would need.
        int probe = ::open(target.c_str(), O_WRONLY);
        if (probe < 0) return false;
        ::close(probe);
    }
    int fd = ::open(r.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    if (existed) (void)::fchmod(fd, st.st_mode & 07777);
    r.file = ::fdopen(fd, "wb");
    if (!r.file) {
        ::close(fd);
        ::unlink(r.temp.c_str());
        return false;
    }
    return true;
}

// Puts the finished new file in place. With `sync` its bytes reach the disk before it takes the
// target's name, so even a power cut leaves the old file or the new one (the rename itself may
// then be lost, which leaves the old one); with `no_clobber` an existing target is never
// replaced. On failure the new file goes.
bool finish_replacement(Replacement& r, bool sync, bool no_clobber) {
    bool ok = std::fflush(r.file) == 0;
    step();
    if (sync) ok = ok && ::fdatasync(::fileno(r.file)) == 0;
    if (std::fclose(r.file) != 0) ok = false;
    r.file = nullptr;
    ok = ok && !fails(Op::Replace, r.target);
    if (ok && no_clobber) {
        ok = ::renameat2(AT_FDCWD, r.temp.c_str(), AT_FDCWD, r.target.c_str(), RENAME_NOREPLACE) == 0;
        if (!ok && (errno == EINVAL || errno == ENOSYS)) {
            // No such rename here: a hard link is made only where no name is.
            ok = ::link(r.temp.c_str(), r.target.c_str()) == 0;
            if (ok) ::unlink(r.temp.c_str());
        }
    } else if (ok) {
        ok = ::rename(r.temp.c_str(), r.target.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(r.temp.c_str());
        return false;
    }
    step();
    return true;
}

}  // namespace

// A copy is made beside its target and then takes the target's name in one step, so a copy
// that dies half way never leaves a cut file under the target's name: a working copy, a
// backup or a fragment is whole or absent. Replacing an existing file also flushes it to disk.
bool copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
    if (fails(Op::Copy, to)) return false;
    std::string src = local_path(from), dst = local_path(to);
    if (is_dir_local(src) || is_dir_local(dst)) return false;
    if (overlay::overlay_on) return overlay::copy(src, dst, fail_if_exists);
    bool replacing = exists(dst);
    if (replacing && (fail_if_exists || same_file(src, dst))) return false;
    int in = ::open(src.c_str(), O_RDONLY);
    if (in < 0) return false;
    Replacement r;
    if (!open_replacement(replacing ? resolve_link(dst) : dst, r)) {
        ::close(in);
        return false;
    }
    bool ok = std::fflush(r.file) == 0 && copy_fd(in, ::fileno(r.file));
    ::close(in);
    if (!ok) {
        abandon_replace(r);
        return false;
    }
    return finish_replacement(r, replacing, fail_if_exists);
}

bool begin_replace(const std::string& path, Replacement& r) {
    if (fails(Op::OpenWrite, path)) return false;
    if (overlay::overlay_on) return overlay::begin_replace(local_path(path), r);
    return open_replacement(resolve_link(local_path(path)), r);
}

bool commit_replace(Replacement& r) {
    if (!r.file) return false;
    if (overlay::overlay_on) return overlay::commit_replace(r);
    return finish_replacement(r, true, false);
}

void abandon_replace(Replacement& r) {
    if (overlay::overlay_on) return overlay::abandon_replace(r);
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    if (!r.temp.empty()) ::unlink(r.temp.c_str());
}

bool write_bytes(std::FILE* f, const void* data, size_t n, const std::string& path) {
    if (fails(Op::Write, path)) return false;
    return std::fwrite(data, 1, n, f) == n;
}

bool move_file(const std::string& from, const std::string& to) {
    if (fails(Op::Move, to)) return false;
    std::string src = local_path(from), dst = local_path(to);
    if (overlay::overlay_on) return overlay::move(src, dst, to);
    if (!exists(src)) return false;
    if (exists(dst)) {
        if (!same_file(src, dst)) return false;
        // Only the letter case changes: keep the new spelling of the last component.
        size_t cut = dst.find_last_of('/');
        size_t tcut = to.find_last_of("/\\");
        std::string last = trim_component(tcut == std::string::npos ? to : to.substr(tcut + 1));
        dst = (cut == std::string::npos ? std::string() : dst.substr(0, cut + 1)) + last;
        if (dst == src) return false;
    }
    return ::rename(src.c_str(), dst.c_str()) == 0;
}

bool delete_file(const std::string& path) {
    if (fails(Op::Delete, path)) return false;
    std::string local = local_path(path);
    if (is_dir_local(local)) return false;
    if (overlay::overlay_on) return overlay::remove(local);
    return ::unlink(local.c_str()) == 0;
}

bool is_directory(const std::string& path) { return is_dir_local(local_path(path)); }

std::vector<DirEntry> list_dir(const std::string& pattern) {
    std::vector<DirEntry> out;
    size_t cut = pattern.find_last_of("/\\");
    std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut);
    if (cut == 0) folder = "/";
    std::string pat = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
    if (folder.size() == 2 && folder[1] == ':') folder += "\\";
    std::string local = local_path(folder);
    DIR* d = ::opendir(local.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!wildcard_match(pat, name)) continue;
        out.push_back({name, is_dir_local(local + "/" + name)});
    }
    ::closedir(d);
    if (overlay::overlay_on) overlay::adjust_listing(local, pat, out);
    sort_listing(out);
    return out;
}

bool registry_get_value(RegRoot, const std::string&, const std::string&, void*, unsigned long) {
    return false;  // there is no registry here
}

std::string executable_path() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return std::string(buf, size_t(n));
}

#if defined(__i386__) || defined(__x86_64__)
FullPrecision::FullPrecision() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    saved_ = cw;
    cw = fpu_control_t((cw & ~_FPU_EXTENDED) | _FPU_EXTENDED);
    _FPU_SETCW(cw);
}

FullPrecision::~FullPrecision() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    cw = fpu_control_t((cw & ~_FPU_EXTENDED) | (saved_ & _FPU_EXTENDED));
    _FPU_SETCW(cw);
}
#else
FullPrecision::FullPrecision() {}
FullPrecision::~FullPrecision() {}
#endif

void inject_failure(Op op, const std::string& path_part) { failure_rules().push_back({op, path_part}); }

void clear_failures() { failure_rules().clear(); }


void die_after_steps(long n) { steps_left = n; }

void step() {
    if (steps_left > 0 && --steps_left == 0) ::_exit(kDeathCode);
}

bool should_fail(Op op, const std::string& path) {
    const std::vector<FailureRule>& rules = failure_rules();
    if (rules.empty()) return false;
    for (const FailureRule& r : rules)
        if (r.op == op && contains_folded(path, r.part)) return true;
    return false;
}

}  // namespace plat

#endif  // !_WIN32
