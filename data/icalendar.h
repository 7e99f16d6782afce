#pragma once
// Reminders and renewal dates as an iCalendar file, made with libical, so
// that the dates reach a phone or a desktop calendar.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::data {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const CalendarDate&) const = default;
};

struct CalendarEvent {
  std::string uid;
  std::string summary;  // UTF-8
  CalendarDate date;    // an all-day event; the first one when yearly
  bool yearly = false;
};

// The whole calendar; `stamp` is when it was made.
std::string calendarText(const std::vector<CalendarEvent>& events, std::time_t stamp);

// Whether a month has the day in some year (29 February does).
bool isDayOfMonth(int month, int day);

// A reminder belongs to a day of every year: its first event falls in this
// year, or for 29 February in the last leap year up to this one.
CalendarDate firstYearlyDate(int month, int day, int thisYear);

// An expiration date as the selection reads it: the month in characters 1-2,
// the day in 4-5, the year in the last two (or all four of MM-DD-YYYY). A
// two-digit year is the one within 50 years of this year.
std::optional<CalendarDate> expirationDate(std::string_view text, int thisYear);

// The events of a calendar as these functions write them: UID, summary,
// start date and whether it repeats yearly. Events without a start date are
// left out; a text that is no calendar gives none.
std::vector<CalendarEvent> readCalendarEvents(std::string_view text);

}  // namespace quil::data
