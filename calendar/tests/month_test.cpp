/*
 * Checks the month arithmetic behind the calendar's grid: the weekday of the 1st, the length, the
 * steps to the neighbouring months and the names. Hand-picked months come first, then a sweep
 * against the standard library's civil calendar, then years outside that library's range, compared
 * with years inside it. Throughout, a month is built from its number and a year number counted
 * from 1900, so 1985 is 85 and 1899 is -1.
 */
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
      {3, 2100, 2},   // Monday: 2100 has no leap day
      {1, 1900, 2},   // Monday
      {3, 1900, 5},   // Thursday
  };
  for (const Case& c : cases)
    EXPECT_EQ((ShownMonth{c.month, c.year - 1900}.weekdayOfFirst()), c.weekday) << c.month << "/" << c.year;
}

TEST(ShownMonth, FirstWeekdayAndLengthAgreeWithTheCivilCalendarInEveryYear) {
  using namespace std::chrono;
  // Each year up to 2500 is tried, then each 97th. Since 97 and 400 have no common factor, the
  // long steps keep landing on different places of the 400-year leap cycle. 32767 is the last year
  // std::chrono can name.
  for (int year = 1, stride = 1; year <= 32767; year += stride, stride = year < 2500 ? 1 : 97)
    for (unsigned month = 1; month <= 12; ++month) {
      const weekday civil{sys_days{std::chrono::year{year} / std::chrono::month{month} / 1}};
      // c_encoding counts from 0 for Sunday, the calendar from 1: Friday, 5 there, is 6 here.
      const int expected = static_cast<int>(civil.c_encoding()) + 1;
      const ShownMonth shown{static_cast<int>(month), year - 1900};
      ASSERT_EQ(shown.weekdayOfFirst(), expected) << month << "/" << year;
      const year_month_day_last last{std::chrono::year{year} / std::chrono::month{month} / std::chrono::last};
      ASSERT_EQ(shown.length(), static_cast<int>(static_cast<unsigned>(last.day()))) << month << "/" << year;
    }
}

TEST(ShownMonth, YearsBeyondTheCivilCountRepeatEveryFourHundredYears) {
  // The Gregorian calendar repeats itself every 400 years, weekdays
  // included; the year number reaches years the standard library cannot
  // name.
  for (const int year : {34667, 33001, -30868})
    for (int month = 1; month <= 12; ++month) {
      const ShownMonth far{month, year - 1900};
      // 32400 is 81 times 400 years, so the weekdays must agree: 34667 is compared with 2267, and
      // -30868 with 1532. Those two are the years of the largest and smallest 16-bit year numbers,
      // 32767 and -32768.
      const ShownMonth near{month, (year > 0 ? year - 32400 : year + 32400) - 1900};
      EXPECT_EQ(far.weekdayOfFirst(), near.weekdayOfFirst()) << month << "/" << year;
      EXPECT_EQ(far.length(), near.length()) << month << "/" << year;
    }
}

TEST(ShownMonth, LengthOfEachMonth) {
  const int lengths1985[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month)
    EXPECT_EQ((ShownMonth{month, 85}.length()), lengths1985[month - 1]) << month;
  struct Case {
    int year, february;
  };
  // Years divisible by 100 have a leap day only when 400 divides them too: 2000 and 2400 have 29
  // days, 1900 and 2100 have 28.
  const Case februaries[] = {{1984, 29}, {1985, 28}, {2000, 29}, {2024, 29},
                             {2026, 28}, {1900, 28}, {2100, 28}, {2400, 29}};
  for (const Case& c : februaries) EXPECT_EQ((ShownMonth{2, c.year - 1900}.length()), c.february) << c.year;
}

TEST(ShownMonth, StepsWrapIntoTheNextAndTheYearBefore) {
  struct Case {
    ShownMonth from, next, previous;
  };
  // The last case steps back from year number 0 to -1, December 1899, so the number must be free
  // to go below zero.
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
  // Gives the code of the failure thrown, or 0 when the step went through, so a missing overflow
  // shows as a wrong code.
  const auto overflowCode = [](auto step) {
    try {
      step();
    } catch (const Failure& failure) {
      return failure.code();
    }
    return 0;
  };
  // December of year number 32767 would step to 32768, one more than 16 bits with a sign can hold;
  // January of -32768 fails the same way downwards.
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
