#pragma once
// The calculator's numbers: decimal, with 32 significant digits, so that
// amounts of money stay exact as typed and sums of them exact; they are
// rounded only where they are shown.

#include <boost/multiprecision/cpp_dec_float.hpp>
#include <string>
#include <string_view>

namespace quil {

using Decimal =
    boost::multiprecision::number<boost::multiprecision::cpp_dec_float<32>, boost::multiprecision::et_off>;

// The value of the number a text begins with after leading blanks (sign,
// digits, point, digits, an exponent with E or D), 0 when it begins with
// none. Beyond the number range it fails with code 6, as a result would.
Decimal decimalFromText(std::string_view text);

// The value as a plain decimal text without exponent or trailing zeros:
// "-1234.5", "0.001", "40".
std::string plainText(const Decimal& value);

// The value, when it lies in the number range (magnitudes up to about
// 1.7 x 10^38); failure code 6 otherwise.
const Decimal& inNumberRange(const Decimal& value);

}  // namespace quil
