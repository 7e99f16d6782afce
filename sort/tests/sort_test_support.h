#pragma once
// Record tables for the sort tests: records whose key field holds given
// texts and whose title field tags each record, so that a test can follow
// where every record went.

#include <string>
#include <vector>

#include "common/record.h"
#include "common/shared_block.h"
#include "common/tests/record_files.h"

namespace quil::test {

// Fills positions 1 to keys.size() with records whose field holds the key
// and whose title holds "r" and the original position; every other field
// names the record too, so that a half-exchanged record shows.
inline void fillTable(SharedBlock& block, Field keyField, const std::vector<std::string>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    const std::string tag = "r" + std::to_string(position);
    Record& record = block.recordTable[position];
    for (const Field f : kFileOrder) record[f] = tag + "." + std::to_string(f);
    record.title = tag;
    record[keyField] = keys[i];
  }
  block.recordCount = static_cast<float>(keys.size());
}

// The tags of positions 1 to count, in table order.
inline std::vector<std::string> tagsInOrder(const SharedBlock& block, int count) {
  std::vector<std::string> tags;
  for (int position = 1; position <= count; ++position) tags.push_back(block.recordTable[position].title);
  return tags;
}

// Keys "1" to "count" as numbers, ascending or descending.
inline std::vector<std::string> numberKeys(int count, bool descending) {
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i) keys.push_back(std::to_string(descending ? count + 1 - i : i));
  return keys;
}

}  // namespace quil::test
