// dryrun.cpp -- ostrel --dry-run: what a call would change, from the platform layer's overlay.
//
// The call runs as it always does; the platform layer sends its writes, copies, moves and
// deletes to the overlay. Afterwards each file the overlay holds is compared with the real one:
// a unified diff for text, the changed byte ranges for binary files, a line for each file that
// would be created or deleted.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifndef OSTREL_LOAD_DLL
#include <unistd.h>
#endif

#include "commands.h"
#include "platform.h"

namespace ostrel {

namespace {

enum class Edit : char { Same, Del, Ins };

// The shortest edit script from a to b (Myers), after their common ends are taken off. When
// more than max_d edits would be needed, the differing middle is given as deleted and
// inserted whole, so the time and memory stay bounded.
template <class Seq>
std::vector<Edit> Script(const Seq& a, const Seq& b, size_t max_d) {
    size_t n = a.size(), m = b.size(), p = 0, q = 0;
    while (p < n && p < m && a[p] == b[p]) ++p;
    while (q < n - p && q < m - p && a[n - 1 - q] == b[m - 1 - q]) ++q;
    long N = long(n - p - q), M = long(m - p - q);
    std::vector<Edit> middle;
    long cap = std::min<long>(N + M, long(max_d));
    std::vector<std::vector<long>> trace;  // trace[d][k + d]: furthest x on diagonal k after d edits
    long found = -1;
    std::vector<long> v(size_t(2 * cap + 3), 0);
    const long off = cap + 1;
    for (long d = 0; d <= cap && found < 0; ++d) {
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && v[size_t(off + k - 1)] < v[size_t(off + k + 1)]))
                         ? v[size_t(off + k + 1)]
                         : v[size_t(off + k - 1)] + 1;
            long y = x - k;
            while (x < N && y < M && a[p + size_t(x)] == b[p + size_t(y)]) ++x, ++y;
            v[size_t(off + k)] = x;
            if (x >= N && y >= M) found = d;
        }
        trace.emplace_back(v.begin() + (off - d), v.begin() + (off + d + 1));
    }
    if (found < 0) {
        middle.assign(size_t(N), Edit::Del);
        middle.insert(middle.end(), size_t(M), Edit::Ins);
    } else {
        long x = N, y = M;
        for (long d = found; d > 0; --d) {
            const std::vector<long>& prev = trace[size_t(d - 1)];  // k from -(d-1)
            auto at = [&](long k) { return prev[size_t(k + d - 1)]; };
            long k = x - y;
            long pk = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
            long px = at(pk), py = px - pk;
            while (x > px && y > py) middle.push_back(Edit::Same), --x, --y;
            middle.push_back(pk == k + 1 ? Edit::Ins : Edit::Del);
            x = px;
            y = py;
        }
        while (x > 0 && y > 0) middle.push_back(Edit::Same), --x, --y;
        std::reverse(middle.begin(), middle.end());
    }
    std::vector<Edit> out(p, Edit::Same);
    out.insert(out.end(), middle.begin(), middle.end());
    out.insert(out.end(), q, Edit::Same);
    return out;
}

// Lines with their line ends, as the file has them.
std::vector<std::string_view> SplitLines(std::string_view s) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < s.size()) {
        size_t lf = s.find('\n', start);
        size_t end = lf == std::string_view::npos ? s.size() : lf + 1;
        lines.push_back(s.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Few enough edits for exact scripts of any realistic file in well under a second.
size_t EditBudget(size_t n, size_t m) {
    size_t budget = size_t(40'000'000) / std::max<size_t>(n + m, 1);
    return std::clamp<size_t>(budget, 64, 4000);
}

std::string Hex(std::string_view bytes) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < bytes.size() && i < 16; ++i) {
        std::snprintf(b, sizeof b, i ? " %02x" : "%02x", static_cast<unsigned char>(bytes[i]));
        out += b;
    }
    if (bytes.size() > 16) out += " ...";
    return out;
}

}  // namespace

std::string UnifiedDiff(const std::string& before, const std::string& after, const std::string& old_name,
                        const std::string& new_name) {
    if (before == after) return std::string();
    std::vector<std::string_view> a = SplitLines(before), b = SplitLines(after);
    std::vector<Edit> ops = Script(a, b, EditBudget(a.size(), b.size()));
    // Old and new line index before each operation.
    std::vector<size_t> oi(ops.size() + 1), ni(ops.size() + 1);
    for (size_t k = 0; k < ops.size(); ++k) {
        oi[k + 1] = oi[k] + (ops[k] != Edit::Ins);
        ni[k + 1] = ni[k] + (ops[k] != Edit::Del);
    }
    constexpr size_t kContext = 3;
    std::string out = "--- " + old_name + "\n+++ " + new_name + "\n";
    auto line = [&](char mark, std::string_view text) {
        out += mark;
        out.append(text.data(), text.size());
        if (text.empty() || text.back() != '\n') out += "\n\\ No newline at end of file\n";
    };
    size_t k = 0;
    while (k < ops.size()) {
        while (k < ops.size() && ops[k] == Edit::Same) ++k;
        if (k == ops.size()) break;
        size_t start = k >= kContext ? k - kContext : 0, end = k;
        for (;;) {
            while (end < ops.size() && ops[end] != Edit::Same) ++end;
            size_t next = end;
            while (next < ops.size() && ops[next] == Edit::Same) ++next;
            if (next < ops.size() && next - end <= 2 * kContext) {
                end = next;
                continue;
            }
            end = std::min(ops.size(), end + kContext);
            break;
        }
        size_t old_count = oi[end] - oi[start], new_count = ni[end] - ni[start];
        char head[96];
        std::snprintf(head, sizeof head, "@@ -%zu,%zu +%zu,%zu @@\n", old_count ? oi[start] + 1 : oi[start],
                      old_count, new_count ? ni[start] + 1 : ni[start], new_count);
        out += head;
        for (size_t h = start; h < end; ++h) {
            if (ops[h] == Edit::Same) line(' ', a[oi[h]]);
            else if (ops[h] == Edit::Del) line('-', a[oi[h]]);
            else line('+', b[ni[h]]);
        }
        k = end;
    }
    return out;
}

std::string ByteRanges(const std::string& before, const std::string& after) {
    std::string_view a = before, b = after;
    std::vector<Edit> ops = Script(a, b, EditBudget(a.size(), b.size()) / 4);
    std::string out;
    size_t i = 0, j = 0, k = 0, shown = 0, ranges = 0;
    constexpr size_t kMaxShown = 64;
    while (k < ops.size()) {
        if (ops[k] == Edit::Same) {
            ++i, ++j, ++k;
            continue;
        }
        // A range goes on over fewer than kJoin equal bytes, so that a number whose bytes
        // changed reads as one range, not as bytes the script happened to keep.
        constexpr size_t kJoin = 4;
        size_t i0 = i, j0 = j;
        for (;;) {
            while (k < ops.size() && ops[k] != Edit::Same) {
                if (ops[k] == Edit::Del) ++i;
                else ++j;
                ++k;
            }
            size_t same = 0;
            while (k + same < ops.size() && ops[k + same] == Edit::Same && same < kJoin) ++same;
            if (same == kJoin || k + same == ops.size()) break;
            i += same, j += same, k += same;
        }
        ++ranges;
        if (shown == kMaxShown) continue;
        ++shown;
        char line[160];
        std::string_view old_bytes = a.substr(i0, i - i0), new_bytes = b.substr(j0, j - j0);
        if (old_bytes.empty())
            std::snprintf(line, sizeof line, "  at 0x%zx: %zu bytes inserted: ", i0, new_bytes.size());
        else if (new_bytes.empty())
            std::snprintf(line, sizeof line, "  0x%zx-0x%zx: %zu bytes deleted: ", i0, i - 1, old_bytes.size());
        else
            std::snprintf(line, sizeof line, "  0x%zx-0x%zx (%zu bytes) -> 0x%zx-0x%zx (%zu bytes): ", i0, i - 1,
                          old_bytes.size(), j0, j - 1, new_bytes.size());
        out += line;
        if (old_bytes.empty()) out += Hex(new_bytes);
        else if (new_bytes.empty()) out += Hex(old_bytes);
        else out += Hex(old_bytes) + " -> " + Hex(new_bytes);
        out += "\n";
    }
    if (ranges > shown) out += "  ... " + std::to_string(ranges - shown) + " more ranges\n";
    return out;
}

#ifdef OSTREL_LOAD_DLL

bool BeginDryRun() {
    std::fprintf(stderr, "ostrel: --dry-run needs the native ostrel: ostrel.dll writes its files itself\n");
    return false;
}

void EndDryRun(std::FILE*) {}

#else

namespace {

bool Binary(const std::string& s) { return s.find('\0') != std::string::npos; }

// A path as the user gave it: relative to the current folder when it lies inside it.
std::string Shown(const std::string& path) {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    std::string root = std::string(cwd) + "/";
    if (root != "//" && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    return path;
}

bool ReadReal(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return true;
}

}  // namespace

bool BeginDryRun() {
    if (plat::begin_overlay()) return true;
    std::fprintf(stderr, "ostrel: cannot make the dry run's private folder\n");
    return false;
}

void EndDryRun(std::FILE* out) {
    std::vector<plat::OverlayFile> files = plat::overlay_files();
    plat::end_overlay();
    size_t changes = 0;
    for (const plat::OverlayFile& f : files) {
        std::string name = Shown(f.path), old;
        if (f.existed && !ReadReal(f.path, old)) old.clear();
        if (!f.existed) {
            std::fprintf(out, "created: %s (%zu bytes)\n", name.c_str(), f.content.size());
        } else if (!f.exists) {
            std::fprintf(out, "deleted: %s (%zu bytes)\n", name.c_str(), old.size());
        } else if (old == f.content) {
            continue;
        } else if (Binary(old) || Binary(f.content)) {
            std::fprintf(out, "changed: %s (binary, %zu -> %zu bytes)\n%s", name.c_str(), old.size(),
                         f.content.size(), ByteRanges(old, f.content).c_str());
        } else {
            std::string diff = UnifiedDiff(old, f.content, name, name);
            std::fprintf(out, "changed: %s\n", name.c_str());
            std::fwrite(diff.data(), 1, diff.size(), out);
        }
        ++changes;
    }
    if (changes == 0) std::fprintf(out, "no file would change\n");
}

#endif

}  // namespace ostrel
