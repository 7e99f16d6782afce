// Start-up and the error handler of the calendar.

#include "calendar/calendar_program.h"

#include "common/bug_report_box.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/text.h"
#include "office/reminder_file.h"

namespace quil {

CalendarProgram::CalendarProgram(Platform& platform)
    : p_(platform), palette_(platform.palette()), gridFill_(cp(repeat("░", 30))) {}

void CalendarProgram::run() {
  p_.screen.setColours(palette_.lightBlue, colour::kBlack, colour::kDarkGrey);
  try {
    startUp();
    drawWholeCalendar();
    keyLoop();
  } catch (const Failure& failure) {
    reportFailure(failure);
  }
}

void CalendarProgram::startUp() {
  // Started on its own, not through the main program, the block holds no
  // records and no decoration texts: go to the main program at once.
  if (p_.block.startedWithoutMainProgram()) p_.chain("QUIL11");
  p_.block.fieldBackground = cp(repeat("▒", 24));
  p_.screen.clear();
  capsLockBefore_ = p_.keyboard.capsLock();
  p_.keyboard.setCapsLock(true);
  reminders_ = readReminderFile(p_.files);
  takeTodaysDate();
}

void CalendarProgram::takeTodaysDate() {
  const LocalTime now = p_.clock.now();
  p_.block.date = dateText(now);
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(now)};
  todaysMonth_ = static_cast<int>(static_cast<unsigned>(today.month()));
  rememberedDay_ = static_cast<int>(static_cast<unsigned>(today.day()));
  // The whole year: its last two digits alone would put every date after
  // 1999 back into the 1900s.
  shown_ = ShownMonth{todaysMonth_, static_cast<int>(today.year()) - 1900};
}

void CalendarProgram::showFailureBox(const Failure& failure) {
  drawBugReportBox(p_, "::::::IN THE CALENDAR MODULE                :::::::", failure);
  p_.keyboard.wait();
  p_.files.closeAllQuietly();
}

void CalendarProgram::reportFailure(const Failure& failure) {
  showFailureBox(failure);
  chainToMainProgram();
}

void CalendarProgram::setColours(int foreground, int background) {
  p_.screen.setColours(foreground, background);
}

void CalendarProgram::calendarBeep() { p_.speaker.tone(3760, 1); }

}  // namespace quil
