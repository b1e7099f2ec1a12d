// configfiles.cpp -- key lines of the simulators' configuration files and the cheats of cfs2.cfg.
#include <string>
#include <string_view>

#include "format.h"
#include "frame.h"
#include "lines.h"
#include "ostrel.h"
#include "platform.h"
#include "rewrite.h"
#include "textio.h"

using namespace ostrel;

namespace {

// The line that replaces every line beginning with the key.
constexpr const char* kKeyLine = "%s%s\n";

// How a key setter names its files and tests its key.
struct KeySetter {
    const char* target;  // from the folder (and for SetCfg the file name)
    const char* backup;  // from the folder and the tag
    const char* copy;    // from the folder and the tag (and for SetCfg the file name)
    bool exact_key;      // byte for byte; otherwise LineStart
    bool keep_copy;      // the working copy stays in the folder
};

constexpr KeySetter kSetCfg{"%s\\%s", "%s\\cfgcfg%s", "%s\\%s_%s", false, false};
constexpr KeySetter kSetFS2000Cfg{"%s\\fs2000.cfg", "%s\\fs2000cfg%s", "%s\\%s_fs2000.cfg", true,
                                  false};
// Its working copy carries the fs2000 name too: both setters share it.
constexpr KeySetter kSetFS2002Cfg{"%s\\fs2002.cfg", "%s\\fs2002cfg%s", "%s\\%s_fs2000.cfg", true,
                                  false};
constexpr KeySetter kSetCFS2Cfg{"%s\\cfs2.cfg", "%s\\cfs2cfg%s", "%s\\%s_cfs2.cfg", true, true};

// The cheats edit: source, working copy, output, and what it looks for and appends.
constexpr const char* kCheatSource = "%s\\cfs2.cfg";
constexpr const char* kCheatCopy = "%s\\cfs2_%s.cfg";
constexpr const char* kCheatOutput = "%s\\%s";
constexpr std::string_view kCheatsHeader = "[CHEATS]";
constexpr const char* kCheatsSection = "\n[CHEATS]\n";
constexpr const char* kEntryLine = "%s\n";


bool ExactStart(std::string_view line, std::string_view key) {
    return line.compare(0, key.size(), key) == 0;
}

// Results of the rewriting edits: 1 when the file was written anew, else 0 (no fresh working
// copy to read, or the file cannot be written: it then keeps its content). A file left as it
// was is never reported as set.
int CfgResult(Rewrite r) { return r == Rewrite::Done ? 1 : 0; }

// One key setter. `name` is the file name argument of SetCfg, null for the fixed files.
int SetKey(const KeySetter& s, const char* folder, const char* name, const char* tag,
           const char* key, const char* value) {
    std::string target = name ? Format(s.target, folder, name) : Format(s.target, folder);
    std::string copy = name ? Format(s.copy, folder, tag, name) : Format(s.copy, folder, tag);
    std::string base = Format(s.backup, folder, tag);
    std::string line = Format(kKeyLine, key, value);
    // Every name must fit a 256-byte buffer and the new line must read back whole; the edit
    // is refused before anything is touched otherwise.
    if (!fits(target, copy) || !ReadsWhole(line) || (*tag && !fits(BackupName(base, 0))))
        return 0;

    plat::FileLock lock(target);
    if (!lock) return 0;
    if (*tag) BackupFile(target, base);  // a failed backup is ignored
    std::string_view k = key;
    RewriteOptions options;
    options.keep_copy = s.keep_copy;
    Rewrite r = RewriteFile(target, copy, [&](TextFile& in, TextFile& out) {
        auto match = [&](std::string_view piece) { return s.exact_key ? ExactStart(piece, k) : LineStart(piece, k) != 0; };
        std::string_view piece;
        if (!SeekableStart(k)) {  // a key that every line may begin with
            while (in.read_piece(piece)) {
                if (match(piece)) out.write(line);
                else out.keep(in, piece);
            }
            return;
        }
        // Only lines that begin with the key's first letter are looked at; runs of others go
        // to the new file whole.
        while (in.next_piece({k}, kLinePiece, match, piece, &out)) out.write(line);
    }, options);
    return CfgResult(r);
}

}  // namespace

// Replaces every line of folder\name that begins with `key` (LineStart: letters in any case)
// by key+value and a line end, in whatever section it stands; no line is added when none
// matches. The key is written as given, so a key meant to be followed by '=' must end in it.
// With a non-empty tag a numbered backup folder\cfgcfg+tag.NNN is made first (one run of
// numbers for every file edited under that tag). Works through folder\tag_name, deleted at the
// end. 0 when the working copy cannot be made fresh or read (the file is missing) or when a
// name would exceed 255 characters or the new line, its line end counted, 254 (one read; so
// key and value take at most 253 together): nothing is touched then; 0 also when the file
// cannot be written (it then keeps its content); otherwise 1.
extern "C" int SetCfg(const char* folder, const char* name, const char* tag, const char* key,
                      const char* value) {
    return Frame(0).strings(folder, name, tag, key, value).run([&] {
        return SetKey(kSetCfg, folder, name, tag, key, value);
    });
}

// As SetCfg on folder\fs2000.cfg, but the key is compared byte for byte (letter case
// significant). Backup base folder\fs2000cfg+tag, working copy folder\tag_fs2000.cfg.
extern "C" int SetFS2000Cfg(const char* folder, const char* tag, const char* key,
                            const char* value) {
    return Frame(0).strings(folder, tag, key, value).run([&] {
        return SetKey(kSetFS2000Cfg, folder, nullptr, tag, key, value);
    });
}

// As SetFS2000Cfg on folder\fs2002.cfg, backup base folder\fs2002cfg+tag; the working copy is
// the same folder\tag_fs2000.cfg.
extern "C" int SetFS2002Cfg(const char* folder, const char* tag, const char* key,
                            const char* value) {
    return Frame(0).strings(folder, tag, key, value).run([&] {
        return SetKey(kSetFS2002Cfg, folder, nullptr, tag, key, value);
    });
}

// As SetFS2000Cfg on folder\cfs2.cfg, backup base folder\cfs2cfg+tag; its working copy
// folder\tag_cfs2.cfg stays in the folder after the call. An older copy of that name is never
// read: when the copy cannot be made fresh the call gives 0 and cfs2.cfg is untouched.
extern "C" int SetCFS2Cfg(const char* folder, const char* tag, const char* key,
                          const char* value) {
    return Frame(0).strings(folder, tag, key, value).run([&] {
        return SetKey(kSetCFS2Cfg, folder, nullptr, tag, key, value);
    });
}

// Writes folder\cfs2.cfg to folder\output with `entry` and a line end inserted directly below
// every line that begins with "[CHEATS]" (LineStart: any letter case); without one, an empty
// line, "[CHEATS]" and the entry are appended. An output named cfs2.cfg edits the file in
// place; any other leaves cfs2.cfg as it was. Works through folder\cfs2_tag.cfg, deleted at
// the end; keeps no backup. 0 when the working copy cannot be made fresh or read (cfs2.cfg is
// missing), a name would exceed 255 characters or the entry 253 (nothing touched), or the
// output cannot be written (it then keeps its content); otherwise 1.
extern "C" int SetCFS2Cheat(const char* folder, const char* output, const char* tag,
                            const char* entry) {
    return Frame(0).strings(folder, output, tag, entry).run([&] {
        std::string source = Format(kCheatSource, folder);
        std::string copy = Format(kCheatCopy, folder, tag);
        std::string target = Format(kCheatOutput, folder, output);
        std::string line = Format(kEntryLine, entry);
        if (!fits(source, copy, target) || !ReadsWhole(line)) return 0;

        // The output need not be the source, so this is RewriteFile's road with two names: a
        // fresh working copy of the source, read while the output is written beside itself and
        // swapped in.
        plat::FileLock lock(target);
        if (!lock) return 0;
        int result = 0;
        if (plat::copy_file(source, copy, false)) {
            TextFile in(copy, "r");
            TextFile out;
            if (in && out.open_replacement(target)) {
                bool found = false;
                std::string piece;
                while (in.read_line(piece)) {
                    out.write(piece);
                    if (LineStart(piece, kCheatsHeader)) {
                        // A header on the last line, without a line end, gets one, or the entry
                        // would be joined to it. (A shorter piece without LF is the file's end.)
                        if (piece.back() != '\n' && piece.size() < kLinePiece) out.write("\n");
                        out.write(line);
                        found = true;
                    }
                }
                if (!found) {
                    out.write(kCheatsSection);
                    out.write(line);
                }
                in.close();
                // When it fails, the output keeps its content and the call says so.
                result = out.commit() ? 1 : 0;
            }
        }
        plat::delete_file(copy);
        return result;
    });
}
