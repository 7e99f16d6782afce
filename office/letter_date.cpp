/*
 * Splits a date into runs of digits, checks them and writes the date with its month spelled out.
 * letterDateOf has dateParts do the splitting and gives nothing as soon as a check fails;
 * letterDate builds on it and hands back the text unchanged in that case.
 */
#include "office/letter_date.h"

#include <array>
#include <optional>
#include <vector>

#include "common/numbers.h"

namespace quil {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The runs of digits of a date, provided each separator between them is a
// single character and nothing but blanks surrounds them.
std::optional<std::vector<std::string_view>> dateParts(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The parts are views into the caller's text, so they last only as long as it does.
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    // An empty run means a separator at the front or two in a row: "12--31" gives nothing.
    if (at == start) return std::nullopt;
    parts.push_back(text.substr(start, at - start));
    if (at == text.size()) break;
    ++at;  // the separator
    // A separator has to be followed by digits, so "12-31-" is refused too.
    if (at == text.size()) return std::nullopt;
  }
  return parts;
}

int digitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

// A two-digit year is read as the hundred years around the system's start.
int fullYear(std::string_view digits) {
  const int year = digitsValue(digits);
  if (digits.size() == 4) return year;
  return year >= 69 ? 1900 + year : 2000 + year;
}

}  // namespace

std::optional<std::string> letterDateOf(std::string_view date) {
  const auto parts = dateParts(date);
  if (!parts || parts->size() != 3) return std::nullopt;
  const std::string_view month = (*parts)[0], day = (*parts)[1], year = (*parts)[2];
  // The lengths are checked before any value is taken, because digitsValue does not guard against
  // overflow; four digits fit an int.
  if (month.size() > 2 || day.size() > 2 || (year.size() != 2 && year.size() != 4)) return std::nullopt;
  const int monthNumber = digitsValue(month), dayNumber = digitsValue(day);
  if (monthNumber < 1 || monthNumber > 12 || dayNumber < 1 || dayNumber > 31) return std::nullopt;
  // No blank is added after the month, as numberToText brings one along. Going through the number
  // also drops a leading zero: "03-05-85" becomes "March 5, 1985".
  return kMonthNames[static_cast<std::size_t>(monthNumber - 1)] + numberToText(dayNumber) + ", " +
         std::to_string(fullYear(year));
}

std::string letterDate(std::string_view date) { return letterDateOf(date).value_or(std::string(date)); }

}  // namespace quil
