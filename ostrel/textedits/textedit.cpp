// textedit.cpp -- generic text file edits: append, remove lines, test, delete or rename lists.
#include <string>

#include "frame.h"
#include "lines.h"
#include "ostrel.h"
#include "platform.h"
#include "rewrite.h"
#include "textio.h"

using namespace ostrel;

namespace {

// Folder + "\" + name, without doubling a backslash the folder already ends in.
std::string InFolder(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// Backs the file up under file+tag when the tag is not empty. False when the names built
// would not fit: the caller then refuses the whole edit.
bool BackupUnderTag(const std::string& file, const std::string& tag) {
    if (tag.empty()) return true;
    if (!fits(BackupName(file + tag, 0))) return false;
    BackupFile(file, file + tag);
    return true;
}

// Calls `each` with every name of a list file, cut at its line end; empty lines are skipped.
// False when the list file cannot be opened.
template <typename Each>
bool ForEachListed(const std::string& list, Each each) {
    return ForEachListLine(list, [&](const std::string& name) {
        if (!name.empty()) each(name);
        return true;
    });
}

}  // namespace

// Appends text to an existing file, unchanged and with no line end added. Keeps a numbered
// backup file+tag.NNN first when the tag is not empty. 1 when appended; 0 when the file cannot
// be opened for update (it is never created) or the write failed.
extern "C" int AddTextToFile(const char* file, const char* text, const char* tag) {
    return Frame(0).strings(file, text, tag).names(file).run([&] {
        plat::FileLock lock(file);
        if (!lock) return 0;
        if (!BackupUnderTag(file, tag)) return 0;
        TextFile f(file, "r+");
        if (!f || !f.seek_end()) return 0;
        f.write(text);
        return f.close() ? 1 : 0;
    });
}

// Rewrites the file without every line equal to `line` (letters in any case; a line read
// keeps its LF, so `line` must end in LF to match a line that has one). Works through the
// copy file_tag and, when the tag is not empty, deletes the numbered backups file+tag.NNN.
// 1 when the file was rewritten; 0 otherwise, the file and the backups then left as they were.
extern "C" int RemoveTextFromFile(const char* file, const char* line, const char* tag) {
    return Frame(0).strings(file, line, tag).run([&] {
        std::string path = file, copy = path + "_" + tag, base = path + tag;
        if (!fits(path, copy) || (*tag && !fits(BackupName(base, 0)))) return 0;
        plat::FileLock lock(path);
        if (!lock) return 0;
        Rewrite r = RewriteFile(path, copy, [&](TextFile& in, TextFile& out) {
            std::string_view piece, drop = line;
            if (!SeekableStart(drop)) {
                while (in.read_piece(piece))
                    if (!IsEqual(piece, drop)) out.keep(in, piece);
                return;
            }
            // Only lines that begin with the line's first letter are looked at; the lines equal to
            // it are dropped, runs of others go to the new file whole.
            auto equal = [&](std::string_view p) { return IsEqual(p, drop) != 0; };
            while (in.next_piece({drop}, kLinePiece, equal, piece, &out)) {
            }
        });
        if (r != Rewrite::Done) return 0;
        if (*tag) RemoveBackupFile(base);
        return 1;
    });
}

// Appends the lines of `source` to the end of an existing file, as read, with nothing between.
// Keeps a numbered backup first when the tag is not empty. 1 when appended; 0 when either file
// cannot be opened or the write failed.
extern "C" int AddFileToFile(const char* file, const char* source, const char* tag) {
    return Frame(0).strings(file, source, tag).names(file, source).run([&] {
        plat::FileLock lock(file);
        if (!lock) return 0;
        if (!BackupUnderTag(file, tag)) return 0;
        TextFile out(file, "r+");
        if (!out) return 0;
        TextFile in(source, "r");
        if (!in || !out.seek_end()) return 0;
        std::string piece;
        while (in.read_line(piece)) out.write(piece);
        return out.close() ? 1 : 0;
    });
}

// 1 when some line of the file begins with the prefix (LineStart); 0 when none does or the
// file cannot be opened.
extern "C" int CheckFileText(const char* file, const char* prefix) {
    return Frame(0).strings(file, prefix).names(file).run([&] {
        TextFile in(file, "r");
        if (!in) return 0;
        std::string_view want = prefix;
        if (!SeekableStart(want)) {
            std::string_view piece;
            while (in.read_piece(piece))
                if (LineStart(piece, want)) return 1;
            return 0;
        }
        // Only pieces that begin with the prefix's first letter need a look.
        std::string_view piece;
        return in.next_piece({want}, kLinePiece, [&](std::string_view p) { return LineStart(p, want) != 0; }, piece)
                   ? 1
                   : 0;
    });
}

// Deletes every file the list names, relative to `folder`; failed deletions are ignored and a
// name that would not fit is skipped. With delete_list set the list file goes too. 1 when the
// list was read; 0 when it cannot be opened or the folder is empty (nothing is deleted then).
extern "C" int DelFileList(const char* list, const char* folder, int delete_list) {
    return Frame(0).strings(list, folder).names(list).run([&] {
        if (!*folder) return 0;
        bool read = ForEachListed(list, [&](const std::string& name) {
            std::string path = InFolder(folder, name);
            if (fits(path)) plat::delete_file(path);
        });
        if (!read) return 0;
        if (delete_list) plat::delete_file(list);
        return 1;
    });
}

// Renames every listed file from name+old_suffix to name+new_suffix (suffixes appended as
// given); a rename that fails, because the source is missing or the target exists, is ignored.
// 1 when the list was read; 0 when it cannot be opened or the folder is empty.
extern "C" int RenameFileList(const char* list, const char* folder, const char* old_suffix,
                              const char* new_suffix) {
    return Frame(0).strings(list, folder, old_suffix, new_suffix).names(list).run([&] {
        if (!*folder) return 0;
        return ForEachListed(list, [&](const std::string& name) {
            std::string base = InFolder(folder, name);
            std::string from = base + old_suffix, to = base + new_suffix;
            if (fits(from, to)) plat::move_file(from, to);
        }) ? 1 : 0;
    });
}
