#pragma once
// The key the records are put in order by: the field that the main
// program's Sort/Select menu names, compared as a number or as text.

#include <optional>
#include <string_view>

#include "common/record.h"

namespace quil {

struct SortKey {
  enum class Comparison { Numeric, Text };
  Field field = field::kNumber;
  Comparison comparison = Comparison::Text;
};

// "2" zip code and "3" number compare as numbers, "4" last name and
// "5" company as text; any other choice names no key.
std::optional<SortKey> sortKeyForChoice(std::string_view menuChoice);

// Below, at or above zero as the first key sorts before, with or after the
// second. Numbers are read by the text-to-number rule in double precision,
// so "9" comes before "10" and a ZIP+4 code counts by its first five
// digits. Texts compare byte by byte as unsigned codes, so every capital
// comes before every small letter and a shorter prefix comes first.
int compareKeys(const SortKey& key, std::string_view first, std::string_view second);

}  // namespace quil
