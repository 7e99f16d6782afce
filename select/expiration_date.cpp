/*
 * Turns the text of a date into numbers, or into nothing if it does not fit. Outer blanks are
 * dropped, the rest is split at its separators, and each part is checked for length before
 * conversion and for range after it.
 */
#include "select/expiration_date.h"

#include <string>
#include <vector>

namespace quil {
namespace {

// The year where two-digit years turn from the 1900s to the 2000s.
constexpr int kFirstTwoDigitYear = 69;

bool isSeparator(char c) { return c == '-' || c == '/' || c == '.'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The runs of digits between separators; nothing when anything else is in
// the text or the separators differ.
std::optional<std::vector<std::string_view>> digitGroups(std::string_view text) {
  std::vector<std::string_view> groups;
  char separator = 0;
  std::size_t start = 0;
  // Runs one step past the end so that the last group is stored too: "1-2-85" gives "1", "2" and
  // "85". Neighbouring separators give an empty group, which the caller has to refuse.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size()) {
      if (!isSeparator(text[i]) || (separator != 0 && text[i] != separator)) return std::nullopt;
      separator = text[i];
    }
    groups.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return groups;
}

// Expects digits only, and few enough for an int; the caller passes four at most.
int wholeNumber(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<CalendarDate> parseExpirationDate(std::string_view text) {
  const auto groups = digitGroups(trimmed(text));
  if (!groups || groups->size() != 3) return std::nullopt;
  const std::string_view month = (*groups)[0];
  const std::string_view day = (*groups)[1];
  const std::string_view year = (*groups)[2];
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return std::nullopt;
  if (year.size() != 2 && year.size() != 4) return std::nullopt;
  CalendarDate date{wholeNumber(year), wholeNumber(month), wholeNumber(day)};
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
  // The length decides, not the value: "85" becomes 1985 and "05" becomes 2005, while "0085" stays
  // 85.
  if (year.size() == 2) date.year += date.year >= kFirstTwoDigitYear ? 1900 : 2000;
  return date;
}

}  // namespace quil
