#pragma once
// The date and time as the programs write them and the shared block keeps
// them: the date as MM-DD-YYYY, the time as HH:MM:SS, both local. Every
// program formats and reads them back here, nowhere else.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// A moment of local time, as the clock gives it: to the millisecond, so that
// a wait can end when the second changes.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// "12-20-2026".
std::string dateText(LocalTime time);
std::string dateText(std::chrono::year_month_day date);
// "09:05:00".
std::string timeText(LocalTime time);
// The date as the entry form offers it for an expiration date, MM-DD-YY.
std::string shortDateText(std::chrono::year_month_day date);

// The date of a text dateText made (two-digit month, two-digit day, four-digit
// year, hyphens between); nothing for any other text or a day the month
// does not have.
std::optional<std::chrono::year_month_day> parseDateText(std::string_view text);
// The time of day of a text timeText made; nothing for any other text.
std::optional<std::chrono::seconds> parseTimeText(std::string_view text);

}  // namespace quil
