#include "calendar/month.h"

#include <gtest/gtest.h>

#include <chrono>

#include "common/failure.h"

namespace quil {
namespace {

TEST(ShownMonth, FirstWeekdayOfNamedMonths) {
  struct Case {
    int month, year, weekday;  // 1 = Sunday
  };
  const Case cases[] = {
      {3, 1985, 6},   // Friday
      {1, 1985, 3},   // Tuesday
      {1, 2000, 7},   // Saturday
      {12, 2026, 3},  // Tuesday
      {2, 1984, 4},   // Wednesday
      {1, 1901, 3},   // Tuesday, the first year the count is made for
      {12, 2099, 3},  // Tuesday, the last
  };
  for (const Case& c : cases)
    EXPECT_EQ((ShownMonth{c.month, c.year - 1900}.weekdayOfFirst()), c.weekday) << c.month << "/" << c.year;
}

TEST(ShownMonth, FirstWeekdayAgreesWithTheCivilCalendarFrom1901To2099) {
  using namespace std::chrono;
  for (int year = 1901; year <= 2099; ++year)
    for (unsigned month = 1; month <= 12; ++month) {
      const weekday civil{sys_days{std::chrono::year{year} / std::chrono::month{month} / 1}};
      const int expected = static_cast<int>(civil.c_encoding()) + 1;
      ASSERT_EQ((ShownMonth{static_cast<int>(month), year - 1900}.weekdayOfFirst()), expected)
          << month << "/" << year;
    }
}

TEST(ShownMonth, LengthOfEachMonth) {
  const int lengths1985[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ((ShownMonth{month, 85}.length()), lengths1985[month - 1]) << month;
  struct Case {
    int year, february;
  };
  const Case februaries[] = {{1984, 29}, {1985, 28}, {2000, 29}, {2024, 29}, {2026, 28}, {1900, 29}};
  for (const Case& c : februaries) EXPECT_EQ((ShownMonth{2, c.year - 1900}.length()), c.february) << c.year;
}

TEST(ShownMonth, StepsWrapIntoTheNextAndTheYearBefore) {
  struct Case {
    ShownMonth from, next, previous;
  };
  const Case cases[] = {
      {{12, 85}, {1, 86}, {11, 85}},
      {{1, 85}, {2, 85}, {12, 84}},
      {{6, 126}, {7, 126}, {5, 126}},
      {{1, 0}, {2, 0}, {12, -1}},
  };
  for (const Case& c : cases) {
    const ShownMonth next = c.from.next();
    const ShownMonth previous = c.from.previous();
    EXPECT_EQ(next.month, c.next.month);
    EXPECT_EQ(next.yearNumber, c.next.yearNumber);
    EXPECT_EQ(previous.month, c.previous.month);
    EXPECT_EQ(previous.yearNumber, c.previous.yearNumber);
  }
}

TEST(ShownMonth, TheYearNumberOverflowsPastSixteenBits) {
  const auto overflowCode = [](auto step) {
    try {
      step();
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  };
  EXPECT_EQ(overflowCode([] { (void)ShownMonth{12, 32767}.next(); }), failure::kOverflow);
  EXPECT_EQ(overflowCode([] { (void)ShownMonth{1, -32768}.previous(); }), failure::kOverflow);
  EXPECT_EQ((ShownMonth{11, 32767}.next().month), 12) << "within the year nothing overflows";
}

TEST(ShownMonth, NamesAndYear) {
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ((ShownMonth{month, 85}.name()), names[month - 1]);
  EXPECT_EQ((ShownMonth{1, 126}.year()), 2026);
}

}  // namespace
}  // namespace quil
