/*
 * Turns a menu choice into the field and comparison that order the records, and ranks two field
 * texts by them with a result of -1, 0 or 1.
 */
#include "sort/sort_key.h"

#include "common/numbers.h"
#include "common/record.h"

namespace quil {

std::optional<SortKey> sortKeyForChoice(std::string_view menuChoice) {
  using Comparison = SortKey::Comparison;
  if (menuChoice == "2") return SortKey{field::kZipCode, Comparison::Numeric};
  if (menuChoice == "3") return SortKey{field::kNumber, Comparison::Numeric};
  if (menuChoice == "4") return SortKey{field::kLastName, Comparison::Text};
  if (menuChoice == "5") return SortKey{field::kCompany, Comparison::Text};
  return std::nullopt;
}

namespace {

int compareNumbers(double first, double second) { return first < second ? -1 : (first > second ? 1 : 0); }

int compareBytes(std::string_view first, std::string_view second) {
  const std::size_t common = std::min(first.size(), second.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed; without the cast a byte such as 0x82 could turn negative and sort
    // before the letters.
    const auto a = static_cast<unsigned char>(first[i]);
    const auto b = static_cast<unsigned char>(second[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // Reached when the shorter text is a prefix of the other: "Smit" against "Smith" compares 4 with
  // 5 and gives -1.
  return compareNumbers(static_cast<double>(first.size()), static_cast<double>(second.size()));
}

}  // namespace

int compareKeys(const SortKey& key, std::string_view first, std::string_view second) {
  if (key.comparison == SortKey::Comparison::Numeric)
    return compareNumbers(textToNumber(first), textToNumber(second));
  return compareBytes(first, second);
}

}  // namespace quil
