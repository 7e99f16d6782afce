/*
 * Turns dated events into iCalendar text and back through libical, and works out the dates that go
 * into them. On the way out each event becomes a component owned by one calendar, which is then
 * printed to a string; on the way in the parsed calendar is walked event by event. The date
 * functions share one month-length table, so 29 February is accepted or refused by the same leap
 * year rule throughout.
 */
#include "data/icalendar.h"

#include <libical/ical.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace quil::data {
namespace {

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table; callers test that first.
int daysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  return kDays[month - 1];
}

// Starting from the null date marks the value as a date without a time, which makes the event last
// all day.
icaltimetype dateOf(const CalendarDate& date) {
  icaltimetype time = icaltime_null_date();
  time.year = date.year;
  time.month = date.month;
  time.day = date.day;
  return time;
}

// An empty text or any character but a digit, a sign or blank included, gives nothing.
std::optional<int> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The caller owns the returned component until it adds it to a calendar.
icalcomponent* eventOf(const CalendarEvent& event, const icaltimetype& stamp) {
  icalcomponent* component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
  icalcomponent_add_property(component, icalproperty_new_uid(event.uid.c_str()));
  icalcomponent_add_property(component, icalproperty_new_dtstamp(stamp));
  const icaltimetype start = dateOf(event.date);
  icaltimetype end = start;
  // DTEND is exclusive, so a one-day event ends on the next day; the adjustment carries over, 31
  // December giving 1 January.
  icaltime_adjust(&end, 1, 0, 0, 0);
  icalcomponent_add_property(component, icalproperty_new_dtstart(start));
  icalcomponent_add_property(component, icalproperty_new_dtend(end));
  icalcomponent_add_property(component, icalproperty_new_summary(event.summary.c_str()));
  // Transparent events do not mark the day as busy.
  icalcomponent_add_property(component, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
  if (event.yearly) {
    icalrecurrencetype rule;
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    icalcomponent_add_property(component, icalproperty_new_rrule(rule));
  }
  return component;
}

}  // namespace

std::string calendarText(const std::vector<CalendarEvent>& events, std::time_t stamp) {
  const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar(
      icalcomponent_new(ICAL_VCALENDAR_COMPONENT), icalcomponent_free);
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//quil-data//Reminders//EN"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
  const icaltimetype madeAt = icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
  for (const CalendarEvent& event : events)
    icalcomponent_add_component(calendar.get(), eventOf(event, madeAt));
  // The _r form hands over a string that the caller must free.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

// 2000 is a leap year, so 29 February passes and 30 February does not.
bool isDayOfMonth(int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, 2000);
}

// The day must be one isDayOfMonth accepts, or the loop would find no year. For 29 February and
// 2026 it steps back to 2024.
CalendarDate firstYearlyDate(int month, int day, int thisYear) {
  int year = thisYear;
  while (day > daysInMonth(month, year)) --year;
  return {year, month, day};
}

std::optional<CalendarDate> expirationDate(std::string_view text, int thisYear) {
  // For a text of blanks only, npos + 1 wraps to 0, so nothing is left and the length test refuses
  // it.
  const std::string_view shown = text.substr(0, text.find_last_not_of(' ') + 1);
  if (shown.size() != 8 && shown.size() != 10) return std::nullopt;
  if (shown[2] != shown[5] || (shown[2] != '-' && shown[2] != '/')) return std::nullopt;
  const auto month = digits(shown.substr(0, 2));
  const auto day = digits(shown.substr(3, 2));
  const auto year = digits(shown.substr(6));
  if (!month || !day || !year) return std::nullopt;
  int fullYear = *year;
  if (shown.size() == 8) {
    // The year is first put in this century, then moved into the range from 50 years back to 49
    // ahead. With 2026 as this year, 75 stays 2075 and 76 becomes 1976; with 2060, 05 becomes
    // 2105.
    fullYear = thisYear - thisYear % 100 + *year;
    if (fullYear > thisYear + 49) fullYear -= 100;
    if (fullYear < thisYear - 50) fullYear += 100;
  }
  if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*month, fullYear)) return std::nullopt;
  return CalendarDate{fullYear, *month, *day};
}

std::vector<CalendarEvent> readCalendarEvents(std::string_view text) {
  // The parser needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> calendar(
      icalparser_parse_string(copy.c_str()), icalcomponent_free);
  std::vector<CalendarEvent> events;
  if (!calendar) return events;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
       event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start)) continue;
    const char* uid = icalcomponent_get_uid(event);
    const char* summary = icalcomponent_get_summary(event);
    const icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    events.push_back({uid ? uid : "",
                      summary ? summary : "",
                      {start.year, start.month, start.day},
                      rule && icalproperty_get_rrule(rule).freq == ICAL_YEARLY_RECURRENCE});
  }
  return events;
}

}  // namespace quil::data
