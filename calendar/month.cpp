#include "calendar/month.h"

#include <array>
#include <cstdint>
#include <limits>

#include "common/failure.h"

namespace quil {
namespace {

// The greatest whole number not above a / b, for negative year numbers too.
int floorDivide(int a, int b) {
  const int quotient = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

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
  // January and February count as the 13th and 14th months of the year
  // before, so that the leap day falls at the end of the counted year.
  int countedMonth = month;
  int countedYear = yearNumber;
  if (countedMonth < 3) {
    countedMonth += 12;
    countedYear -= 1;
  }
  // Days the months before have beyond whole weeks: floor(2.59 * (m - 2)).
  const int monthOffset = floorDivide(259 * (countedMonth - 2), 100);
  const int count = floorDivide(5 * countedYear, 4) + 1 + monthOffset;
  const int weekday = count - 7 * floorDivide(count, 7) + 2;
  return weekday == 8 ? 1 : weekday;
}

int ShownMonth::length() const {
  switch (month) {
    case 2:
      return yearNumber % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

}  // namespace quil
