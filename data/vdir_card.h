#pragma once
// One contact of a vdir address book: a vCard file of its own, as a
// CardDAV server and the phones behind it keep it. The sync reads what an
// address record holds of it and writes back only those properties, so
// that e-mail addresses, photos, further numbers and whatever else the card
// carries stay as they were.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/address_book.h"

namespace quil::data {

struct VdirCard {
  std::string uid;  // from the card's UID property; empty when it has none
  std::vector<std::string> categories;
  // What an address record takes of the card, in code page 437, the number
  // left empty; nothing when no record can be made of it (`problem` says
  // why).
  std::optional<RecordFields> fields;
  std::string problem;
};

VdirCard readVdirCard(std::string_view text);

// Whether the card's CATEGORIES hold the label, whatever its case.
bool hasCategory(const VdirCard& card, std::string_view label);

// A new card (vCard 4.0) for a record in code page 437.
std::string newVdirCard(std::string_view uid, const RecordFields& record,
                        const std::optional<std::string>& label);

// The card with the record's values in the properties the record maps to
// (N, FN, ORG, the address and telephone the record was read from, NOTE,
// this system's own properties) and every other line as it was; only the
// properties whose values differ are touched. With a label, the card gets
// it too. Nothing when the card cannot be made to read as the record.
std::optional<std::string> updatedVdirCard(std::string_view text, const RecordFields& record,
                                           const std::optional<std::string>& label);

// The card without the label in its CATEGORIES (a line left with none goes).
std::string vdirCardWithoutCategory(std::string_view text, std::string_view label);

}  // namespace quil::data
