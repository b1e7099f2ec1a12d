// rewrite.h -- the one way an edit writes an existing file anew from a copy of itself.
//
// Every rewrite goes: copy the file to a working copy, read the copy back while the file is
// written anew, delete the copy. Keeping this in one place means how a file is replaced is
// decided here for every edit.
#pragma once

#include <functional>
#include <string>

#include "textio.h"

namespace ostrel {

enum class Rewrite {
    Done,         // the file was written anew
    NoCopy,       // the working copy could not be made fresh; the file is untouched
    NoRead,       // the working copy could not be opened; the file is untouched
    NoWrite,      // the file could not be opened for writing; it is untouched
    WriteFailed,  // writing failed part way; the file was put back from the copy
};

struct RewriteOptions {
    // Keep the working copy after the call (it then serves as a backup).
    bool keep_copy = false;
    // When the copy cannot be made, go on as if the file were empty rather than stop: the
    // body then reads nothing. Only for edits whose callers rely on that.
    bool go_on_without_copy = false;
};

// Rewrites `file` through the working copy `copy`. `body` reads from `in` (the copy; not open
// when going on without one) and writes to `out` (the file, emptied).
Rewrite RewriteFile(const std::string& file, const std::string& copy,
                    const std::function<void(TextFile& in, TextFile& out)>& body,
                    RewriteOptions options = {});

}  // namespace ostrel
