/*
 * Converts between numbers and text: short forms with at most 7 significant digits, reading of
 * typed numbers, and layout in a mask. Digits are taken from the C library's exponent notation and
 * then placed as text, so rounding to a mask works on decimal digits and not on binary fractions.
 * A number for a mask becomes plain decimal text first, then is rounded, grouped and padded; a
 * caller that holds decimal text can enter at that second step.
 */
#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quil {
namespace {

// Digits of |value| rounded to `digits` significant digits, trailing zeros
// removed, and the decimal exponent of the first digit.
struct Significant {
  std::string digits;
  int exponent = 0;
};

Significant significantDigits(double magnitude, int digits) {
  char buffer[64];
  // One digit stands before the point, hence digits - 1. A carry is settled here: 9.99999999 to 7
  // digits comes out as 1.000000e+01, leaving "1" and exponent 1.
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
  Significant result;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') result.digits += *p;
  if (*p == 'e') result.exponent = std::atoi(p + 1);
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

// With 7 digits, 1200 prints as 1200, 0.05 as .05 and 10000000 as 1E+07. Zero and NaN both give
// "0".
std::string formatNumber(double value, int digits, char exponentLetter) {
  if (value == 0 || std::isnan(value)) return "0";
  const std::string sign = value < 0 ? "-" : "";
  const Significant s = significantDigits(std::fabs(value), digits);
  const int count = static_cast<int>(s.digits.size());
  const int e = s.exponent;
  if (e >= 0 && e < digits) {
    std::string whole = s.digits.substr(0, std::min(count, e + 1));
    whole.append(static_cast<std::size_t>(std::max(0, e + 1 - count)), '0');
    const std::string fraction = count > e + 1 ? s.digits.substr(e + 1) : "";
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
  }
  // Zeros after the point count against the digits: 0.00001234567 would need 4 + 7 places, so it
  // takes the exponent form.
  if (e < 0 && (-e - 1) + count <= digits)
    return sign + "." + std::string(static_cast<std::size_t>(-e - 1), '0') + s.digits;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "%c%c%02d", exponentLetter, e < 0 ? '-' : '+', std::abs(e));
  return sign + s.digits.substr(0, 1) + (count > 1 ? "." + s.digits.substr(1) : "") + exponent;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of text (sign, digits, point, digits,
// exponent), 0 when it does not start with one.
std::size_t numberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponentStart = j;
    while (j < text.size() && isDigit(text[j])) ++j;
    // An exponent letter belongs to the number only with digits behind it: "12E+" has length 2,
    // "12E+5" length 5.
    if (j > exponentStart) i = j;
  }
  return i;
}

double readNumber(std::string_view text) {
  std::string copy(text);
  // strtod knows no D exponent, so "1D3" is read as "1E3".
  for (char& c : copy)
    if (c == 'd' || c == 'D') c = 'E';
  return std::strtod(copy.c_str(), nullptr);
}

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// The decimal digits of |value| to 15 significant digits, the most double
// precision holds, as a plain decimal text: so that 1.005 shows as 1.01 and
// 1E38 as a one and zeros, as a desk calculator would.
std::string plainDecimal(double magnitude) {
  if (magnitude == 0) return "0";
  const Significant s = significantDigits(magnitude, 15);
  if (s.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-s.exponent - 1), '0') + s.digits;
  const auto wholeLength = static_cast<std::size_t>(s.exponent) + 1;
  if (s.digits.size() <= wholeLength) return s.digits + std::string(wholeLength - s.digits.size(), '0');
  return s.digits.substr(0, wholeLength) + "." + s.digits.substr(wholeLength);
}

// A plain decimal magnitude (digits, an optional point and digits) rounded
// half away from zero to `decimals` places: the whole part without leading
// zeros and the fraction.
void roundedDecimal(std::string_view magnitude, int decimals, std::string& whole, std::string& fraction) {
  const std::size_t point = magnitude.find('.');
  std::string digits(magnitude.substr(0, point));  // the whole part followed by the fraction
  std::size_t wholeLength = digits.size();
  if (point != std::string_view::npos) digits += magnitude.substr(point + 1);
  if (wholeLength == 0) {
    digits.insert(digits.begin(), '0');
    wholeLength = 1;
  }
  // 2.675 to 2 places: the digits 2675 are cut to 267, and the dropped 5 makes them 268, split
  // again into 2 and 68.
  const std::size_t kept = wholeLength + static_cast<std::size_t>(decimals);
  if (digits.size() < kept + 1) digits.append(kept + 1 - digits.size(), '0');
  const bool roundUp = digits[kept] >= '5';
  digits.resize(kept);
  if (roundUp) {
    std::size_t i = kept;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // All nines: 9.99 to one place turns 99 into 00, and the new 1 gives 10 and 0.
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      ++wholeLength;
    } else {
      ++digits[i - 1];
    }
  }
  whole = digits.substr(0, wholeLength);
  fraction = digits.substr(wholeLength);
  const std::size_t firstNonZero = whole.find_first_not_of('0');
  // Zero leaves the whole part empty; the caller decides whether a 0 is shown.
  whole = firstNonZero == std::string::npos ? "" : whole.substr(firstNonZero);
}

}  // namespace

std::string numberToText(double value) {
  // Narrowing to float comes before the sign test, so a tiny negative such as -1E-60 becomes zero
  // and gets the blank, not a minus.
  const float single = static_cast<float>(value);
  const std::string text = formatNumber(single, 7, 'E');
  return single < 0 ? text : " " + text;
}

std::string screenNumber(double value) { return numberToText(value) + " "; }

std::string plainNumber(double value) {
  const std::string text = numberToText(value);
  return text.front() == ' ' ? text.substr(1) : text;
}

double textToNumber(std::string_view text) {
  // Text after the number is ignored: "12 abc" gives 12, "abc" gives 0.
  text = skipBlanks(text);
  const std::size_t length = numberLength(text);
  return length == 0 ? 0.0 : readNumber(text.substr(0, length));
}

// The whole text must be one number, fractions included: "1.5" gives 1.5, "12 a" nothing, and a
// blank text 0.
std::optional<double> parseWholeNumber(std::string_view text) {
  text = skipBlanks(text);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0.0;
  const std::size_t length = numberLength(text);
  if (length != text.size()) return std::nullopt;
  return readNumber(text);
}

// Halves go away from zero: -2.5 gives -3.
double roundToWhole(double value) { return std::round(value); }

// Rounds down, so -1.5 gives -2.
double wholePart(double value) { return std::floor(value); }

std::string fixedField(std::string_view mask, std::string_view text) {
  const std::size_t open = mask.find('\\');
  const std::size_t close = open == std::string_view::npos ? open : mask.find('\\', open + 1);
  if (close == std::string_view::npos) return std::string(mask);
  // Both backslashes count: with two blanks between them the field is 4 wide, and longer text is
  // cut.
  const std::size_t width = close - open + 1;
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return std::string(mask.substr(0, open)) + field + std::string(mask.substr(close + 1));
}

std::string formatWithMask(double value, std::string_view mask) {
  if (!std::isfinite(value)) return "%" + std::string(value < 0 ? "-" : "") + "9.99D+307";
  return formatDecimalWithMask((value < 0 ? "-" : "") + plainDecimal(std::fabs(value)), mask);
}

// Only the mask's length, its first point and a comma before it matter: 1234.5 in "#,###.##" gives
// "1,234.50".
std::string formatDecimalWithMask(std::string_view decimal, std::string_view mask) {
  const std::size_t point = mask.find('.');
  const std::string_view integerPart = mask.substr(0, point);
  const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mask.size() - point - 1);
  const bool thousands = integerPart.find(',') != std::string_view::npos;
  const std::size_t width = mask.size();

  const bool negative = decimal.starts_with('-');
  if (negative) decimal.remove_prefix(1);
  std::string whole, fraction;
  roundedDecimal(decimal, decimals, whole, fraction);
  // Judged after rounding, so -0.004 with two decimals shows no minus.
  const bool isZero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
  if (whole.empty() && !integerPart.empty()) whole = "0";
  // Commas go in from the right so that positions still to come stay valid: 1234567 takes them at
  // 4, then 1.
  if (thousands)
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
      whole.insert(static_cast<std::size_t>(i), ",");

  std::string text = (negative && !isZero ? "-" : "") + whole;
  if (point != std::string_view::npos) text += "." + fraction;
  // A number too wide is shown in full behind %, longer than the mask.
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

std::size_t numberPrefixLength(std::string_view text) { return numberLength(text); }

}  // namespace quil
