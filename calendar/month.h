#pragma once
// The month the calendar shows: a month of the year and the year number
// (the year less 1900). The weekday of the 1st and the month's length
// follow from these two alone.

#include <string_view>

namespace quil {

struct ShownMonth {
  int month = 1;       // 1 to 12
  int yearNumber = 0;  // the year less 1900

  // Past December into January of the next year, and back. The year number
  // is a 16-bit integer: stepping past its range is an overflow (code 6).
  ShownMonth next() const;
  ShownMonth previous() const;

  int year() const { return 1900 + yearNumber; }
  std::string_view name() const;
  // 1 = Sunday to 7 = Saturday, by the Gregorian calendar in every year:
  // the short count the calendar was first made with (every fourth year a
  // leap year) gives the same only from 1901 to 2099.
  int weekdayOfFirst() const;
  int length() const;
};

}  // namespace quil
