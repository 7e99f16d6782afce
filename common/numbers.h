#pragma once
// The number texts the programs write and read: the screen number format,
// number to text, text to number, whole numbers, fixed-width text fields and
// number masks.

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// A single-precision number as an item on the screen or the printer: a
// blank or "-", up to 7 significant digits (exponent form beyond), a blank.
// 7 gives " 7 ", -7 gives "-7 ".
std::string screenNumber(double value);
// The same without the trailing blank: 12 gives " 12".
std::string numberToText(double value);
// The digits of a single-precision number without sign blank or trailing
// blank, as a record number is stored: 7 gives "7".
std::string plainNumber(double value);

// Leading blanks skipped, the longest leading part that forms a number
// read, 0 when there is none.
double textToNumber(std::string_view text);
// The whole text (blanks around it allowed) as a number, if it is one; an
// empty text is 0. Used where a typed value must be a number.
std::optional<double> parseWholeNumber(std::string_view text);

// Nearest whole number, halves away from zero.
double roundToWhole(double value);
// Largest whole number not above the value.
double wholePart(double value);

// A mask of a backslash, n blanks and a backslash is a field n + 2 wide;
// text around the pair is written unchanged.
std::string fixedField(std::string_view mask, std::string_view text);

// A number in a mask of "#" digit positions, an optional "," before the point
// (thousands separators, counting as a position) and ".": rounded to the
// mask's decimals, right-aligned; "%" and the number in full when too wide.
std::string formatWithMask(double value, std::string_view mask);
// The same for a number given exactly as a plain decimal text (an optional
// "-", digits, an optional point and digits), for arithmetic done in more
// digits than double precision holds.
std::string formatDecimalWithMask(std::string_view decimal, std::string_view mask);

// The length of the number at the start of the text (sign, digits, point,
// digits, an exponent with E or D), 0 when it does not start with one; the
// part text to number reads.
std::size_t numberPrefixLength(std::string_view text);

}  // namespace quil
