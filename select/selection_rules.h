#pragma once
// Which records the entries of the selection form pick: up to three record
// types, up to three sub-types and a range of expiration dates.

#include <array>
#include <string>
#include <string_view>

#include "common/record.h"

namespace quil {

struct SelectionEntries {
  std::array<std::string, 3> types;
  std::array<std::string, 3> subTypes;
  std::string firstDate;
  std::string secondDate;
};

// An empty first code takes every value; otherwise the value must equal one
// of the three codes exactly, and an empty second or third code takes an
// empty value.
bool matchesCodes(std::string_view value, const std::array<std::string, 3>& codes);

// Only a first date that begins with a number of at least 1 asks for a date
// test; then the expiration date must be a date from the first date to the
// second, both included, compared as whole dates. An empty second date
// leaves the range open at the top; a date that is entered but is not a
// date matches nothing.
bool withinDateRange(std::string_view expirationDate, std::string_view firstDate,
                     std::string_view secondDate);

// Whether the record is selected. Records without a number (deleted ones)
// never are.
bool isSelected(const Record& record, const SelectionEntries& entries);

}  // namespace quil
