/*
 * Checks how expiration-date text becomes a calendar date, how a yearly event gets its first date,
 * and whether libical can read the iCalendar text made from a list of events. The first two tests
 * compare return values with fixed answers. The last parses the text into a component tree, finds
 * the events by UID and reads their properties back, so the tree must stay alive while those
 * borrowed event pointers are in use.
 */
#include "data/icalendar.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <map>
#include <memory>

namespace quil::data {
namespace {

TEST(ExpirationDate, ReadAsTheSelectionReadsIt) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  };
  // With 2026 as the reference year, two-digit years fall between 1976 and 2075: "76" gives 1976,
  // fifty years back, but "75" gives 2075, forty-nine ahead. Trailing blanks are accepted; a
  // one-digit month or two different separators are not.
  const Case cases[] = {
      {"03-15-27", CalendarDate{2027, 3, 15}},
      {"12-31-85", CalendarDate{1985, 12, 31}},
      {"01-01-76", CalendarDate{1976, 1, 1}},
      {"01-01-75", CalendarDate{2075, 1, 1}},
      {"03-15-2031", CalendarDate{2031, 3, 15}},
      {"02-29-28", CalendarDate{2028, 2, 29}},
      {"07/04/26", CalendarDate{2026, 7, 4}},
      {"03-15-27  ", CalendarDate{2027, 3, 15}},
      {"02-29-27", std::nullopt},
      {"13-01-27", std::nullopt},
      {"00-10-27", std::nullopt},
      {"04-31-27", std::nullopt},
      {"3-15-27", std::nullopt},
      {"03-15/27", std::nullopt},
      {"soon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(expirationDate(c.text, 2026), c.date) << c.text;
}

TEST(YearlyDate, ReminderDaysFallInThisYearAndLeapDaysInALeapYear) {
  EXPECT_EQ(firstYearlyDate(3, 15, 2026), (CalendarDate{2026, 3, 15}));
  // A leap day goes back to the latest leap year that is not after the given one, so 2026 gives
  // 2024. The year 2100 is divisible by 100 but not by 400, so it gives 2096. isDayOfMonth gets no
  // year and therefore accepts February 29.
  EXPECT_EQ(firstYearlyDate(2, 29, 2026), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(firstYearlyDate(2, 29, 2028), (CalendarDate{2028, 2, 29}));
  EXPECT_EQ(firstYearlyDate(2, 29, 2100), (CalendarDate{2096, 2, 29}));
  EXPECT_TRUE(isDayOfMonth(2, 29));
  EXPECT_FALSE(isDayOfMonth(2, 30));
  EXPECT_FALSE(isDayOfMonth(4, 31));
  EXPECT_FALSE(isDayOfMonth(13, 1));
}

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

std::string dateText(const icaltimetype& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", time.year, time.month, time.day);
  return text;
}

TEST(Calendar, LibicalReadsBackTheDatesAndTheYearlyRules) {
  const std::vector<CalendarEvent> events = {
      {"reminder-0315-1@test", "DENTIST, 9 AM; bring card", {2026, 3, 15}, true},
      {"reminder-0229-1@test", "Leap day “party”", {2024, 2, 29}, true},
      {"renewal-1@test", "Renewal: Prairie Feed", {2027, 12, 31}, false},
  };
  const std::string text = calendarText(events, 1798761600);  // 2027-01-01 00:00 UTC
  const Component calendar(icalparser_parse_string(text.c_str()), icalcomponent_free);
  ASSERT_TRUE(calendar);
  // libical can return a component and still record parse errors inside it, so a non-null result
  // alone does not show that the text was well formed.
  EXPECT_EQ(icalcomponent_count_errors(calendar.get()), 0);
  EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);

  std::map<std::string, icalcomponent*> byUid;
  for (icalcomponent* event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
       event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
    byUid[icalcomponent_get_uid(event)] = event;
  ASSERT_EQ(byUid.size(), 3u);

  icalcomponent* dentist = byUid.at("reminder-0315-1@test");
  EXPECT_STREQ(icalcomponent_get_summary(dentist), "DENTIST, 9 AM; bring card");
  const icaltimetype start = icalcomponent_get_dtstart(dentist);
  EXPECT_TRUE(start.is_date) << "an all-day event";
  EXPECT_EQ(dateText(start), "2026-03-15");
  // DTEND is exclusive in iCalendar: an event on March 15 alone ends on March 16.
  EXPECT_EQ(dateText(icalcomponent_get_dtend(dentist)), "2026-03-16");
  icalproperty* rule = icalcomponent_get_first_property(dentist, ICAL_RRULE_PROPERTY);
  ASSERT_TRUE(rule);
  EXPECT_EQ(icalproperty_get_rrule(rule).freq, ICAL_YEARLY_RECURRENCE);
  EXPECT_EQ(dateText(icalcomponent_get_dtstamp(dentist)), "2027-01-01");

  // The leap-day reminder comes round only in leap years.
  icalcomponent* leap = byUid.at("reminder-0229-1@test");
  EXPECT_STREQ(icalcomponent_get_summary(leap), "Leap day “party”");
  icalrecur_iterator* occurrences = icalrecur_iterator_new(
      icalproperty_get_rrule(icalcomponent_get_first_property(leap, ICAL_RRULE_PROPERTY)),
      icalcomponent_get_dtstart(leap));
  ASSERT_TRUE(occurrences);
  std::vector<std::string> dates;
  // The iterator yields the start date itself first, then skips the years without a February 29,
  // so three steps reach 2032.
  for (int i = 0; i < 3; ++i) dates.push_back(dateText(icalrecur_iterator_next(occurrences)));
  icalrecur_iterator_free(occurrences);
  EXPECT_EQ(dates, (std::vector<std::string>{"2024-02-29", "2028-02-29", "2032-02-29"}));

  icalcomponent* renewal = byUid.at("renewal-1@test");
  EXPECT_EQ(dateText(icalcomponent_get_dtstart(renewal)), "2027-12-31");
  EXPECT_EQ(dateText(icalcomponent_get_dtend(renewal)), "2028-01-01");
  EXPECT_FALSE(icalcomponent_get_first_property(renewal, ICAL_RRULE_PROPERTY)) << "a renewal happens once";
}

}  // namespace
}  // namespace quil::data
