#pragma once
// Dates as letters write them, for the date line and the *EX merge code.

#include <optional>
#include <string>
#include <string_view>

namespace quil {

// A date of MM-DD-YY or MM-DD-YYYY (the system date) as a letter writes it:
// "December 31, 1985". A two-digit year is taken as 1969 to 2068. A text
// that is no such date (a month outside 1 to 12, say) is written as it
// stands, rather than borrowing a month name from elsewhere.
std::string letterDate(std::string_view date);
// The same, but nothing for a text that is no such date.
std::optional<std::string> letterDateOf(std::string_view date);

}  // namespace quil
