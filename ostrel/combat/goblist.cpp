// goblist.cpp -- block names and whole-file edits of object lists.
#include "goblist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codec.h"
#include "platform.h"
#include "rewrite.h"

namespace ostrel {

namespace {

// A file open for binary reading whose bytes past the end read as zero.
class InFile {
public:
    explicit InFile(const std::string& path) {
        f_ = plat::open_file(path, "rb");
        if (!f_) return;
        long n = -1;
        if (std::fseek(f_, 0, SEEK_END) == 0) n = std::ftell(f_);
        if (n < 0 || std::fseek(f_, 0, SEEK_SET) != 0) {
            std::fclose(f_);
            f_ = nullptr;
            return;
        }
        size_ = static_cast<uint64_t>(n);
    }
    ~InFile() {
        if (f_) std::fclose(f_);
    }
    InFile(const InFile&) = delete;
    InFile& operator=(const InFile&) = delete;

    explicit operator bool() const { return f_ != nullptr; }
    uint64_t size() const { return size_; }

    // n bytes from offset at, zero bytes where the file has none. False on a read error.
    bool read(uint64_t at, size_t n, std::string& out) {
        out.assign(n, '\0');
        if (at >= size_ || n == 0) return true;
        size_t have = static_cast<size_t>(std::min<uint64_t>(n, size_ - at));
        if (std::fseek(f_, static_cast<long>(at), SEEK_SET) != 0) return false;
        return std::fread(&out[0], 1, have, f_) == have;
    }

private:
    std::FILE* f_ = nullptr;
    uint64_t size_ = 0;
};

// Bytes [from, to) of a file's content, zero where the content has none.
void AppendRange(std::string& out, std::string_view data, uint64_t from, uint64_t to) {
    if (to <= from) return;
    uint64_t have_end = std::min<uint64_t>(to, data.size());
    if (from < have_end)
        out.append(data.data() + static_cast<size_t>(from), static_cast<size_t>(have_end - from));
    uint64_t zeros = to - std::max<uint64_t>(from, have_end);
    out.append(static_cast<size_t>(zeros), '\0');
}

// Names compared as zero-terminated strings of unsigned bytes; a full 20-byte field ends there.
int CompareNames(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// A name as a zero-terminated string: up to its first zero byte.
std::string_view CName(const std::string& s) { return std::string_view(s.c_str()); }

// Copies the 20-byte name field at `at` of an open file into out, with a zero byte after it.
void CopyNameField(InFile& in, uint64_t at, char* out) {
    std::string field;
    if (!in.read(at, kNameField, field)) field.assign(kNameField, '\0');
    std::memcpy(out, field.data(), kNameField);
    out[kNameField] = '\0';
}

// Entries read from the directory in groups, so a long directory costs few reads.
constexpr uint64_t kEntriesPerRead = 2048;

// Writes the block of entry `e` of an open list as the object file `gob`. 0 when the entry
// promises far more data than the list holds, or when `gob` cannot be written.
int WriteObjectFile(InFile& list, const DirEntry& e, const std::string& gob) {
    uint64_t from = e.blockOffset, to = from + e.blockLength;
    std::string block;
    if (PastEnd(from, to, list.size()) > kMaxZeroFill || !list.read(from, e.blockLength, block)) {
        WriteFileAnew(gob, "");
        return 0;
    }
    std::string out;
    out.reserve(kObjectBlock + block.size());
    ListHeader h = DecodeHeader(std::string_view(reinterpret_cast<const char*>(kHeaderTemplate.data()),
                                                 kHeaderTemplate.size()));
    h.dataEnd = e.blockLength + kObjectBlock;
    EncodeHeader(out, h);
    DirEntry copy = e;
    copy.blockOffset = kObjectBlock;
    EncodeEntry(out, copy);
    out.append(8, '\0');
    out += block;
    return WriteFileAnew(gob, out) ? 1 : 0;
}

// Extracts the entry that `wanted` picks (by position and entry) into `gob`.
template <typename Wanted>
int Extract(const std::string& list, const std::string& gob, bool stopAtEnd, Wanted wanted) {
    InFile in(list);
    std::string head;
    if (!in || !in.read(0, kHeaderSize, head)) return WriteFileAnew(gob, ""), 0;
    ListHeader h = DecodeHeader(head);
    // Entries past the end of the file read as all zero, each one alike: once the walk is past
    // the end, the first of them decides for all (stopAtEnd: when none of them can match).
    uint64_t inFile = in.size() > kHeaderSize ? (in.size() - kHeaderSize + kEntrySize - 1) / kEntrySize : 0;
    uint64_t count = h.entryCount;
    if (stopAtEnd) count = std::min(count, inFile + 1);
    std::string chunk;
    for (uint64_t first = 0; first < count; first += kEntriesPerRead) {
        uint64_t n = std::min(kEntriesPerRead, count - first);
        if (!in.read(EntryOffset(first), static_cast<size_t>(n * kEntrySize), chunk)) break;
        for (uint64_t i = 0; i < n; ++i) {
            DirEntry e = DecodeEntry(chunk, i * kEntrySize);
            if (wanted(first + i, e)) return WriteObjectFile(in, e, gob);
        }
    }
    WriteFileAnew(gob, "");
    return 0;
}

}  // namespace

void GetGobName(double latitude, double longitude, char* out) {
    if (!out) return;
    // Half the latitude in latitude units, bits 13 to 23.
    uint32_t a = static_cast<uint32_t>(
                     Trunc32L(static_cast<long double>(latitude) * 1800 * static_cast<long double>(30.869598))) &
                 0xFFE000u;
    // The longitude as a 32-bit angle.
    if (longitude < 0) longitude = Double(static_cast<long double>(longitude) + 360);
    int32_t u = Trunc32L(4294967296.0L * static_cast<long double>(longitude) / 360);
    // The top 11 bits of u, read as signed and shifted arithmetically, moved up one place.
    int32_t top = u >= 0 ? u / (1 << 21) : -((-(u + 1)) / (1 << 21)) - 1;
    uint32_t b = static_cast<uint32_t>(top * 2) & 0xFFFu;
    std::snprintf(out, 11, "%6.6x.gob", static_cast<unsigned>(a | b));
}

bool GobNamePlace(std::string_view name, double& latitude, double& longitude) {
    if (name.size() != 10 || name.substr(6) != ".gob") return false;
    uint32_t v = 0;
    for (char c : name.substr(0, 6)) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    if (v & 0x1001u) return false;  // bits GetGobName never sets
    // Bits 13 to 23: half the latitude in latitude units, divided by 8192 (rounded down), as
    // an 11-bit signed number. Bits 1 to 11: the top 11 bits of the longitude's 32-bit angle.
    int32_t band = int32_t((v >> 13) & 0x7FFu);
    if (band >= 1024) band -= 2048;
    uint32_t column = (v >> 1) & 0x7FFu;
    latitude = (double(band) * 8192 + 4096) / (1800 * 30.869598);
    longitude = (double(column) + 0.5) * 360 / 2048;
    if (longitude >= 180) longitude -= 360;
    return true;
}

void GetGobNameGob(const std::string& gob, char* out) {
    if (!out) return;
    InFile in(gob);
    if (!in) return;
    CopyNameField(in, EntryOffset(0) + 12, out);
}

void GetGobNameNumber(int index, const std::string& list, char* out) {
    if (!out) return;
    InFile in(list);
    if (!in) return;
    if (index < 0) {
        std::memset(out, 0, kNameField + 1);
        return;
    }
    CopyNameField(in, EntryOffset(static_cast<uint64_t>(index)) + 12, out);
}

int GetGobCount(const std::string& list) {
    InFile in(list);
    std::string head;
    if (!in || !in.read(0, kHeaderSize, head)) return 0;
    return Signed32(DecodeHeader(head).entryCount);
}

int GetGob(const std::string& name, const std::string& list, const std::string& gob) {
    std::string_view wanted = CName(name);
    return Extract(list, gob, !wanted.empty(),
                   [&](uint64_t, const DirEntry& e) { return e.name() == wanted; });
}

int GetGobNumber(int index, const std::string& list, const std::string& gob) {
    if (index < 0) {
        WriteFileAnew(gob, "");
        return 0;
    }
    uint64_t at = static_cast<uint64_t>(index);
    InFile in(list);
    std::string head;
    if (!in || !in.read(0, kHeaderSize, head)) return WriteFileAnew(gob, ""), 0;
    if (at >= DecodeHeader(head).entryCount) return WriteFileAnew(gob, ""), 0;
    std::string entry;
    if (!in.read(EntryOffset(at), kEntrySize, entry)) return WriteFileAnew(gob, ""), 0;
    return WriteObjectFile(in, DecodeEntry(entry, 0), gob);
}

namespace {

// The furthest end of a block that holds bytes, over the first `count` entries but `skip`; 0
// when there is none. Bytes up to there belong to a block even where the end of data falls
// short of them (removing the block that lies last leaves the end of data up to 31 bytes short
// of the block before it, and other tools leave it shorter still).
uint64_t FurthestBlockEnd(std::string_view list, uint64_t count, uint64_t skip) {
    uint64_t furthest = 0;
    for (uint64_t i = 0; i < count; ++i) {
        if (i == skip) continue;
        DirEntry e = DecodeEntry(list, EntryOffset(i));
        if (e.blockLength > 0) furthest = std::max(furthest, uint64_t(e.blockOffset) + e.blockLength);
    }
    return furthest;
}

// Writes a list built in memory as AddGob and RemGob do: the list without its header to
// tempgslhead, the whole to tempgsl, then the list itself.
bool WriteList(const std::string& list, std::string_view whole) {
    return WriteFileAnew(tempgslhead, whole.substr(std::min(whole.size(), kHeaderSize))) &&
           WriteFileAnew(tempgsl, whole) && WriteFileAnew(list, whole);
}

}  // namespace

ListEdit InsertBlock(std::string_view old, DirEntry n, std::string_view block, std::string& out) {
    out.clear();
    uint64_t blockZeros = n.blockLength - std::min<uint64_t>(n.blockLength, block.size());
    ListHeader h = DecodeHeader(old);
    uint64_t count = h.entryCount;
    uint64_t dirEnd = EntryOffset(count);
    // A list whose end of data would put the new block inside its own directory, or that
    // promises far more than its file holds, is damaged: it is left as it is.
    if (Padded(uint64_t(h.dataEnd) + kBlockAlign) < EntryOffset(count + 1)) return ListEdit::Damaged;
    uint64_t dirZeros = PastEnd(kHeaderSize, dirEnd, old.size());
    if (dirZeros > kMaxZeroFill) return ListEdit::Damaged;
    // The new block goes at the first multiple of 32 at or after the old end of data plus 32,
    // or after the furthest block end when the end of data falls short of it.
    uint64_t from = std::max<uint64_t>(h.dataEnd, FurthestBlockEnd(old, count, count));
    uint64_t newOffset = Padded(from + kBlockAlign);
    uint64_t newEnd = newOffset + n.blockLength;
    if (newEnd > 0xFFFFFFFFu) return ListEdit::Damaged;
    if (dirZeros + PastEnd(dirEnd, newOffset - kEntrySize, old.size()) + blockZeros > kMaxZeroFill)
        return ListEdit::Damaged;
    n.blockOffset = static_cast<uint32_t>(newOffset);

    out.reserve(static_cast<size_t>(newEnd));
    h.dataEnd = static_cast<uint32_t>(newEnd);
    h.entryCount += 1;
    EncodeHeader(out, h);
    bool placed = false;
    for (uint64_t i = 0; i < count; ++i) {
        DirEntry e = DecodeEntry(old, EntryOffset(i));
        int c = placed ? 1 : CompareNames(n.name(), e.name());
        if (c == 0) {
            // The list holds that name already: the entries walked so far are all there is.
            out.erase(0, kHeaderSize);
            return ListEdit::Duplicate;
        }
        if (uint64_t(e.blockOffset) + kEntrySize > 0xFFFFFFFFu) return ListEdit::Damaged;
        if (c < 0) {
            EncodeEntry(out, n);
            placed = true;
        }
        e.blockOffset += kEntrySize;
        EncodeEntry(out, e);
    }
    if (!placed) EncodeEntry(out, n);
    AppendRange(out, old, dirEnd, newOffset - kEntrySize);
    out.append(block.substr(0, n.blockLength));
    out.append(static_cast<size_t>(n.blockLength - std::min<uint64_t>(n.blockLength, block.size())), '\0');
    return ListEdit::Done;
}

ListEdit RemoveBlock(std::string_view old, std::string_view wanted, std::string& out) {
    out.clear();
    ListHeader h = DecodeHeader(old);
    uint64_t count = h.entryCount;
    uint64_t dirEnd = EntryOffset(count);
    if (PastEnd(kHeaderSize, dirEnd, old.size()) > kMaxZeroFill) return ListEdit::Damaged;

    uint64_t r = count;
    DirEntry found;
    for (uint64_t i = 0; i < count; ++i) {
        DirEntry e = DecodeEntry(old, EntryOffset(i));
        if (e.name() == wanted) {
            r = i;
            found = e;
            break;
        }
    }
    if (r == count) return ListEdit::Absent;
    uint64_t o = found.blockOffset;
    uint64_t p = Padded(found.blockLength);
    // The removed block must lie after the directory, and the list's end of data must cover
    // what is taken out; otherwise the list is damaged and stays as it is.
    if (o < dirEnd || uint64_t(h.dataEnd) < p + kEntrySize) return ListEdit::Damaged;
    // What follows the removed block is carried up to the end of data, or up to the furthest
    // block end when the end of data falls short of it.
    uint64_t copyEnd = std::max<uint64_t>(h.dataEnd, FurthestBlockEnd(old, count, r));
    uint64_t zeros = PastEnd(dirEnd, o, old.size()) + PastEnd(o + p, copyEnd, old.size());
    if (zeros > kMaxZeroFill) return ListEdit::Damaged;

    out.reserve(old.size());
    ListHeader nh = h;
    nh.dataEnd = static_cast<uint32_t>(h.dataEnd - p - kEntrySize);
    nh.entryCount -= 1;
    EncodeHeader(out, nh);
    for (uint64_t i = 0; i < count; ++i) {
        DirEntry e = DecodeEntry(old, EntryOffset(i));
        int64_t at = e.blockOffset;
        if (o < uint64_t(at)) at -= static_cast<int64_t>(p);
        at -= static_cast<int64_t>(kEntrySize);
        if (i == r) continue;
        if (at < 0) return ListEdit::Damaged;  // an entry that points into the header
        e.blockOffset = static_cast<uint32_t>(at);
        EncodeEntry(out, e);
    }
    AppendRange(out, old, dirEnd, o);
    AppendRange(out, old, o + p, copyEnd);
    return ListEdit::Done;
}

int AddGob(const std::string& gob, const std::string& list) {
    std::string old, object;
    if (!ReadWholeFile(list, old) || !ReadWholeFile(gob, object)) return 0;
    // The object file's block starts at offset 64, whatever its entry says.
    DirEntry n = DecodeEntry(object, EntryOffset(0));
    std::string_view block = std::string_view(object).substr(std::min<size_t>(object.size(), kObjectBlock));
    std::string whole;
    ListEdit edit = InsertBlock(old, n, block, whole);
    if (edit == ListEdit::Duplicate) WriteFileAnew(tempgslhead, whole);  // nothing is written to the list
    if (edit != ListEdit::Done) return 0;
    old.clear();
    old.shrink_to_fit();
    return WriteList(list, whole) ? 1 : 0;
}

int RemGob(const std::string& name, const std::string& list) {
    std::string old;
    if (!ReadWholeFile(list, old)) return 0;
    std::string whole;
    ListEdit edit = RemoveBlock(old, CName(name), whole);
    if (edit == ListEdit::Absent) WriteFileAnew(tempgslhead, "");
    if (edit != ListEdit::Done) return 0;
    old.clear();
    old.shrink_to_fit();
    return WriteList(list, whole) ? 1 : 0;
}

int ReplaceBlock(const std::string& gob, const std::string& list) {
    std::string old, object;
    if (!ReadWholeFile(list, old) || !ReadWholeFile(gob, object)) return 0;
    DirEntry n = DecodeEntry(object, EntryOffset(0));
    std::string_view block = std::string_view(object).substr(std::min<size_t>(object.size(), kObjectBlock));
    std::string whole;
    // RemGob's result is not looked at: a list without that block, or one it refuses, goes on
    // to the insertion as it is.
    if (RemoveBlock(old, n.name(), whole) == ListEdit::Done) old.swap(whole);
    if (InsertBlock(old, n, block, whole) != ListEdit::Done) return 0;
    old.clear();
    old.shrink_to_fit();
    return WriteList(list, whole) ? 1 : 0;
}

// Deletes the scratch files.
void FlushAll() {
    for (const char* path : kScratchFiles) plat::delete_file(path);
}

}  // namespace ostrel
