#pragma once
// Contacts in CSV files: this system's own export, and the contact exports
// of the common web mail and desktop mail programs, matched by the names in
// the header row without regard to case.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/contact.h"

namespace quil::data {

// The field names of the export's header, as the entry form labels them.
std::string_view fieldName(int field);
// A field by its name or a short one ("zip", "phone", "expiration").
std::optional<int> fieldByName(std::string_view name);

// Columns the user names for fields (--map), taken before any other.
using ColumnChoice = std::map<int, std::string>;

// Throws SourceError when the header row is unusable or names nothing known.
// Without a separator the header tells it.
ContactReading readCsvContacts(std::string_view text, const ColumnChoice& chosen = {},
                               std::optional<char> separator = std::nullopt);

// A header with the field names, then one row of 15 values a record.
std::string writeCsvContacts(const std::vector<RecordFields>& records, char separator = ',');

}  // namespace quil::data
