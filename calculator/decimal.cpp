/*
 * Turns typed text into range-checked decimals and decimals back into plain text. Reading cuts the
 * text to its numeric prefix, settles extreme exponents by hand and leaves the rest to the decimal
 * type and the range check; writing goes through scientific notation and moves the point. A value
 * too large ends in the same overflow failure on either reading path.
 */
#include "calculator/decimal.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "common/failure.h"
#include "common/numbers.h"

namespace quil {
namespace {

// The top of the number range the calculator keeps to: about 1.7 x 10^38.
const Decimal kLargestMagnitude("1.7014118346046923e38");
constexpr long kUnreadableExponent = 10000;

}  // namespace

Decimal decimalFromText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::string number(text.substr(0, numberPrefixLength(text)));
  if (number.empty()) return Decimal(0);
  for (char& c : number)
    if (c == 'd' || c == 'D') c = 'E';
  // An exponent beyond any the type can read lies far outside the range
  // (or far below the smallest number, which is 0).
  if (const std::size_t e = number.find('E'); e != std::string::npos) {
    // strtol stops at the limits of long, so a twenty-digit exponent still compares as huge
    // instead of wrapping.
    const long exponent = std::strtol(number.c_str() + e + 1, nullptr, 10);
    // A zero mantissa has no 1 to 9 before the E, so the search gives npos or a place in the
    // exponent, both beyond e.
    const bool nought = number.find_first_of("123456789") > e;
    if (exponent < -kUnreadableExponent || (exponent > kUnreadableExponent && nought)) return Decimal(0);
    if (exponent > kUnreadableExponent) throw Failure(failure::kOverflow);
  }
  try {
    return inNumberRange(Decimal(number));
  } catch (const std::runtime_error&) {
    throw Failure(failure::kOverflow);
  }
}

std::string plainText(const Decimal& value) {
  if (value == 0) return "0";
  // d.ddd...e+XX with the 32 significant digits the type promises.
  const std::string scientific =
      value.str(std::numeric_limits<Decimal>::digits10 - 1, std::ios_base::scientific);
  const bool negative = scientific.front() == '-';
  const std::size_t e = scientific.find('e');
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') digits += scientific[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  std::string text;
  if (exponent < 0) {
    // 0.001 has the digit 1 and exponent -3: two zeros follow the point.
    text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto wholeLength = static_cast<std::size_t>(exponent) + 1;
    // 1500 has digits 15 and exponent 3, so two zeros fill four whole places; 1234.5 is split
    // after its fourth digit.
    if (digits.size() <= wholeLength)
      text = digits + std::string(wholeLength - digits.size(), '0');
    else
      text = digits.substr(0, wholeLength) + "." + digits.substr(wholeLength);
  }
  return negative ? "-" + text : text;
}

const Decimal& inNumberRange(const Decimal& value) {
  if (abs(value) > kLargestMagnitude) throw Failure(failure::kOverflow);
  return value;
}

}  // namespace quil
