/*
 * Writes dates and times as fixed-width text and reads them back strictly. The full date and the
 * time each have a parser that accepts only the exact length, the separators at positions 2 and 5
 * and, through digits(), decimal digits elsewhere; the short date has none.
 */
#include "common/clock_text.h"

#include <cstdio>

namespace quil {
namespace {

using namespace std::chrono;

// The value of exactly `count` decimal digits at `at`, or nothing.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string dateText(year_month_day date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

std::string dateText(LocalTime time) { return dateText(year_month_day{floor<days>(time)}); }

std::string timeText(LocalTime time) {
  // Floor, not truncation, keeps the time of day from going negative for a moment before 1970, and
  // it drops the milliseconds: 09:05:00.750 gives 09:05:00.
  const hh_mm_ss<seconds> t{floor<seconds>(time - floor<days>(time))};
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", static_cast<long>(t.hours().count()),
                static_cast<long>(t.minutes().count()), static_cast<long>(t.seconds().count()));
  return text;
}

std::string shortDateText(year_month_day date) {
  char text[32];
  // 2026 % 100 gives 26 and 2005 gives 05; the century is lost.
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()) % 100);
  return text;
}

std::optional<year_month_day> parseDateText(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return std::nullopt;
  const auto month = digits(text, 0, 2);
  const auto day = digits(text, 3, 2);
  const auto year = digits(text, 6, 4);
  if (!month || !day || !year) return std::nullopt;
  const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                            std::chrono::day{static_cast<unsigned>(*day)}};
  // Digits alone can still name no day: 02-30-2026 gets this far and is refused here.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::optional<seconds> parseTimeText(std::string_view text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto h = digits(text, 0, 2);
  const auto m = digits(text, 3, 2);
  const auto s = digits(text, 6, 2);
  // Two digits give 0 to 99, so only the upper ends need a test; 24:00:00 and 23:59:60 are
  // refused.
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  return hours{*h} + minutes{*m} + seconds{*s};
}

}  // namespace quil
