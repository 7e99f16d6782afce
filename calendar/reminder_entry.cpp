// Typing a reminder on the day under the cursor: the first character was
// the key that started it, the rest is read as a line in a field of 24
// shaded cells after it.

#include <algorithm>

#include "calendar/calendar_program.h"
#include "common/line_entry.h"

namespace quil {
namespace {

constexpr std::size_t kLongestRest = 24;
// After the entry its line is blanked from the cell onwards this far at
// least, and as far as the longest typing reached; the grid is then drawn
// again over it.
constexpr std::size_t kClearedEntry = 52;

}  // namespace

void CalendarProgram::typeReminder(char first) {
  if (nextFreeSlot_ > ReminderTable::kSlots) {
    calendarBeep();
    return;
  }
  Screen& s = p_.screen;
  const std::string& field = p_.block.fieldBackground;
  std::string kept(1, first);
  setColours(palette_.yellow);
  s.writeAt(cursor_.row, cursor_.column, kept + field);
  changed_ = true;
  std::string rest = readRestOfReminder();
  std::size_t longestTyped = rest.size();
  while (rest.size() > kLongestRest) {
    calendarBeep();
    // The field is offered again without the first character; what ran
    // past the field is blanked so that it does not stand on the grid.
    kept.clear();
    s.writeAt(cursor_.row, cursor_.column,
              field.substr(0, kLongestRest) + std::string(rest.size() + 1 - kLongestRest, ' '));
    rest = readRestOfReminder();
    longestTyped = std::max(longestTyped, rest.size());
  }
  reminders_.set(shown_.month, rememberedDay_, nextFreeSlot_, kept + rest);
  s.writeAt(cursor_.row, cursor_.column, std::string(std::max(kClearedEntry, longestTyped + 1), ' '));
  // The cell is blank until the grid is drawn again, so the panel is shown
  // for the day the reminder went to rather than read from the screen.
  showRemindersOf(rememberedDay_);
  drawGrid();
}

std::string CalendarProgram::readRestOfReminder() {
  p_.screen.locate(cursor_.row, cursor_.column + 1);
  return plainEntry(p_);
}

}  // namespace quil
