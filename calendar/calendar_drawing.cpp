// The whole calendar: title, month and year, weekday letters and the grid
// of days with the legend under it.

#include "calendar/calendar_program.h"
#include "common/numbers.h"

namespace quil {

using namespace grid;

namespace {

int columnOfFirst(const ShownMonth& month) { return 20 + 4 * month.weekdayOfFirst(); }

}  // namespace

void CalendarProgram::drawWholeCalendar() {
  Screen& s = p_.screen;
  s.showCursor(false);
  cursor_ = {kFirstWeekRow, columnOfFirst(shown_)};
  s.clear();
  setColours(palette_.yellow);
  s.writeAt(1, 33, "CALENDAR");
  setColours(colour::kBrightWhite);
  s.writeAt(3, 22, shown_.name());
  s.writeAt(3, 47, screenNumber(shown_.year()));
  s.writeAt(5, 25, "S   M   T   W   T   F   S");
  setColours(palette_.lightBlue);
  s.writeAt(7, kFillColumn, gridFill_);
  drawGrid();
}

void CalendarProgram::drawGrid() {
  int row = kFirstWeekRow;
  int column = columnOfFirst(shown_);
  for (int day = 1; day <= shown_.length(); ++day) {
    if (column > kSaturdayColumn) {
      drawFillLine(row);
      column = kSundayColumn;
      row += 2;
    }
    // Only after a full week has moved the day to the next row is its
    // cell known; a remembered Sunday must not leave the cursor past the
    // Saturday of the week before.
    if (rememberedDay_ == day && shown_.month == todaysMonth_) cursor_ = {row, column};
    drawDay(day, {row, column});
    column += 4;
  }
  drawFillLine(row);
  drawLegend();
}

void CalendarProgram::drawDay(int day, CellPosition cell) {
  Screen& s = p_.screen;
  const bool hasReminders = reminders_.hasReminders(shown_.month, day);
  if (hasReminders)
    setColours(colour::kBlack, palette_.lightRed);
  else
    setColours(palette_.lightBlue);
  s.writeAt(cell.row, cell.column - 2, gridFill_.substr(0, 2));
  if (!hasReminders) {
    const bool weekend = cell.column == kSundayColumn || cell.column == kSaturdayColumn;
    setColours(weekend ? colour::kBrightWhite : colour::kWhite);
  }
  const std::string number = std::to_string(day);
  s.write(number);
  setColours(palette_.lightBlue);
  s.write(gridFill_.substr(0, 4 - number.size()));
}

void CalendarProgram::drawFillLine(int row) {
  setColours(palette_.lightBlue);
  p_.screen.writeAt(row + 1, kFillColumn, gridFill_);
}

void CalendarProgram::drawLegend() {
  Screen& s = p_.screen;
  setColours(palette_.yellow);
  s.writeAt(22, 15, "  +Forward   -Back   <*> to erase Reminders ");
  s.writeAt(23, 15, " Place cursor on date and type Reminder <ENTER>");
  s.writeAt(24, 28, "<ESC>ape to Main Menu  ");
}

}  // namespace quil
