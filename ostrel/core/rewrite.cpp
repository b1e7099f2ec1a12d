// rewrite.cpp -- writing a file anew from its working copy, safely.
#include "rewrite.h"

#include "platform.h"

namespace ostrel {

Rewrite RewriteFile(const std::string& file, const std::string& copy,
                    const std::function<void(TextFile& in, TextFile& out)>& body,
                    RewriteOptions options) {
    bool copied = plat::copy_file(file, copy, false);
    auto finish = [&](Rewrite r) {
        if (!options.keep_copy) plat::delete_file(copy);
        return r;
    };
    // Without a fresh copy there is nothing safe to read: an older file of that name would be
    // written over the live file.
    if (!copied && !options.go_on_without_copy) return finish(Rewrite::NoCopy);
    TextFile in;
    if (copied && !in.open(copy, "r")) return finish(Rewrite::NoRead);
    TextFile out(file, "w");
    if (!out) return finish(Rewrite::NoWrite);
    body(in, out);
    in.close();
    if (!out.close()) {
        if (copied) plat::copy_file(copy, file, false);
        return finish(Rewrite::WriteFailed);
    }
    return finish(Rewrite::Done);
}

}  // namespace ostrel
