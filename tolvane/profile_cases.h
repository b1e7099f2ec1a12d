// profile_cases.h -- awkward INI inputs with the value the Windows profile-string reader gives.
//
// One table for two tests: natively the reader must give these values, and under Wine the
// system's GetPrivateProfileStringA and the Windows build of the reader must both give them.
#pragma once

#include <string>
#include <vector>

namespace tolvane {

// One row of the table: the INI text as stored, the section and key asked for, and the value the
// lookup must give with the default buffer size of 1024 bytes.
struct ProfileCase {
    // Streamed after each failed EXPECT_EQ in the test loop, so the title is what names the
    // failing row.
    std::string title;
    // Kept byte for byte. The NUL row builds it with an explicit length of 24, because converting
    // the plain literal would stop at the NUL and drop "b\r\n".
    std::string text;     // the file, as stored
    std::string section;  // what is asked for
    std::string key;
    // An empty string covers a missing section, a missing key, a key without '=' and an empty
    // value alike, since the lookup's default is also empty.
    std::string want;     // what a 1024-byte buffer receives
};

// Builds a fresh table on each call. For example, "header up to its last bracket" gives "" because
// the header's name runs to the last ']', so "fltsim.0]" never matches "fltsim.0". "empty brackets
// open a section" gives "" because "[]" is a header met while inside the wanted section, which
// ends the search. "key without '=' reads as missing" stops at the bare "texture" line, so the
// later "texture=b" is never reached.
inline std::vector<ProfileCase> ProfileCases() {
    // At 2000 characters it exceeds the 1023 a 1024-byte buffer holds, so the long value comes
    // back as its first 1023 characters. The comment line before the section is 4001 characters
    // long and must not disturb the scan. "texture" followed by 2000 characters is a different
    // name from "texture".
    const std::string longv(2000, 'v');
    return {
        {"plain", "[fltsim.0]\r\ntexture=a\r\n", "fltsim.0", "texture", "a"},
        {"names in other case", "[FLTSIM.0]\r\nTeXtUrE=a\r\n", "fltsim.0", "texture", "a"},
        {"blanks around everything", "  [fltsim.0]  \r\n \t texture \t=  a b \t\r\n", "fltsim.0",
         "texture", "a b"},
        {"names asked with blanks", "[fltsim.0]\r\ntexture=a\r\n", " fltsim.0 ", " texture\t", "a"},
        {"double quotes keep inner blanks", "[fltsim.0]\r\ntexture=\" a \"\r\n", "fltsim.0",
         "texture", " a "},
        {"single quotes", "[fltsim.0]\r\ntexture='a'\r\n", "fltsim.0", "texture", "a"},
        {"blanks outside the quotes", "[fltsim.0]\r\ntexture =  \"a\"  \r\n", "fltsim.0",
         "texture", "a"},
        {"quotes that differ stay", "[fltsim.0]\r\ntexture=\"a'\r\n", "fltsim.0", "texture",
         "\"a'"},
        {"opening quote only stays", "[fltsim.0]\r\ntexture=\"a\r\n", "fltsim.0", "texture",
         "\"a"},
        {"one quote alone stays", "[fltsim.0]\r\ntexture=\"\r\n", "fltsim.0", "texture", "\""},
        {"two quotes give empty", "[fltsim.0]\r\ntexture=\"\"\r\n", "fltsim.0", "texture", ""},
        {"only the outer pair goes", "[fltsim.0]\r\ntexture=\"a\"b\"\r\n", "fltsim.0", "texture",
         "a\"b"},
        {"duplicate keys: the first", "[fltsim.0]\r\ntexture=a\r\ntexture=b\r\n", "fltsim.0",
         "texture", "a"},
        {"duplicate sections: the first", "[fltsim.0]\r\ntexture=a\r\n[fltsim.0]\r\ntexture=b\r\n",
         "fltsim.0", "texture", "a"},
        {"duplicate sections: only the first is searched",
         "[fltsim.0]\r\ntitle=x\r\n[fltsim.0]\r\ntexture=b\r\n", "fltsim.0", "texture", ""},
        {"key without '=' reads as missing", "[fltsim.0]\r\ntexture\r\ntexture=b\r\n", "fltsim.0",
         "texture", ""},
        {"missing section", "[fltsim.1]\r\ntexture=a\r\n", "fltsim.0", "texture", ""},
        {"missing key", "[fltsim.0]\r\ntitle=a\r\n", "fltsim.0", "texture", ""},
        {"key of a later section", "[fltsim.0]\r\ntitle=a\r\n[General]\r\ntexture=g\r\n",
         "fltsim.0", "texture", ""},
        {"key of an earlier section", "[fltsim.1]\r\ntexture=b\r\n[fltsim.0]\r\ntexture=a\r\n",
         "fltsim.0", "texture", "a"},
        {"comment lines are no keys", "[fltsim.0]\r\n;texture=x\r\n//texture=y\r\ntexture=a\r\n",
         "fltsim.0", "texture", "a"},
        {"a comment after the value is part of it", "[fltsim.0]\r\ntexture=a ; old\r\n",
         "fltsim.0", "texture", "a ; old"},
        {"text after the header's bracket", "[fltsim.0] ; first\r\ntexture=a\r\n", "fltsim.0",
         "texture", "a"},
        {"header without its bracket is no header",
         "[fltsim.1]\r\ntexture=b\r\n[fltsim.0\r\ntexture=a\r\n", "fltsim.0", "texture", ""},
        {"header up to its last bracket", "[fltsim.0]]\r\ntexture=a\r\n", "fltsim.0", "texture",
         ""},
        {"blanks inside the brackets", "[ fltsim.0 ]\r\ntexture=a\r\n", "fltsim.0", "texture", "a"},
        {"CR alone ends a line", "[fltsim.0]\rtexture=a\r\n", "fltsim.0", "texture", "a"},
        {"CR inside a value ends it", "[fltsim.0]\r\ntexture=a\rb\r\n", "fltsim.0", "texture", "a"},
        {"key line with only '='", "[fltsim.0]\r\n=x\r\ntexture=a\r\n", "fltsim.0", "texture", "a"},
        {"empty brackets open a section", "[fltsim.0]\r\n[]\r\ntexture=a\r\n", "fltsim.0", "texture", ""},
        {"NUL ends the value", std::string("[fltsim.0]\r\ntexture=a\0b\r\n", 24), "fltsim.0", "texture", "a"},
        {"blank inside the key", "[fltsim.0]\r\ntex ture=a\r\n", "fltsim.0", "texture", ""},
        {"'=' in the value", "[fltsim.0]\r\ntexture=a=b\r\n", "fltsim.0", "texture", "a=b"},
        {"empty value", "[fltsim.0]\r\ntexture=\r\n", "fltsim.0", "texture", ""},
        {"leading zero is another name", "[fltsim.05]\r\ntexture=a\r\n", "fltsim.5", "texture",
         ""},
        {"LF line ends", "[fltsim.0]\ntexture=a\n", "fltsim.0", "texture", "a"},
        {"no line end at the end", "[fltsim.0]\r\ntexture=a", "fltsim.0", "texture", "a"},
        {"blank lines between", "\r\n[fltsim.0]\r\n\r\n   \r\ntexture=a\r\n", "fltsim.0",
         "texture", "a"},
        {"DOS end-of-file byte is a blank", "[fltsim.0]\r\ntexture=a\x1a\r\n", "fltsim.0",
         "texture", "a"},
        {"byte-order mark", "\xEF\xBB\xBF[fltsim.0]\r\ntexture=a\r\n", "fltsim.0", "texture", "a"},
        {"long value is cut to 1023", "[fltsim.0]\r\ntexture=" + longv + "\r\n", "fltsim.0",
         "texture", longv.substr(0, 1023)},
        {"long line before the section", ";" + longv + longv + "\r\n[fltsim.0]\r\ntexture=a\r\n",
         "fltsim.0", "texture", "a"},
        {"long key line that is not the key", "[fltsim.0]\r\ntexture" + longv + "=x\r\ntexture=a\r\n",
         "fltsim.0", "texture", "a"},
    };
}

}  // namespace tolvane
