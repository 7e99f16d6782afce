#include "select/selection_rules.h"

#include <gtest/gtest.h>

#include "common/record.h"
#include "select/expiration_date.h"

namespace quil::test {
namespace {

using Codes = std::array<std::string, 3>;

TEST(SelectionRules, TypeCodes) {
  struct Case {
    Codes codes;
    const char* value;
    bool selected;
  };
  const std::vector<Case> cases = {
      // Nothing entered: every type, an empty one too.
      {{"", "", ""}, "A", true},
      {{"", "", ""}, "", true},
      // Only the first code: that type, and records without a type.
      {{"A", "", ""}, "A", true},
      {{"A", "", ""}, "", true},
      {{"A", "", ""}, "B", false},
      // An empty first code takes every type, whatever follows it.
      {{"", "A", ""}, "B", true},
      {{"", "A", "C"}, "", true},
      // All three filled in: one of them exactly, nothing else.
      {{"A", "B", "C"}, "C", true},
      {{"A", "B", "C"}, "B", true},
      {{"A", "B", "C"}, "D", false},
      {{"A", "B", "C"}, "", false},
      {{"A", "B", ""}, "", true},
      // Same characters, same case, same length.
      {{"A", "", ""}, "a", false},
      {{"a", "", ""}, "A", false},
      {{"A", "B", "C"}, "AB", false},
      {{"A", "B", "C"}, "A ", false},
      {{"VIP", "", ""}, "VIP", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("codes ") + c.codes[0] + "|" + c.codes[1] + "|" + c.codes[2] + " value " +
                 c.value);
    EXPECT_EQ(matchesCodes(c.value, c.codes), c.selected);
  }
}

TEST(SelectionRules, ExpirationDateRange) {
  struct Case {
    const char* first;
    const char* second;
    const char* expiration;
    bool selected;
  };
  const std::vector<Case> cases = {
      // Whole dates: the day of the first date limits only within its month.
      {"01-15-85", "03-10-85", "02-20-85", true},
      {"01-15-85", "03-10-85", "02-05-85", true},
      {"01-15-85", "03-10-85", "03-25-85", false},
      {"01-15-85", "03-10-85", "01-14-85", false},
      {"01-15-85", "03-10-85", "01-15-85", true},
      {"01-15-85", "03-10-85", "03-10-85", true},
      {"01-15-85", "03-10-85", "12-20-85", false},
      {"01-15-85", "03-10-85", "02-20-84", false},
      // Across a year end.
      {"11-01-85", "02-28-86", "12-15-85", true},
      {"11-01-85", "02-28-86", "10-31-85", false},
      {"11-01-85", "02-28-86", "03-01-86", false},
      // Four-digit years as written, two-digit years from 1969 to 2068.
      {"01-15-1985", "03-10-1985", "02-05-85", true},
      {"01-15-85", "03-10-85", "02-05-1985", true},
      {"01-15-85", "03-10-85", "02-05-2085", false},
      {"01-01-00", "", "06-15-68", true},
      {"01-01-00", "", "06-15-69", false},
      {"01-01-2000", "12-31-2068", "12-31-68", true},
      {"01-01-1969", "12-31-1969", "07-20-69", true},
      // An empty second date leaves the range open at the top.
      {"01-01-85", "", "12-31-2099", true},
      {"01-01-85", "", "12-31-84", false},
      // No first date: no date test at all, whatever the second date is.
      {"", "03-10-85", "", true},
      {"", "03-10-85", "12-31-99", true},
      {"", "", "not a date", true},
      {"abc", "03-10-85", "12-31-99", true},
      {"00-00-00", "03-10-85", "", true},
      // With a first date, a record needs a valid date.
      {"01-15-85", "03-10-85", "", false},
      {"01-15-85", "", "soon", false},
      {"01-15-85", "", "13-01-85", false},
      {"01-15-85", "", "02-32-85", false},
      {"01-15-85", "", "02-05", false},
      // An entered date that is not a date matches nothing.
      {"13-40-85", "", "02-05-85", false},
      {"01-15-85", "later", "02-05-85", false},
      {"01-15-85", "03-10-8", "02-05-85", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " to " + c.second + ", record " + c.expiration);
    EXPECT_EQ(withinDateRange(c.expiration, c.first, c.second), c.selected);
  }
}

TEST(ExpirationDate, Forms) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  };
  const std::vector<Case> cases = {
      {"02-05-85", CalendarDate{1985, 2, 5}},
      {"02-05-1985", CalendarDate{1985, 2, 5}},
      {"12-31-68", CalendarDate{2068, 12, 31}},
      {"01-01-69", CalendarDate{1969, 1, 1}},
      {"01-01-00", CalendarDate{2000, 1, 1}},
      {"3-7-86", CalendarDate{1986, 3, 7}},
      {"03/07/86", CalendarDate{1986, 3, 7}},
      {" 03-07-2024 ", CalendarDate{2024, 3, 7}},
      {"", std::nullopt},
      {"03-07", std::nullopt},
      {"03-07-986", std::nullopt},
      {"03-07/86", std::nullopt},
      {"00-07-86", std::nullopt},
      {"03-00-86", std::nullopt},
      {"03-07-86x", std::nullopt},
      {"03--86", std::nullopt},
      {"123-07-86", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseExpirationDate(c.text), c.date);
  }
}

TEST(SelectionRules, ARecordNeedsANumberAndEveryTest) {
  SelectionEntries entries;
  entries.types = {"A", "", ""};
  entries.subTypes = {"X1", "X2", "X3"};
  entries.firstDate = "01-01-85";
  Record record;
  record.number = "4";
  record.recordType = "A";
  record.subType = "X2";
  record.expirationDate = "06-30-86";
  EXPECT_TRUE(isSelected(record, entries));

  Record deleted = record;
  deleted.number = "";
  EXPECT_FALSE(isSelected(deleted, entries)) << "a deleted record is skipped";
  Record otherSubType = record;
  otherSubType.subType = "X4";
  EXPECT_FALSE(isSelected(otherSubType, entries));
  Record expiredEarlier = record;
  expiredEarlier.expirationDate = "12-31-84";
  EXPECT_FALSE(isSelected(expiredEarlier, entries));
  Record otherType = record;
  otherType.recordType = "B";
  EXPECT_FALSE(isSelected(otherType, entries));
}

}  // namespace
}  // namespace quil::test
