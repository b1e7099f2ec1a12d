// frame.h -- what every export does at its edge: check the arguments it was handed.
#pragma once

namespace ostrel {

// True when no string argument is a null pointer. A script always passes strings; a null
// pointer is bad input and gets the export's failure result.
inline bool Given() { return true; }
template <typename... More>
bool Given(const char* s, More... more) {
    return s != nullptr && Given(more...);
}

}  // namespace ostrel
