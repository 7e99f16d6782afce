#include "calendar/month.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>

#include "common/failure.h"

namespace quil {
namespace {

// The year as the standard calendar counts it. The Gregorian calendar
// repeats itself every 400 years, weekdays included (146,097 days are whole
// weeks), so a year beyond the library's range is taken as the same year of
// a cycle within it: the year number reaches 34,667.
std::chrono::year civilYear(int year) {
  constexpr int kCycle = 400;
  while (year > 30000) year -= 100 * kCycle;
  while (year < -30000) year += 100 * kCycle;
  return std::chrono::year{year};
}

std::chrono::month civilMonth(int month) { return std::chrono::month{static_cast<unsigned>(month)}; }

int checkedYearNumber(int yearNumber) {
  if (yearNumber > std::numeric_limits<std::int16_t>::max() ||
      yearNumber < std::numeric_limits<std::int16_t>::min())
    throw Failure(failure::kOverflow);
  return yearNumber;
}

}  // namespace

ShownMonth ShownMonth::next() const {
  if (month == 12) return {1, checkedYearNumber(yearNumber + 1)};
  return {month + 1, yearNumber};
}

ShownMonth ShownMonth::previous() const {
  if (month == 1) return {12, checkedYearNumber(yearNumber - 1)};
  return {month - 1, yearNumber};
}

std::string_view ShownMonth::name() const {
  static constexpr std::array<std::string_view, 12> kNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  return kNames.at(static_cast<std::size_t>(month - 1));
}

int ShownMonth::weekdayOfFirst() const {
  const std::chrono::weekday weekday{std::chrono::sys_days{civilYear(year()) / civilMonth(month) / 1}};
  return static_cast<int>(weekday.c_encoding()) + 1;
}

int ShownMonth::length() const {
  const std::chrono::year_month_day_last last{civilYear(year()) / civilMonth(month) / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace quil
