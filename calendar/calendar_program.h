#pragma once
// The calendar: one month as a grid of days, a cursor on a day, and the
// reminders of the day under the cursor in a panel at the top right. The
// day under the cursor is read back from the screen, as the grid shows it.

#include <string>

#include "calendar/month.h"
#include "common/failure.h"
#include "common/keys.h"
#include "common/palette.h"
#include "common/platform.h"
#include "office/reminder_table.h"

namespace quil {

// The grid: one week a row at rows 8, 10, ... 18 with its fill line under
// it, Sunday to Saturday at columns 24, 28, ... 48.
namespace grid {
constexpr int kFirstWeekRow = 8;
constexpr int kLastWeekRow = 18;
constexpr int kSundayColumn = 24;
constexpr int kSaturdayColumn = 48;
constexpr int kFillColumn = 22;
}  // namespace grid

struct CellPosition {
  int row = grid::kFirstWeekRow;
  int column = grid::kSundayColumn;
  bool operator==(const CellPosition&) const = default;
};

class CalendarProgram {
 public:
  explicit CalendarProgram(Platform& platform);
  void run();

 private:
  // Start-up (calendar_program.cpp).
  void startUp();
  void takeTodaysDate();
  [[noreturn]] void reportFailure(const Failure& failure);
  // The boxed report, a key, and every file closed.
  void showFailureBox(const Failure& failure);

  // The whole calendar and its grid (calendar_drawing.cpp).
  void drawWholeCalendar();
  void drawGrid();
  void drawDay(int day, CellPosition cell);
  void drawFillLine(int row);
  void drawLegend();

  // The day under the cursor and its reminder panel (reminder_panel.cpp).
  void lookUpDayUnderCursor();
  int dayShownAt(CellPosition cell) const;
  void showRemindersOf(int day);
  void blankPanel();

  // The keys and the commands they give (key_loop.cpp).
  struct Binding {
    Key key;
    void (CalendarProgram::*command)();
  };
  static const Binding kBindings[];
  [[noreturn]] void keyLoop();
  Key waitForKey();
  void obey(const Key& key);
  // Rows by two (a week), columns by four (a day).
  void moveCursor(int rows, int columns);
  void moveDown() { moveCursor(2, 0); }
  void moveUp() { moveCursor(-2, 0); }
  void moveRight() { moveCursor(0, 4); }
  void moveLeft() { moveCursor(0, -4); }
  void showNextMonth();
  void showPreviousMonth();
  void eraseDayUnderCursor();

  // Typing a reminder (reminder_entry.cpp).
  void typeReminder(char first);
  std::string readRestOfReminder();

  // Esc (leaving.cpp). Returns only when the reminders could not be filed
  // and the user stays with them.
  void leave();
  void keepRemindersAfter(const Failure& failure);
  [[noreturn]] void chainToMainProgram();

  void setColours(int foreground, int background = colour::kBlack);
  void calendarBeep();

  Platform& p_;
  const Palette palette_;
  const std::string gridFill_;
  ReminderTable reminders_;
  ShownMonth shown_;
  int todaysMonth_ = 0;
  CellPosition cursor_;
  int rememberedDay_ = 0;
  int nextFreeSlot_ = 1;
  bool changed_ = false;
  bool panelShown_ = false;
  // Filings of the reminders the disk refused in this run.
  int refusedFilings_ = 0;
  // Caps Lock as the calendar found it, put back when it leaves.
  bool capsLockBefore_ = false;
};

}  // namespace quil
