#pragma once
// Reading a typed line at the cursor: the prompt, the echoed typing with
// Backspace, Enter to end. A value entry splits the line at commas and asks
// again with "?Redo from start" unless it holds exactly one value (a number
// where one is asked for).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil {

class Platform;

// The longest line the entry takes; further characters are refused.
constexpr std::size_t kLongestEntry = 255;

struct LineEntrySettings {
  bool values = true;        // split into values (false: the whole line)
  bool questionMark = true;  // "? " after the prompt
  bool nextLine = true;      // after Enter the cursor goes to the next line
  // Typing stops at this column, a key past it refused with the short beep;
  // 0: the line runs on past the row's end.
  int lastColumn = 0;
  // For an entry in the field of a prompt: Backspace and Esc put back what
  // the typing covered, rather than blanks.
  bool restoresUnderneath = false;
};

std::string lineEntry(Platform& platform, std::string_view prompt, const LineEntrySettings& settings);
// As lineEntry, but Esc leaves the entry at once (elsewhere it empties the
// line): nothing then.
std::optional<std::string> lineEntryOrEscape(Platform& platform, std::string_view prompt,
                                             const LineEntrySettings& settings);
// Value entry with the question mark.
std::string questionEntry(Platform& platform, std::string_view prompt = {}, int lastColumn = 0);
// Question entry of a number.
double numericEntry(Platform& platform, std::string_view prompt = {});
// Whole-line entry without the question mark.
std::string plainEntry(Platform& platform, std::string_view prompt = {});

// The values of a typed line as a value entry splits it; nothing when the
// line cannot be split (an unclosed quote followed by text).
bool splitValues(std::string_view line, std::vector<std::string>& values);

}  // namespace quil
