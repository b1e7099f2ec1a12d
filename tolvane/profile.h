// profile.h -- one value of an INI file, read the way the Windows profile-string reader reads it.
#pragma once

#include <string>
#include <string_view>

namespace tolvane {

// The buffer a value is read into: 1023 characters and the NUL.
inline constexpr size_t kProfileValue = 1024;

// The value of `key` in `section` of the INI text, as the system's profile-string reader hands
// it to a buffer of `size` bytes, with an empty default:
// - a line ends at a CR or an LF; blanks around each line are ignored;
// - a line "[name]" (up to its last ']') opens a section; names compare with the ASCII
//   letters folded, their blanks trimmed;
// - only the first section of a name is searched, and in it the first line whose name (the
//   text before the first '=', blanks trimmed) is the key; a line without '=' names a key
//   without a value, which reads as the default;
// - the value is the text after that '=' with its blanks trimmed; a value of two characters or
//   more that begins and ends with the same quotation mark (' or ") loses both marks;
// - at most size - 1 characters are returned, and none from a NUL byte on.
// Returns "" when the section or key is missing.
std::string ProfileString(std::string_view text, std::string_view section, std::string_view key,
                          size_t size = kProfileValue);

// The same, read from a file; "" when the file cannot be opened.
std::string ReadProfileString(const std::string& file, std::string_view section,
                              std::string_view key, size_t size = kProfileValue);

}  // namespace tolvane
