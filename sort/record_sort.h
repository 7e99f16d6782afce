#pragma once
// Puts the records of the record table in order by one key, in place, with
// an iterative quicksort whose pivot moves between the two scanning ends and
// an insertion sort for ranges of fewer than ten records. It counts the key
// comparisons and the replacements (exchanges of two records) as it goes.

#include <functional>

#include "common/shared_block.h"
#include "sort/sort_key.h"

namespace quil {

struct SortCounts {
  int comparisons = 0;
  int replacements = 0;
  bool operator==(const SortCounts&) const = default;
};

// Told the counts after every comparison and after every replacement of the
// partitioning; a replacement of the insertion sort is told with the next
// comparison.
using CountsChanged = std::function<void(const SortCounts&)>;

// Sorts positions 1 to recordCount (at most the table's capacity) and
// returns the final counts. Records with equal keys are never exchanged
// with each other, but the partitioning still changes their order.
SortCounts sortRecordTable(SharedBlock& block, int recordCount, const SortKey& key,
                           const CountsChanged& countsChanged);

}  // namespace quil
