// harness.cpp -- the process's fresh folder, the script engine and the failure property.
#include "harness.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform.h"
#include "script.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string g_folder;
std::string g_current;  // the call under way, for Fail()

void RemoveFolder() {
    if (g_folder.empty()) return;
    std::error_code ec;
    if (::chdir("/") != 0) {
    }
    fs::remove_all(g_folder, ec);
}

// Empties the folder and makes it the current one.
void FreshFolder() {
    std::error_code ec;
    if (::chdir(g_folder.c_str()) != 0) fs::create_directories(g_folder, ec);
    for (auto it = fs::directory_iterator(g_folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // Make a folder made read-only by a call removable again.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(it->path(), ec);
    }
    if (::chdir(g_folder.c_str()) != 0) Fail("cannot enter " + g_folder);
}

// Keeps an argument or a path inside the folder: no ".." and no leading slash.
std::string Inside(std::string s) {
    for (size_t at; (at = s.find("..")) != std::string::npos;) s[at + 1] = '_';
    if (!s.empty() && (s[0] == '/' || s[0] == '\\')) s.insert(s.begin(), '_');
    return s;
}

// A file or folder path of the script as a local relative path: components kept inside, no
// drive, each at most 200 bytes.
std::string LocalRel(const std::string& path) {
    std::string out, comp;
    auto flush = [&] {
        if (comp.empty() || comp == "." || comp == "..") {
            comp.clear();
            return;
        }
        if (comp.size() > 200) comp.resize(200);
        if (!out.empty()) out += '/';
        out += comp;
        comp.clear();
    };
    size_t i = 0;
    if (path.size() >= 2 && path[1] == ':') i = 2;
    for (; i < path.size(); ++i) {
        char c = path[i];
        if (c == '/' || c == '\\') flush();
        else if (c == 0) comp += '_';
        else comp += c;
    }
    flush();
    return out;
}

bool NameMatches(const std::string& pattern, const std::string& name) {
    return plat::wildcard_match(pattern, name);
}

std::vector<std::string> SplitRecords(std::string_view in) {
    static constexpr std::string_view kSep = "\n@@\n";
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < 24) {
        size_t next = in.find(kSep, at);
        if (next == std::string_view::npos) {
            out.emplace_back(in.substr(at));
            break;
        }
        out.emplace_back(in.substr(at, next - at));
        at = next + kSep.size();
    }
    return out;
}

std::string Expand(std::string arg) {
    arg.resize(std::min(arg.size(), arg.find('\0')));  // what the call sees of it
    arg = Inside(std::move(arg));
    for (size_t at; (at = arg.find("%D%")) != std::string::npos;) arg.replace(at, 3, g_folder);
    return arg;
}

}  // namespace

void Fail(const std::string& what) {
    std::fprintf(stderr, "\nfuzz property broken: %s\n  in %s\n", what.c_str(), g_current.c_str());
    std::fflush(stderr);
    std::abort();
}

void Setup() {
    if (!g_folder.empty()) return;
    std::string base;
    if (const char* t = std::getenv("OSTREL_FUZZ_TMP"); t && *t) base = t;
    else if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    else base = fs::temp_directory_path().string();
    g_folder = base + "/ostrel-fuzz-" + std::to_string(::getpid());
    std::error_code ec;
    fs::remove_all(g_folder, ec);
    fs::create_directories(g_folder, ec);
    if (ec) Fail("cannot make " + g_folder);
    for (char d = 'A'; d <= 'Z'; ++d)
        ::setenv((std::string("OSTREL_DRIVE_") + d).c_str(), g_folder.c_str(), 1);
    // The home folder too (documents, saved flights, the user's folder settings).
    ::setenv("HOME", g_folder.c_str(), 1);
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "WINEPREFIX"}) ::unsetenv(v);
    std::atexit(RemoveFolder);
    FreshFolder();
}

const std::string& Folder() { return g_folder; }

Tree Snapshot() {
    Tree t;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(g_folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = it->path().string().substr(g_folder.size() + 1);
        if (it->is_directory(ec)) {
            t[rel + "/"] = "";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        t[rel] = s.str();
    }
    return t;
}

std::string ReadRel(const std::string& rel, bool* exists) {
    std::ifstream in(g_folder + "/" + rel, std::ios::binary);
    if (exists) *exists = bool(in);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteRel(const std::string& rel, const std::string& content) {
    std::error_code ec;
    fs::path p = fs::path(g_folder) / rel;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << content;
}

std::string Rel(const std::string& arg) {
    std::string local = plat::local_path(arg);
    if (local.compare(0, g_folder.size() + 1, g_folder + "/") == 0)
        return local.substr(g_folder.size() + 1);
    if (local.size() >= 2 && local[0] == '.' && local[1] == '/') return local.substr(2);
    return local;
}

std::string Describe(const Op& op, const std::vector<std::string>& args) {
    std::string s = op.name + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        std::string a = args[i].size() > 80 ? args[i].substr(0, 80) + "..." : args[i];
        s += "\"" + a + "\"";
    }
    return s + ")";
}

Op ExportOp(const std::string& name, std::vector<std::string> written_on_failure, bool query) {
    const ostrel::ExportInfo* e = ostrel::FindExport(name);
    if (!e)
        for (const auto& x : ostrel::kExports)
            if (name == x.function) e = &x;
    if (!e) Fail("no export " + name);
    Op op;
    op.name = e->function;
    op.kinds = e->kinds;
    op.call = [e](std::vector<ostrel::CallSlot>& slots) { return e->invoke(e->native, slots); };
    op.written_on_failure = std::move(written_on_failure);
    op.query = query;
    return op;
}

// Checks that every file of `before` is still there with its bytes, except the files the call
// documents as written on failure.
static void CheckUnchanged(const Op& op, const std::vector<std::string>& args, const Tree& before,
                           const std::string& what) {
    Tree after = Snapshot();
    std::vector<std::string> outputs;
    if (op.written)
        for (const std::string& path : op.written(args)) outputs.push_back(Rel(path));
    for (const auto& [rel, content] : before) {
        std::string leaf = rel.substr(rel.find_last_of('/', rel.size() - 2) + 1);
        if (!leaf.empty() && leaf.back() == '/') leaf.pop_back();
        bool exempt = false;
        for (const auto& p : op.written_on_failure) exempt = exempt || NameMatches(p, leaf);
        // (names are found without regard to case, as the platform finds them)
        auto same = [](const std::string& a, const std::string& b) {
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                    return false;
            return true;
        };
        for (const auto& o : outputs) exempt = exempt || same(o, rel);
        if (exempt) continue;
        auto it = after.find(rel);
        if (it == after.end()) Fail(what + ": " + rel + " is gone");
        auto lf = [](std::string t) {
            for (size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 1);
            return t;
        };
        if (it->second != content &&
            !(op.text_rewrite_on_failure && lf(it->second) == lf(content)))
            Fail(what + ": " + rel + " changed (" + std::to_string(content.size()) + " -> " +
                 std::to_string(it->second.size()) + " bytes)");
    }
}

Op ExportOp(const std::string& name,
            std::function<std::vector<std::string>(const std::vector<std::string>&)> written) {
    Op op = ExportOp(name);
    op.written = std::move(written);
    return op;
}

int CallOp(const Op& op, const std::vector<std::string>& args, Tree* before_out) {
    std::vector<ostrel::CallSlot> slots(op.kinds.size());
    for (size_t i = 0; i < op.kinds.size(); ++i) {
        const std::string a = i < args.size() ? args[i] : std::string();
        slots[i].text = a;
        if (op.kinds[i] == 'i') slots[i].number = int(std::strtol(a.c_str(), nullptr, 0));
        if (op.kinds[i] == 'b') a.copy(slots[i].buffer.data(), ostrel::kCallBuffer - 1);
    }
    std::string saved = g_current;
    g_current = Describe(op, args);
    Tree before = Snapshot();
    int result = op.call(slots);
    if ((result == 0 && !op.constant_result) || op.query) CheckUnchanged(op, args, before, op.query ? "query" : "failed call");
    g_current = saved;
    if (before_out) *before_out = std::move(before);
    return result;
}

void RunScript(const ScriptTarget& target, const uint8_t* data, size_t size) {
    FreshFolder();
    std::vector<std::string> records =
        SplitRecords(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::pair<const Op*, std::vector<std::string>>> calls;
    int files = 0;
    for (std::string& r : records) {
        if (r.compare(0, 5, "file ") == 0 && files < 16) {
            size_t nl = r.find('\n');
            std::string rel = LocalRel(r.substr(5, nl == std::string::npos ? nl : nl - 5));
            std::string content = nl == std::string::npos ? "" : r.substr(nl + 1);
            if (target.text_content) content = Inside(content);
            if (rel.empty()) continue;
            std::error_code ec;
            fs::path p = fs::path(g_folder) / rel;
            if (fs::exists(p, ec)) continue;
            fs::create_directories(p.parent_path(), ec);
            if (ec) continue;
            std::ofstream(p, std::ios::binary) << content;
            ++files;
        } else if (r.compare(0, 4, "dir ") == 0 && files < 16) {
            std::string rel = LocalRel(r.substr(4));
            std::error_code ec;
            if (!rel.empty()) fs::create_directories(fs::path(g_folder) / rel, ec);
            ++files;
        } else if (r.compare(0, 5, "call ") == 0 && calls.size() < 8) {
            std::vector<std::string> parts;
            size_t at = 5;
            for (;;) {
                size_t tab = r.find('\t', at);
                parts.push_back(r.substr(at, tab == std::string::npos ? tab : tab - at));
                if (tab == std::string::npos) break;
                at = tab + 1;
            }
            const Op* op = nullptr;
            std::string name = parts[0];
            if (const ostrel::ExportInfo* x = ostrel::FindExport(name)) name = x->function;
            if (!name.empty() && name[0] == '_') name.erase(0, 1);
            for (const Op& o : target.ops)
                if (o.name == name) op = &o;
            if (!op) {
                size_t h = 0;
                for (unsigned char c : parts[0]) h = h * 31 + c;
                op = &target.ops[h % target.ops.size()];
            }
            std::vector<std::string> args;
            for (size_t i = 1; i < parts.size() && args.size() < op->kinds.size(); ++i)
                args.push_back(Expand(parts[i]));
            while (args.size() < op->kinds.size()) args.emplace_back();
            calls.emplace_back(op, std::move(args));
        }
    }
    for (auto& [op, args] : calls) {
        Tree before;
        Call c{op, args, 0};
        c.result = CallOp(*op, args, &before);
        if (target.after) {
            g_current = Describe(*op, args);
            target.after(c, before);
            g_current.clear();
        }
    }
}

}  // namespace fuzz
