// Esc: back to the main program, filing the reminders first when they
// were changed.

#include "calendar/calendar_program.h"
#include "office/reminder_file.h"

namespace quil {

void CalendarProgram::leave() {
  if (!changed_) chainToMainProgram();
  p_.screen.clear();
  p_.screen.writeAt(12, 25, "OK--But first I'm filing your Reminders");
  try {
    writeReminderFile(p_.files, reminders_);
  } catch (const Failure& failure) {
    keepRemindersAfter(failure);
    return;
  }
  chainToMainProgram();
}

// A full or failing disk refused the reminders: the box says what failed,
// and then the calendar comes back with them, since leaving now would throw
// away what was just typed. Esc tries again; after a second refusal the
// user may leave without them.
void CalendarProgram::keepRemindersAfter(const Failure& failure) {
  showFailureBox(failure);
  ++refusedFilings_;
  const CellPosition cursor = cursor_;
  drawWholeCalendar();
  cursor_ = cursor;
  Screen& s = p_.screen;
  setColours(palette_.yellow);
  if (refusedFilings_ > 1) {
    const std::string question = "Leave without filing? (Y/N)";
    s.writeAt(25, 27, question);
    p_.keyboard.discardTypeAhead();
    if (p_.keyboard.waitKey().isLetter('Y')) chainToMainProgram();
    s.writeAt(25, 27, std::string(question.size(), ' '));
  }
  const char* disk = failure.code() == failure::kDiskFull ? "DISK FULL" : "DISK ERROR";
  s.writeAt(25, 16, std::string(disk) + " -- REMINDERS NOT FILED, ESC TRIES AGAIN");
}

// The calendar turns Caps Lock on for its reminders; a terminal shows no
// light for it, so left on it would silently turn the case of every name
// typed in the main program.
void CalendarProgram::chainToMainProgram() {
  p_.keyboard.setCapsLock(capsLockBefore_);
  p_.chain("QUIL11");
}

}  // namespace quil
