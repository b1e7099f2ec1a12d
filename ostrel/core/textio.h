// textio.h -- text files as the simulators' tools read and write them, over binary I/O.
//
// Text mode is ours and the same on every build: a CR LF pair on disk reads as one LF, an LF
// written becomes CR LF, and every other byte passes unchanged (no end-of-file byte, no lost
// NUL bytes). Lines are read in pieces, as a fixed buffer reads them: a piece ends after its
// first LF or when it holds `max` bytes, and callers treat every piece as a line of its own.
// Reading and writing go through one block buffer each, so a file costs a few system calls
// per block rather than a library call per byte, and memory stays flat however large it is.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace ostrel {

// The usual line buffer: 256 bytes with a read limit of 255, so a piece holds at most 254 bytes.
inline constexpr size_t kLinePiece = 254;
// Names and built lines live in 256-byte buffers: at most 255 characters.
inline constexpr size_t kMaxName = 255;
// The block in which files are read and written.
inline constexpr size_t kTextBlock = size_t(64) << 10;

// True when a line an edit writes comes back as one piece when the file is read again (else a
// later call would see its line end as a line of its own).
inline bool ReadsWhole(std::string_view line) { return line.size() <= kLinePiece; }

// True when every text fits a 256-byte name buffer.
inline bool fits() { return true; }
template <typename... More>
bool fits(const std::string& s, const More&... more) {
    return s.size() <= kMaxName && fits(more...);
}

// True when next_piece can look for pieces that begin with `start`: it is not empty and its
// first byte does not fold to a blank by OR 0x20 (a blank or a NUL), which a line's end matches
// as LineStart compares, so that any piece could begin with it.
inline bool SeekableStart(std::string_view start) { return !start.empty() && (start[0] | 0x20) != 0x20; }

class TextFile {
public:
    TextFile() = default;
    // mode is "r" (read), "w" (create or truncate), "r+" (update an existing file) or "a".
    TextFile(const std::string& path, const char* mode) { open(path, mode); }
    ~TextFile() { close(); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool open(const std::string& path, const char* mode);
    // Opens a new file that takes the place of `path` only when commit() succeeds (see
    // plat::begin_replace); until then `path` is untouched, and closing without a commit
    // drops the new file. False when `path` cannot be written or the new file cannot be made.
    //
    // With `same_as`, a file that holds what `path` holds (its working copy), nothing is
    // written while what is written equals that file byte for byte: the new file is made at
    // the first difference (with the equal part copied in one step), and a commit of exactly
    // the old bytes leaves `path` alone, so an edit that changes nothing writes nothing and
    // works on a file that cannot be written. Pieces kept from a reader of `same_as` (keep)
    // are copied from there in one step of the system's. False when `same_as` cannot be opened.
    bool open_replacement(const std::string& path, const std::string& same_as = std::string());
    bool is_open() const { return f_ != nullptr || replacing_; }
    explicit operator bool() const { return is_open(); }

    // Reads the next piece into `line` (replacing its content). False at the end of the file.
    // A file opened for reading is read no further than the size it had when opened, so a
    // file that is appended to while it is read cannot make a reader run forever.
    bool read_line(std::string& line, size_t max = kLinePiece);
    // The same piece as a view into the read block, valid until the next read or close.
    bool read_piece(std::string_view& piece, size_t max = kLinePiece);
    // Reads on to the next piece that `test` accepts and gives it as `piece` (as read_piece
    // does); false at the end of the file. Only pieces that may begin with one of `starts`
    // (at most four, each a SeekableStart; letters folded by OR 0x20, as LineStart compares)
    // are handed to `test`, which must accept no other piece; the others are passed over in
    // whole runs, without being taken apart, and go to `keep_to` as keep() would write each of
    // them (dropped without it). A piece handed to `test` and not accepted goes the same way.
    bool next_piece(std::initializer_list<std::string_view> starts, size_t max,
                    const std::function<bool(std::string_view)>& test, std::string_view& piece,
                    TextFile* keep_to = nullptr);

    // Writes text, every LF as CR LF. False when the write failed; the failure is remembered.
    bool write(std::string_view text);
    // Writes `piece`, the piece last read from `in`, unchanged: as write(piece) gives it. When
    // `in` reads the `same_as` file of this replacement and the piece's bytes there are what
    // write(piece) would give, those bytes are taken from there (unchanged runs in one step,
    // and none at all while nothing has changed) instead of passing through here.
    bool keep(const TextFile& in, std::string_view piece);
    // Writes the bytes [from, to) of the file `in` reads, which are whole pieces whose bytes are
    // what writing them gives, as keep() writes a piece; `raw`, when given, holds those bytes.
    bool keep_bytes(const TextFile& in, unsigned long long from, unsigned long long to, const char* raw);
    // Moves to the end of the file (for appending after "r+").
    bool seek_end();

    // For a file opened with open_replacement: writes what is pending, flushes it to disk and
    // puts it in place of the old file. False, the old file untouched, when any write failed
    // or the replacement did.
    bool commit();
    // After a commit: true when the file already held every byte and was left alone.
    bool unchanged() const { return unchanged_; }
    // True when the new file could not be begun (`path` cannot be written).
    bool refused() const { return refused_; }

    // Closes the file (a replacement not committed is dropped). False when any write or the
    // close itself failed.
    bool close();
    bool failed() const { return failed_; }

private:
    bool fill();
    bool flush_out();
    bool write_raw(std::string_view bytes);
    bool same_bytes(unsigned long long at, const char* p, size_t n);
    bool diverge();
    void close_same();

    std::FILE* f_ = nullptr;
    std::string path_;
    long long remaining_ = -1;  // bytes left to read; -1 when not limited
    bool failed_ = false;
    // Reading: the block [pos_, end_) not yet handed out; in_[0] is byte block_at_ of the file.
    std::vector<char> in_;
    size_t pos_ = 0, end_ = 0;
    unsigned long long block_at_ = 0;
    unsigned long long line_at_ = 0;  // where the line of the next piece starts
    // The last piece read: its bytes [piece_from_, piece_to_) in the file, and whether they
    // are what writing it gives (not so for a line end of LF alone, which is written CR LF).
    unsigned long long piece_from_ = 0, piece_to_ = 0;
    bool piece_as_written_ = false;

    // Writing: text written and not yet passed on, line ends already expanded.
    std::string out_;
    plat::Replacement replacement_;
    bool replacing_ = false;
    // The same_as file, while open; whether what was written so far still equals it, and how
    // many bytes of the new content are settled (matched, or passed to the new file).
    std::FILE* same_ = nullptr;
    std::string same_path_;
    unsigned long long same_size_ = 0;
    bool comparing_ = false;
    unsigned long long out_at_ = 0;
    std::string raw_;  // a kept piece's bytes as they stand in its file
    std::vector<char> same_block_;  // bytes [same_block_at_, + same_block_length_) of it
    unsigned long long same_block_at_ = 0;
    size_t same_block_length_ = 0;
    bool unchanged_ = false;
    bool refused_ = false;
};

}  // namespace ostrel
