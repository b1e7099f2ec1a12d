// numtext.h -- the numbers of layouts and missions as text: one printer and one reader for
// every build, so a layout or mission has the same bytes whichever C runtime is underneath.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// `value` with exactly `decimals` digits after the point (0 .. 9), as "%0.<decimals>f" prints it
// in the Windows C runtime installers have always used: the exact binary value rounded to the
// printed decimals, exact ties away from zero (11.25 with one decimal is "11.3", -11.25 is
// "-11.3"). A negative value, negative zero included, prints its minus sign. Not-a-number and
// the infinities print as "nan", "inf" and "-inf".
std::string FormatFixed(double value, int decimals);

// The number at the start of a text, as the standard decimal conversion reads one: leading
// white space, an optional sign, digits with an optional point, an optional exponent ("e" or
// "E", an optional sign, digits); reading stops at the first character that does not fit, and a
// text without digits reads as 0. Decimal only: "0x10" reads as 0, "inf" and "nan" as 0. The
// result is the double nearest to the decimal value (ties to even); values beyond the range of
// a double read as an infinity of their sign, values too small as a zero of their sign.
double ReadDecimal(std::string_view text);

}  // namespace ostrel
