// The keys of the calendar: the cursor keys over the grid, + and - for the
// months, * to erase a day, Esc to leave, the redraw keys, and every other
// character as the start of a reminder.

#include "calendar/calendar_program.h"
#include "common/keys.h"

namespace quil {
using namespace grid;

void CalendarProgram::keyLoop() {
  for (;;) {
    lookUpDayUnderCursor();
    const Key key = waitForKey();
    const auto first = static_cast<unsigned char>(key.character());
    if (first < ' ')
      controlKey(key);
    else
      characterKey(first);
  }
}

Key CalendarProgram::waitForKey() {
  p_.screen.locate(cursor_.row, cursor_.column);
  p_.screen.showCursor(true);
  p_.keyboard.discardTypeAhead();
  return p_.keyboard.waitKey();
}

void CalendarProgram::controlKey(const Key& key) {
  if (key.is(key::kEsc)) {
    leave();
    return;
  }
  CellPosition moved = cursor_;
  if (key.isExtended()) {
    switch (key.scan()) {
      case key::kDown:
        moved.row += 2;
        break;
      case key::kUp:
        moved.row -= 2;
        break;
      case key::kRight:
        moved.column += 4;
        break;
      case key::kLeft:
        moved.column -= 4;
        break;
      default:
        break;
    }
  }
  // Right past Saturday goes on at Sunday of the next week, Left past Sunday
  // at Saturday of the week before; past the first or the last week row
  // the cursor stays on its row, with the calendar beep.
  if (moved.column > kSaturdayColumn + 1) {
    moved.column = kSundayColumn;
    moved.row += 2;
  } else if (moved.column < kSundayColumn) {
    moved.column = kSaturdayColumn;
    moved.row -= 2;
  }
  if (moved.row > kLastWeekRow || moved.row < kFirstWeekRow) {
    calendarBeep();
    moved.row = cursor_.row;
  }
  cursor_ = moved;
  if (panelShown_) blankPanel();
}

void CalendarProgram::characterKey(unsigned char key) {
  switch (key) {
    case '+':
      shown_ = shown_.next();
      drawWholeCalendar();
      return;
    case '-':
      shown_ = shown_.previous();
      drawWholeCalendar();
      return;
    case '*':
      eraseDayUnderCursor();
      return;
    default:
      break;
  }
  // The blank and the punctuation before "/" draw the month again; "/" and
  // every character after it begins a reminder.
  if (key < '/')
    drawWholeCalendar();
  else
    typeReminder(static_cast<char>(key));
}

void CalendarProgram::eraseDayUnderCursor() {
  reminders_.erase(shown_.month, rememberedDay_);
  changed_ = true;
  nextFreeSlot_ = 1;
  blankPanel();
}

}  // namespace quil
