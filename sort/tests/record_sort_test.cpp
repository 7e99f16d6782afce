/*
 * Runs the record sort on tables held in memory and checks the resulting order, the travel of
 * whole records and the exact number of comparisons and replacements. A test fills a SharedBlock
 * through fillTable, sorts it through sortTable, which also collects the counts reported on the
 * way, and reads keys or title tags back by position. The expected counts follow from the method,
 * partitioning down to nine records and then insertion, so a different algorithm fails here even
 * if it sorts correctly. The last test covers the mapping from menu choice to key.
 */
#include "sort/record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/numbers.h"
#include "sort/tests/sort_test_support.h"

namespace quil::test {
namespace {

const SortKey kByZipCode{field::kZipCode, SortKey::Comparison::Numeric};
const SortKey kByNumber{field::kNumber, SortKey::Comparison::Numeric};
const SortKey kByLastName{field::kLastName, SortKey::Comparison::Text};

struct SortRun {
  SortCounts counts;
  std::vector<SortCounts> shown;
};

// Keeps the final counts apart from those passed to the callback, since the two can differ: a
// replacement made after the last comparison appears in the result alone.
SortRun sortTable(SharedBlock& block, int count, const SortKey& key) {
  SortRun run;
  run.counts =
      sortRecordTable(block, count, key, [&](const SortCounts& counts) { run.shown.push_back(counts); });
  return run;
}

std::vector<std::string> keysInOrder(const SharedBlock& block, int count, int keyField) {
  std::vector<std::string> keys;
  for (int position = 1; position <= count; ++position) keys.push_back(block.field(position, keyField));
  return keys;
}

std::vector<std::string> allEqualKeys(int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), "5");
}

struct CountCase {
  const char* name;
  std::vector<std::string> keys;
  SortCounts expected;
};

// The figures can be worked out by hand. For 300 in order, the partitions of 300 down to 10
// records take 299 + 298 + ... + 9 = 44814 comparisons, and inserting the last nine takes 8 more,
// which makes 44822. Ten in order take 9 + 8 = 17. Equal keys cost the same as ordered ones
// because they are not exchanged.
TEST(RecordSort, MakesTheComparisonsAndReplacementsOfItsMethod) {
  const std::vector<CountCase> cases = {
      {"no records", {}, {0, 0}},
      {"one record", {"7"}, {0, 0}},
      {"two in reverse order", {"2", "1"}, {1, 1}},
      {"ten in order", numberKeys(10, false), {17, 0}},
      {"300 in order", numberKeys(300, false), {44822, 0}},
      {"300 with equal keys", allEqualKeys(300), {44822, 0}},
      {"300 in reverse order", numberKeys(300, true), {45142, 174}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    SharedBlock block;
    fillTable(block, field::kZipCode, c.keys);
    const int count = static_cast<int>(c.keys.size());
    const SortRun run = sortTable(block, count, kByZipCode);
    EXPECT_EQ(run.counts, c.expected);
    const std::vector<std::string> keys = keysInOrder(block, count, field::kZipCode);
    // The order is checked by numeric value; compared as texts, "10" would come before "9" and a
    // correct result would fail.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
      return textToNumber(a) < textToNumber(b);
    }));
  }
}

TEST(RecordSort, ExchangesWholeRecords) {
  SharedBlock block;
  fillTable(block, field::kZipCode, numberKeys(30, true));
  sortTable(block, 30, kByZipCode);
  for (int position = 1; position <= 30; ++position) {
    // Keys run from 30 down to 1, so the record that started at position p holds key 31 - p and
    // must end there: position 1 gets r30.
    const std::string tag = "r" + std::to_string(31 - position);
    EXPECT_EQ(block.field(position, field::kTitle), tag);
    // These fields still hold the tag that fillTable gave them, so an exchange that moved the key
    // and title alone would show here.
    for (int f : {field::kNumber, field::kLastName, field::kSalutation})
      EXPECT_EQ(block.field(position, f), tag + "." + std::to_string(f)) << "position " << position;
  }
}

TEST(RecordSort, ShowsTheCountsAfterEveryComparisonAndEveryPartitionReplacement) {
  {
    SCOPED_TRACE("two in reverse order: the insertion replacement is never shown");
    SharedBlock block;
    fillTable(block, field::kZipCode, {"2", "1"});
    EXPECT_EQ(sortTable(block, 2, kByZipCode).shown, (std::vector<SortCounts>{{1, 0}}));
  }
  {
    SCOPED_TRACE("ten with the largest first: two partitions, then insertion");
    SharedBlock block;
    fillTable(block, field::kZipCode, {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const SortRun run = sortTable(block, 10, kByZipCode);
    // First partition: 10 against 9, exchanged, then the pivot at the top
    // end meets 1 to 8. The left part 1..10 keeps the pivot and is
    // partitioned again: 9 against 10, then against 8, exchanged, then 1 to
    // 7. The remaining 1..9 goes to the insertion sort, whose replacements
    // show only with the comparison after them.
    const std::vector<SortCounts> expected = {
        {1, 0},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 1},
        {9, 1},  {10, 1}, {11, 1}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2},
        {17, 2}, {18, 2}, {19, 2}, {20, 3}, {21, 4}, {22, 4}, {23, 5}, {24, 5}, {25, 6},
        {26, 6}, {27, 7}, {28, 7}, {29, 8}, {30, 8}, {31, 9}, {32, 9},
    };
    EXPECT_EQ(run.shown, expected);
    // Each partition takes 9 comparisons and one exchange. Insertion then works on 8 1 2 3 4 5 6 7
    // 9: the 1 costs one comparison, 2 to 7 cost two each and the 9 costs one, 14 in all with 7
    // replacements. That gives 9 + 9 + 14 = 32 and 2 + 7 = 9.
    EXPECT_EQ(run.counts, (SortCounts{32, 9}));
    EXPECT_EQ(keysInOrder(block, 10, field::kZipCode), numberKeys(10, false));
  }
  {
    SCOPED_TRACE("ten in order: the first record against the others from the end, then insertion");
    SharedBlock block;
    fillTable(block, field::kZipCode, numberKeys(10, false));
    const SortRun run = sortTable(block, 10, kByZipCode);
    // Must stop the test on a mismatch, because the loop below indexes 17 entries.
    ASSERT_EQ(run.shown.size(), 17u);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(run.shown[static_cast<std::size_t>(i)], (SortCounts{i + 1, 0}));
  }
}

TEST(RecordSort, LeavesEqualKeysInTheOrderItsStepsMake) {
  // Ten records keyed B A B A ... A. The first partition exchanges the
  // pivot r1 (B) with r10 (A) at the top; the pivot then rests at 10 and
  // the left part 1..10 is partitioned again with r10 as pivot, which
  // moves nothing. 2..10 is sorted by insertion, which keeps the order of
  // equal keys. So r10 leads the A's and r1 ends the B's.
  SharedBlock block;
  fillTable(block, field::kLastName, {"B", "A", "B", "A", "B", "A", "B", "A", "B", "A"});
  const SortRun run = sortTable(block, 10, kByLastName);
  EXPECT_EQ(tagsInOrder(block, 10),
            (std::vector<std::string>{"r10", "r2", "r4", "r6", "r8", "r3", "r5", "r7", "r9", "r1"}));
  // The two partitions make 18 comparisons and one exchange. Insertion adds 14 comparisons and 6
  // exchanges, as r4 passes one B, r6 two and r8 three.
  EXPECT_EQ(run.counts, (SortCounts{32, 7}));
}

TEST(RecordSort, NumericKeysFollowTheTextToNumberRule) {
  SharedBlock block;
  // "ABCDE" and the empty text both read as zero, so they tie between -3 and 7 and keep their
  // order; leading blanks are skipped, and "12345-6789" counts as 12345, just below 12346.
  fillTable(block, field::kZipCode, {"10", "9", "12346", "ABCDE", "12345-6789", "  7", "", "-3"});
  sortTable(block, 8, kByZipCode);
  EXPECT_EQ(keysInOrder(block, 8, field::kZipCode),
            (std::vector<std::string>{"-3", "ABCDE", "", "  7", "9", "10", "12345-6789", "12346"}));
}

TEST(RecordSort, DeletedRecordsGatherAtTheFrontOfANumberSort) {
  SharedBlock block;
  // An empty number reads as zero, which puts r2 and r4 ahead of number 1, in their old order.
  fillTable(block, field::kNumber, {"3", "", "1", "", "2"});
  sortTable(block, 5, kByNumber);
  EXPECT_EQ(tagsInOrder(block, 5), (std::vector<std::string>{"r2", "r4", "r3", "r5", "r1"}));
}

TEST(RecordSort, TextKeysCompareAsUnsignedBytes) {
  SharedBlock block;
  // "\x82" is a small e with acute accent, above every ASCII letter.
  fillTable(block, field::kLastName, {"smith", "\x82tienne", "Smith", "Smit", "", "apple", "Zoe"});
  sortTable(block, 7, kByLastName);
  EXPECT_EQ(keysInOrder(block, 7, field::kLastName),
            (std::vector<std::string>{"", "Smit", "Smith", "Zoe", "apple", "smith", "\x82tienne"}));
}

TEST(RecordSort, TouchesOnlyTheRecordsOfTheCount) {
  SharedBlock block;
  fillTable(block, field::kZipCode, numberKeys(12, true));
  // Slot 0 gets a key lower than the others, and positions 11 and 12 hold keys 2 and 1, so a sort
  // reaching past either end of 1 to 10 would pull one of them in. Position 1 ends with key 3,
  // which is r10.
  block.field(0, field::kZipCode) = "0";
  block.field(0, field::kTitle) = "nobody";
  sortTable(block, 10, kByZipCode);
  EXPECT_EQ(block.field(0, field::kTitle), "nobody");
  EXPECT_EQ(block.field(11, field::kTitle), "r11");
  EXPECT_EQ(block.field(12, field::kTitle), "r12");
  EXPECT_EQ(block.field(1, field::kTitle), "r10");
}

TEST(RecordSort, ACountBeyondTheTableSortsTheWholeTable) {
  SharedBlock block;
  fillTable(block, field::kZipCode, numberKeys(SharedBlock::kRecordCapacity, true));
  const SortRun run = sortTable(block, 1000, kByZipCode);
  // The same counts as for 300 records in reverse order, so the excess count adds no comparison.
  EXPECT_EQ(run.counts, (SortCounts{45142, 174}));
  EXPECT_EQ(block.field(1, field::kZipCode), "1");
}

TEST(SortKey, TheMenuChoiceNamesTheKey) {
  struct Case {
    const char* choice;
    std::optional<int> field;
    SortKey::Comparison comparison;
  };
  // "22" shows that the whole text must match, not just its first character. Where no key is
  // expected, the comparison is a placeholder that the loop never reads.
  const std::vector<Case> cases = {
      {"2", field::kZipCode, SortKey::Comparison::Numeric},
      {"3", field::kNumber, SortKey::Comparison::Numeric},
      {"4", field::kLastName, SortKey::Comparison::Text},
      {"5", field::kCompany, SortKey::Comparison::Text},
      {"1", std::nullopt, {}},
      {"6", std::nullopt, {}},
      {"", std::nullopt, {}},
      {"22", std::nullopt, {}},
      {"\x1B", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    const std::optional<SortKey> key = sortKeyForChoice(c.choice);
    ASSERT_EQ(key.has_value(), c.field.has_value());
    // Both optionals are known to agree by now; this keeps the empty ones from being dereferenced.
    if (!key) continue;
    EXPECT_EQ(key->field, *c.field);
    EXPECT_EQ(key->comparison, c.comparison);
  }
}

}  // namespace
}  // namespace quil::test
