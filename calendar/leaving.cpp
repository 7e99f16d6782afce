// Esc: back to the main program, filing the reminders first when they
// were changed.

#include "calendar/calendar_program.h"
#include "calendar/reminder_file.h"

namespace quil {

void CalendarProgram::leave() {
  if (!changed_) chainToMainProgram();
  p_.screen.clear();
  p_.screen.writeAt(12, 25, "OK--But first I'm filing your Reminders");
  writeReminderFile(p_.files, reminders_);
  chainToMainProgram();
}

// The calendar turns Caps Lock on for its reminders; a terminal shows no
// light for it, so left on it would silently turn the case of every name
// typed in the main program.
void CalendarProgram::chainToMainProgram() {
  p_.keyboard.setCapsLock(capsLockBefore_);
  p_.chain("QUIL11");
}

}  // namespace quil
