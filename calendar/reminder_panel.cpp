// The day under the cursor, read back from the grid on the screen, and the
// panel with its reminders at the top right.

#include "calendar/calendar_program.h"
#include "common/numbers.h"

namespace quil {
namespace {

constexpr int kPanelColumn = 55;
constexpr int kPanelWidth = 26;  // columns 55 to 80

}  // namespace

void CalendarProgram::lookUpDayUnderCursor() {
  rememberedDay_ = dayShownAt(cursor_);
  showRemindersOf(rememberedDay_);
}

int CalendarProgram::dayShownAt(CellPosition cell) const {
  // A one-digit day is followed by a fill character, which ends the number;
  // a cell without a day reads as 0.
  const std::string shown{static_cast<char>(p_.screen.characterAt(cell.row, cell.column)),
                          static_cast<char>(p_.screen.characterAt(cell.row, cell.column + 1))};
  const int day = static_cast<int>(textToNumber(shown));
  return (day >= 1 && day <= ReminderTable::kLastDay) ? day : 0;
}

void CalendarProgram::showRemindersOf(int day) {
  nextFreeSlot_ = 1;
  if (!reminders_.hasReminders(shown_.month, day)) return;
  Screen& s = p_.screen;
  const auto showSlot = [&](int slot) {
    setColours(palette_.yellow);
    s.locate(slot + 1, kPanelColumn);
    // A text longer than the panel (only a file made by hand has one) is
    // cut, so that it cannot run into the grid.
    s.write(reminders_.text(shown_.month, day, slot).substr(0, kPanelWidth));
  };
  showSlot(1);
  setColours(colour::kBlinkingBrightWhite);
  s.writeAt(1, kPanelColumn, "   Today's Reminders   ");
  p_.speaker.tone(659, 1);
  p_.speaker.tone(440, 2);
  const int filled = reminders_.filledSlots(shown_.month, day);
  for (int slot = 2; slot <= filled; ++slot) showSlot(slot);
  nextFreeSlot_ = filled + 1;
  panelShown_ = true;
}

void CalendarProgram::blankPanel() {
  for (int row = 1; row <= 6; ++row) {
    p_.screen.writeAt(row, kPanelColumn, std::string(kPanelWidth, ' '));
  }
  panelShown_ = false;
}

}  // namespace quil
