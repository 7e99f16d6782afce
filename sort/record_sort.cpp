#include "sort/record_sort.h"

#include <utility>
#include <vector>

#include "common/record.h"

namespace quil {
namespace {

// Ranges of fewer records than this are left to the insertion sort.
constexpr int kSmallestPartitionedRange = 10;

struct Range {
  int low = 1;
  int high = 0;
  int size() const { return high - low + 1; }
};

class RecordSorter {
 public:
  RecordSorter(SharedBlock& block, const SortKey& key, const CountsChanged& countsChanged)
      : block_(block), key_(key), countsChanged_(countsChanged) {}

  // The range stack keeps the larger part of every split and works on the
  // smaller one first, so a full table never needs more than a handful of
  // entries. Taking back the first entry, the whole table, means all is done.
  void sortAll(int recordCount) {
    std::vector<Range> stack{{1, recordCount}};
    Range range = stack.back();
    for (;;) {
      if (range.size() >= kSmallestPartitionedRange) {
        const int pivot = partition(range);
        // The left part keeps the pivot's position, so the pivot is sorted
        // again with it.
        const Range left{range.low, pivot};
        const Range right{pivot + 1, range.high};
        if (left.size() >= right.size()) {
          stack.push_back(left);
          range = right;
        } else {
          stack.push_back(right);
          range = left;
        }
        continue;
      }
      insertionSort(range);
      range = stack.back();
      stack.pop_back();
      if (stack.empty()) return;
    }
  }

  SortCounts counts() const { return counts_; }

 private:
  // The record that starts at the low end is the pivot. It is exchanged
  // back and forth between the two scanning ends: while it sits at i the
  // high end j moves down, while it sits at j the low end i moves up.
  // Returns where the pivot rests.
  int partition(const Range& range) {
    int i = range.low;
    int j = range.high;
    for (;;) {
      // Pivot at i.
      for (;;) {
        countComparison();
        if (keyAbove(i, j)) break;
        --j;
        if (j <= i) return i;
      }
      countShownReplacement();
      exchange(i, j);
      // Pivot at j.
      for (;;) {
        ++i;
        if (i >= j) return i;
        countComparison();
        if (keyAbove(i, j)) break;
      }
      countShownReplacement();
      exchange(i, j);
      --j;
      if (j <= i) return i;
    }
  }

  void insertionSort(const Range& range) {
    if (range.size() == 1) return;
    for (int i = range.low + 1; i <= range.high; ++i) {
      for (int m = i - 1; m >= range.low; --m) {
        countComparison();
        if (!keyAbove(m, m + 1)) break;
        // Shown with the next comparison only: redrawing here would double
        // the screen work of the slowest phase for nothing the user sees.
        ++counts_.replacements;
        exchange(m, m + 1);
      }
    }
  }

  bool keyAbove(int first, int second) const {
    return compareKeys(key_, block_.recordTable[first][key_.field], block_.recordTable[second][key_.field]) >
           0;
  }

  // Whole records move.
  void exchange(int first, int second) { std::swap(block_.recordTable[first], block_.recordTable[second]); }

  void countComparison() {
    ++counts_.comparisons;
    countsChanged_(counts_);
  }

  void countShownReplacement() {
    ++counts_.replacements;
    countsChanged_(counts_);
  }

  SharedBlock& block_;
  const SortKey& key_;
  const CountsChanged& countsChanged_;
  SortCounts counts_;
};

}  // namespace

SortCounts sortRecordTable(SharedBlock& block, int recordCount, const SortKey& key,
                           const CountsChanged& countsChanged) {
  if (recordCount > SharedBlock::kRecordCapacity) recordCount = SharedBlock::kRecordCapacity;
  if (recordCount < 0) recordCount = 0;
  RecordSorter sorter(block, key, countsChanged);
  sorter.sortAll(recordCount);
  return sorter.counts();
}

}  // namespace quil
