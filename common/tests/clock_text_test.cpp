/*
 * Turns local times into date and clock texts and reads them back, so that the writing and the
 * reading functions are held to the same form. Texts that come close to that form then have to
 * give nullopt.
 */
#include "common/clock_text.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

using namespace std::chrono;

// Adds the clock to the midnight that starts the day. Local time knows no zone here, so no change
// to summer time can shift the sum.
LocalTime at(int y, unsigned m, unsigned d, int h, int min, int s) {
  return local_days{year{y} / m / d} + hours{h} + minutes{min} + seconds{s};
}

TEST(ClockText, DateAndTimeAreWrittenWithTwoDigitFieldsAndAFourDigitYear) {
  struct Case {
    LocalTime time;
    const char* date;
    const char* clock;
    const char* shortDate;
  };
  const Case cases[] = {
      {at(2026, 12, 20, 9, 0, 0), "12-20-2026", "09:00:00", "12-20-26"},
      {at(2000, 1, 1, 0, 0, 0), "01-01-2000", "00:00:00", "01-01-00"},
      {at(1999, 2, 28, 23, 59, 59), "02-28-1999", "23:59:59", "02-28-99"},
      {at(2024, 2, 29, 12, 5, 9), "02-29-2024", "12:05:09", "02-29-24"},
      {at(2009, 7, 4, 7, 7, 7), "07-04-2009", "07:07:07", "07-04-09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(dateText(c.time), c.date);
    EXPECT_EQ(timeText(c.time), c.clock);
    // Cutting the time down to whole days gives the calendar date.
    EXPECT_EQ(shortDateText(year_month_day{floor<days>(c.time)}), c.shortDate);
    const auto date = parseDateText(c.date);
    ASSERT_TRUE(date);
    EXPECT_EQ(local_days{*date}, floor<days>(c.time)) << "the date reads back as it was written";
    EXPECT_EQ(parseTimeText(c.clock), c.time - floor<days>(c.time)) << "the time reads back too";
  }
}

TEST(ClockText, OnlyTheBlocksOwnDateFormIsRead) {
  // Besides wrong shapes there are dates no calendar has: 02-29-2025 is well formed, but 2025 is
  // no leap year.
  for (const char* text :
       {"", "12-20-26", "12/20/2026", "1-20-2026", "12-2-2026", "12-20-2026 ", " 12-20-2026", "13-01-2026",
        "00-10-2026", "02-30-2026", "02-29-2025", "12-00-2026", "ab-cd-efgh", "12-20-20x6", "12-20+2026"})
    EXPECT_EQ(parseDateText(text), std::nullopt) << '"' << text << '"';
}

TEST(ClockText, OnlyTheClocksOwnTimeFormIsRead) {
  // 24, 60 and 60 are each one past the highest hour, minute and second.
  for (const char* text :
       {"", "9:00:00", "09:00", "24:00:00", "23:60:00", "23:59:60", "09-00-00", "09:00:00 ", "0a:00:00"})
    EXPECT_EQ(parseTimeText(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
}  // namespace quil
