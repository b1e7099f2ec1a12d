// goblist.h -- naming blocks and editing object lists as whole files: look a block up, extract
// it as an object file, insert an object file's block, remove a block.
//
// Lists are never edited in place: the new directory and blocks go to `tempgslhead`, the whole
// new list to `tempgsl`, and only then does the list take the new content, replaced in one step
// (see WriteFileAnew), so a failure at any step leaves the list as it was. The two scratch files
// stay behind until FlushAll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codec.h"
#include "problems.h"

namespace ostrel {

// The fixed scratch files in the root of drive C (on Linux under $OSTREL_DRIVE_C, else the Wine
// prefix's drive_c; see platform.h).
inline constexpr const char* temp = "c:\\kelgob.tmp";         // an object file or layout between two steps
inline constexpr const char* temp1 = "c:\\kelgob1.tmp";       // a second one
inline constexpr const char* temp2 = "c:\\kelgob2.tmp";       // made by nothing; deleted all the same
inline constexpr const char* tempgsl = "c:\\addgob.gsl";      // the whole new list
inline constexpr const char* tempgslhead = "c:\\addgob.hed";  // the new directory and blocks, no header
// All of them, in the order FlushAll deletes them.
inline constexpr const char* kScratchFiles[] = {temp, temp1, temp2, tempgsl, tempgslhead};

// Reads past the end of a list or object file count as zero bytes, up to this many per call;
// a file that would need more (a directory, offset or length far beyond its end) is damaged and
// the call gives 0 without writing anything.
inline constexpr uint64_t kMaxZeroFill = uint64_t(64) << 10;

// Writes the name of the block for that point, "%6.6x.gob", into out (at least 11 bytes).
void GetGobName(double latitude, double longitude, char* out);
// The centre of the map cell that a block name made by GetGobName stands for: GetGobName of
// that point gives the name back, also once the point is printed as a layout header. False
// (the point untouched) for a name of another form.
bool GobNamePlace(std::string_view name, double& latitude, double& longitude);
// Copies the 20-byte name field of the object file's first entry (offset 36) into out and puts
// a zero byte after it (out holds at least 21 bytes). Bytes past the file's end read as 0.
// Leaves out untouched when the file does not open.
void GetGobNameGob(const std::string& gob, char* out);
// As GetGobNameGob, for the entry at 0-based position index of a list (offset 36 + 32 x index).
// A negative index reads as an empty name.
void GetGobNameNumber(int index, const std::string& list, char* out);
// The list's entryCount (offset 12), or 0 when the file does not open.
int GetGobCount(const std::string& list);

// Writes the block named `name` (compared byte by byte, case-sensitive) as the object file
// `gob`. 1 when found and written; otherwise 0 with `gob` left empty (created even when the
// list does not open, so a failed lookup leaves a zero-length object file), or untouched
// when `gob` itself cannot be written.
int GetGob(const std::string& name, const std::string& list, const std::string& gob);
// As GetGob, for the entry at 0-based position index.
int GetGobNumber(int index, const std::string& list, const std::string& gob);

// Inserts the block of the object file `gob` into `list`: its entry in name order, its block at
// the first multiple of 32 at or after the old end of data plus 32, or after the furthest block
// end when the end of data falls short of it, so that no block is written over. 1 when
// inserted; 0 when a file does not open, the list already holds that name, the list is damaged,
// or the new list cannot be written (the list is then byte for byte as it was).
int AddGob(const std::string& gob, const std::string& list);
// Removes the block named `name` from `list`, closing its gap: what follows the block is kept up
// to the end of data, or up to the furthest block end when the end of data falls short of it.
// The end of data falls by the padded block length plus 32. 1 when removed; 0 when the name is
// not there, a file does not open, the list is damaged or cannot be written (list unchanged).
int RemGob(const std::string& name, const std::string& list);

// RemGob of the name of the object file's block, its result not looked at, then AddGob of the
// object file, done in memory and written once: 1 when the block was inserted; 0 when a file
// does not open, the insertion is refused or the list cannot be written, the list then byte for
// byte as it was (the removal included).
int ReplaceBlock(const std::string& gob, const std::string& list);

// ---- The edits of AddGob and RemGob on a list held in memory --------------------------------
// For callers that chain several edits and write the list once (merges, layout insertion).

enum class ListEdit {
    Done,       // `out` holds the whole new list
    Absent,     // RemoveBlock: the list holds no block of that name
    Duplicate,  // InsertBlock: the list holds that name already; `out` holds the directory
                // entries walked before it (what AddGob leaves in tempgslhead)
    Damaged,    // the list is damaged in a way the edit relies on; nothing to write
};

// AddGob's edit: `out` becomes `list` with a new block inserted under the entry `entry` (its
// offset is ignored). `block` holds the block's bytes as far as there are any; the rest of
// entry.blockLength reads as zero bytes.
ListEdit InsertBlock(std::string_view list, DirEntry entry, std::string_view block, std::string& out);
// RemGob's edit: `out` becomes `list` without the first block named `name`.
ListEdit RemoveBlock(std::string_view list, std::string_view name, std::string& out);

// Deletes temp, temp1, temp2, tempgsl and tempgslhead, in that order, ignoring failures.
void FlushAll();

// ---- Checks (goblist_check.cpp) -------------------------------------------------------------

// Checks every object list *.gsl in `sim` and in sim\GSL (and the new contents of killed edits
// in sim\GSL): headers cut short, entry counts, offsets and lengths past the end, blocks inside
// the directory, overlapping blocks, two blocks of one name, and an end of data so far short of
// a block's end that a block inserted at the end of data would be written over it.
void CheckObjectLists(const std::string& sim, Problems& out);
// Reports the scratch files that a combat call left behind when it was interrupted.
void CheckScratchFiles(Problems& out);

}  // namespace ostrel
