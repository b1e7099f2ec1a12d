// sections.cpp -- INI-style sections of any text file: set one entry, remove a whole section.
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

// Names built from folder, tag and file name.
constexpr const char* kSectionFile = "%s\\%s";
constexpr const char* kWorkingCopy = "%s\\%s_%s";

// The lines an entry edit writes.
constexpr const char* kEntryLine = "%s%s\n";     // key and value
constexpr const char* kNewSection = "\n%s\n";    // a missing section, at the end of the file
constexpr const char* kHeaderLine = "%s\n";      // only to measure a header as a line

// What every section header begins with.
constexpr std::string_view kOpenBracket = "[";

bool OpensSection(std::string_view piece) { return !piece.empty() && piece[0] == kOpenBracket[0]; }

// The file and its working copy, or false when a name would not fit a 256-byte buffer or the
// header would not be read back whole as a line.
bool SectionNames(const char* folder, const char* name, const char* tag, const char* header,
                  std::string& file, std::string& copy) {
    file = Format(kSectionFile, folder, name);
    copy = Format(kWorkingCopy, folder, tag, name);
    return fits(file, copy) && ReadsWhole(Format(kHeaderLine, header));
}

// The edits' result: 1 when the file was written anew; 0 when there was no fresh working copy
// to read or the file could not be written (it then keeps its content).
int SectionResult(Rewrite r) { return r == Rewrite::Done ? 1 : 0; }

}  // namespace

// Sets key+value as the first line of every section of folder\name whose header line begins
// with `header` (LineStart), dropping the lines of those sections that begin with `key`
// (LineStart). A section runs to the next line that begins with '['. Without such a section
// an empty line, the header and the entry are appended. Works through the working copy
// folder\tag_name, deleted at the end; keeps no backup. 0 when the working copy cannot be made
// fresh or read (a missing file), or when a name would exceed 255 characters or the header or
// the entry line, its line end counted, 254 (one read): nothing is touched then; 0 also when
// the file cannot be written (it then keeps its content). Otherwise 1.
extern "C" int SetSectionEntry(const char* folder, const char* name, const char* tag,
                               const char* header, const char* key, const char* value) {
    return Frame(0).strings(folder, name, tag, header, key, value).run([&] {
        std::string file, copy;
        std::string entry = Format(kEntryLine, key, value);
        if (!SectionNames(folder, name, tag, header, file, copy) || !ReadsWhole(entry)) return 0;

        std::string_view head = header, k = key;
        Rewrite r = RewriteFile(file, copy, [&](TextFile& in, TextFile& out) {
            bool found = false, inside = false;
            auto header_line = [&](std::string_view piece) {
                out.keep(in, piece);
                // A header on the last line, without a line end, gets one, or the entry would be
                // joined to it. (A shorter piece without LF is the file's end.)
                if (piece.back() != '\n' && piece.size() < kLinePiece) out.write("\n");
                out.write(entry);
                found = inside = true;
            };
            std::string_view piece;
            if (SeekableStart(head) && SeekableStart(k)) {
                // Only headers and, inside a section of the header, lines of the key are looked
                // at; runs of other lines go to the new file whole. Outside such a section the
                // lines of the key are not even stopped at: the header that ends the section
                // comes back here, and the search goes on for headers alone.
                auto wanted = [&](std::string_view p) {
                    if (LineStart(p, head)) return true;
                    if (OpensSection(p)) return inside;  // the end of a section of the header
                    return inside && LineStart(p, k);    // an old value of the entry: dropped
                };
                for (;;) {
                    bool more = inside ? in.next_piece({head, kOpenBracket, k}, kLinePiece, wanted, piece, &out)
                                       : in.next_piece({head, kOpenBracket}, kLinePiece, wanted, piece, &out);
                    if (!more) break;
                    if (LineStart(piece, head)) {
                        header_line(piece);
                    } else if (OpensSection(piece)) {
                        inside = false;
                        out.keep(in, piece);
                    }
                }
            } else {
                while (in.read_piece(piece)) {
                    if (LineStart(piece, head)) {
                        header_line(piece);
                        continue;
                    }
                    if (OpensSection(piece)) inside = false;
                    else if (inside && LineStart(piece, k)) continue;  // an old value of the entry
                    out.keep(in, piece);
                }
            }
            if (!found) {
                out.write(Format(kNewSection, header));
                out.write(entry);
            }
        });
        return SectionResult(r);
    });
}

// Removes from folder\name every section whose header line begins with `header` (LineStart):
// the header and every line after it up to the next line that begins with '[', which stays
// and is not itself tested against the header; comments and empty lines of the section go
// with it. A removed section that runs to the end of the file takes one empty line just
// before its header with it too: the one SetSectionEntry writes before a section it appends,
// so that adding a missing section and removing it again gives back the file's bytes. Works
// through folder\tag_name, deleted at the end; keeps no backup. 0 when the working copy cannot
// be made fresh or read, or a name or the header would not fit as for SetSectionEntry
// (nothing touched), or the file cannot be written (it keeps its content); otherwise 1, also
// when nothing matched.
extern "C" int RemoveSection(const char* folder, const char* name, const char* tag,
                             const char* header) {
    return Frame(0).strings(folder, name, tag, header).run([&] {
        std::string file, copy;
        if (!SectionNames(folder, name, tag, header, file, copy)) return 0;

        std::string_view head = header;
        // Piece by piece: an empty line is written only once the next line shows it does not
        // stand just before a removed section that ends the file. A lone line end that
        // completes a line longer than one piece is no empty line: it only counts after a piece
        // that ended its line.
        auto piece_by_piece = [&](TextFile& in, TextFile& out) {
            bool held_empty = false, line_start = true;
            auto write = [&](std::string_view piece) {
                if (held_empty) out.write("\n");
                held_empty = false;
                out.keep(in, piece);
            };
            std::string_view piece;
            while (in.read_piece(piece)) {
                if (!LineStart(piece, head)) {
                    bool empty_line = line_start && piece == "\n";
                    line_start = piece.back() == '\n';
                    if (empty_line) {
                        if (held_empty) out.write("\n");
                        held_empty = true;
                    } else {
                        write(piece);
                    }
                    continue;
                }
                bool ended = true;  // the section runs to the end of the file
                while (in.read_piece(piece)) {
                    if (OpensSection(piece)) {
                        write(piece);
                        line_start = piece.back() == '\n';
                        ended = false;
                        break;
                    }
                }
                if (ended) held_empty = false;
            }
            if (held_empty) out.write("\n");
        };
        // The two passes below see the same file.
        plat::FileLock lock(file);
        if (!lock) return 0;
        bool ends_file = false;
        Rewrite r = Rewrite::Done;
        if (SeekableStart(head)) {
            // Only headers are looked at, and in a removed section the lines that open a
            // section; runs of other lines go to the new file whole, or are dropped whole. A
            // removed section that runs to the end of the file may take the empty line before
            // its header with it, which went on with the run before: this new file is dropped
            // then, and the edit is made again piece by piece.
            r = RewriteFile(file, copy, [&](TextFile& in, TextFile& out) {
                auto is_header = [&](std::string_view p) { return LineStart(p, head); };
                std::string_view piece;
                while (in.next_piece({head}, kLinePiece, is_header, piece, &out)) {
                    if (!in.next_piece({kOpenBracket}, kLinePiece, OpensSection, piece)) {
                        ends_file = true;
                        out.close();
                        return;
                    }
                    out.keep(in, piece);  // the line after the section stays, not tested itself
                }
            });
        }
        if (!SeekableStart(head) || ends_file) r = RewriteFile(file, copy, piece_by_piece);
        return SectionResult(r);
    });
}
