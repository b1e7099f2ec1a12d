// script.h -- the script engine of the fuzz targets: files, folders and calls read from an
// input, run in the process's fresh folder, with the properties every call must keep.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "export_list.h"

namespace fuzz {

// The files under the folder: relative path -> content.
using Tree = std::map<std::string, std::string>;

// One callable: an export of the table or an internal function, with its argument kinds.
struct Op {
    std::string name;
    std::string kinds;
    std::function<int(std::vector<ostrel::CallSlot>&)> call;
    // Files (name patterns, matched without regard to case against the relative path's last
    // component, '*' as a wildcard) that the call documents as written even when it gives 0.
    std::vector<std::string> written_on_failure;
    // Files (as the call's path arguments would name them) that the call writes or deletes even
    // when it gives 0: its output, its working copy.
    std::function<std::vector<std::string>(const std::vector<std::string>& args)> written;
    // Set for a call that may rewrite its file in text mode on failure (its lines unchanged, line
    // ends as CR LF): files are then compared line by line.
    bool text_rewrite_on_failure = false;
    // Calls whose result is always the same (RemoveRoute gives 0 after its deletions): no result
    // tells a failure, so the failure property does not apply.
    bool constant_result = false;
    // Queries: a 0 is an answer, not a failure (they must still change nothing).
    bool query = false;
};

// The op for an exported name of the table (as exported or as its function's name).
Op ExportOp(const std::string& name, std::vector<std::string> written_on_failure = {},
            bool query = false);
// The same with the files the call writes on failure given from its arguments.
Op ExportOp(const std::string& name,
            std::function<std::vector<std::string>(const std::vector<std::string>&)> written);

// What a target does after each call, with the tree before it: round trips and checks of the
// lists written. May make further calls through Call().
struct Call {
    const Op* op;
    std::vector<std::string> args;  // as given (sanitised, %D% expanded)
    int result;
};
using AfterCall = std::function<void(Call& call, const Tree& before)>;

struct ScriptTarget {
    std::vector<Op> ops;
    bool text_content = true;  // sanitise ".." in file contents too (names read from files)
    AfterCall after;
};

// Runs one input as a script of the target.
void RunScript(const ScriptTarget& target, const uint8_t* data, size_t size);

// The folder of this process (full path), and helpers on files in it.
const std::string& Folder();
Tree Snapshot();
std::string ReadRel(const std::string& rel, bool* exists = nullptr);
void WriteRel(const std::string& rel, const std::string& content);
// The relative path a path argument names in the folder (for the round-trip checks).
std::string Rel(const std::string& arg);

// Calls op with texts as arguments ('i' read as integers) and checks the failure property.
// The tree before the call goes to *before when asked for.
int CallOp(const Op& op, const std::vector<std::string>& args, Tree* before = nullptr);

// "name(arg, ...)" for messages.
std::string Describe(const Op& op, const std::vector<std::string>& args);

}  // namespace fuzz
