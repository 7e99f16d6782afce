// The keys of the calendar: the cursor keys over the grid, + and - for the
// months, * to erase a day and Esc to leave, each in one table; every other
// character draws the month again or begins a reminder.

#include "calendar/calendar_program.h"
#include "common/keys.h"

namespace quil {
using namespace grid;

namespace {

constexpr Key extended(key::Scan scan) { return Key::extended(scan); }

}  // namespace

using C = CalendarProgram;

const C::Binding C::kBindings[] = {
    {extended(key::kDown), &C::moveDown},       {extended(key::kUp), &C::moveUp},
    {extended(key::kRight), &C::moveRight},     {extended(key::kLeft), &C::moveLeft},
    {Key::typed('+'), &C::showNextMonth},       {Key::typed('-'), &C::showPreviousMonth},
    {Key::typed('*'), &C::eraseDayUnderCursor}, {Key::typed(key::kEsc), &C::leave},
};

void CalendarProgram::keyLoop() {
  for (;;) {
    lookUpDayUnderCursor();
    obey(waitForKey());
  }
}

Key CalendarProgram::waitForKey() {
  p_.screen.locate(cursor_.row, cursor_.column);
  p_.screen.showCursor(true);
  p_.keyboard.discardTypeAhead();
  return p_.keyboard.waitKey();
}

void CalendarProgram::obey(const Key& key) {
  for (const Binding& binding : kBindings)
    if (binding.key == key) return (this->*binding.command)();
  const auto first = static_cast<unsigned char>(key.character());
  // Any other cursor, function or control key leaves the cursor where it
  // is, and takes the panel away.
  if (first < ' ') return moveCursor(0, 0);
  // The blank and the punctuation before "/" draw the month again; "/" and
  // every character after it begins a reminder.
  if (first < '/')
    drawWholeCalendar();
  else
    typeReminder(static_cast<char>(first));
}

// Right past Saturday goes on at Sunday of the next week, Left past Sunday
// at Saturday of the week before; past the first or the last week row the
// cursor stays on its row, with the calendar beep.
void CalendarProgram::moveCursor(int rows, int columns) {
  CellPosition moved{cursor_.row + rows, cursor_.column + columns};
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

void CalendarProgram::showNextMonth() {
  shown_ = shown_.next();
  drawWholeCalendar();
}

void CalendarProgram::showPreviousMonth() {
  shown_ = shown_.previous();
  drawWholeCalendar();
}

void CalendarProgram::eraseDayUnderCursor() {
  reminders_.erase(shown_.month, rememberedDay_);
  changed_ = true;
  nextFreeSlot_ = 1;
  blankPanel();
}

}  // namespace quil
