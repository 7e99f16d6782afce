#pragma once
// Expiration dates as the records and the selection form hold them:
// month, day and year separated by hyphens, the year in two digits or four.

#include <compare>
#include <optional>
#include <string_view>

namespace quil {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  // Year first, so that dates compare as whole dates.
  auto operator<=>(const CalendarDate&) const = default;
};

// MM-DD-YY or MM-DD-YYYY (a month or day of one digit, and "/" or "." as the
// separator, are taken too), blanks around it allowed. A two-digit year is
// 1969 to 2068: 69-99 are 19xx, 00-68 are 20xx. Nothing when the text is not
// such a date or its month or day is out of range.
std::optional<CalendarDate> parseExpirationDate(std::string_view text);

}  // namespace quil
