/*
 * Tests one record against the form's entries: the number first, then both code lists, then the
 * dates, stopping at the first test that fails. Nothing is kept between calls.
 */
#include "select/selection_rules.h"

#include "common/numbers.h"
#include "common/record.h"
#include "select/expiration_date.h"

namespace quil {

bool matchesCodes(std::string_view value, const std::array<std::string, 3>& codes) {
  if (codes[0].empty()) return true;
  for (const std::string& code : codes)
    if (value == code) return true;
  return false;
}

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

bool withinDateRange(std::string_view expirationDate, std::string_view firstDate,
                     std::string_view secondDate) {
  // This looks at the leading number alone, so 00-00-00 switches the date test off, while 13-40-85
  // gets past here, fails to parse below and matches nothing.
  if (textToNumber(firstDate) < 1) return true;
  const std::optional<CalendarDate> from = parseExpirationDate(firstDate);
  const std::optional<CalendarDate> date = parseExpirationDate(expirationDate);
  if (!from || !date || *date < *from) return false;
  // Spaces alone count as no second date.
  if (isBlank(secondDate)) return true;
  const std::optional<CalendarDate> to = parseExpirationDate(secondDate);
  return to && *date <= *to;
}

bool isSelected(const Record& record, const SelectionEntries& entries) {
  if (record.number.empty()) return false;
  return matchesCodes(record.recordType, entries.types) && matchesCodes(record.subType, entries.subTypes) &&
         withinDateRange(record.expirationDate, entries.firstDate, entries.secondDate);
}

}  // namespace quil
