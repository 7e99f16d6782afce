// Esc: back to the main program, filing the reminders first when they
// were changed.

#include "calendar/calendar_program.h"
#include "calendar/reminder_file.h"

namespace quil {

void CalendarProgram::leave() {
  if (!changed_) p_.chain("QUIL11");
  p_.screen.clear();
  p_.screen.writeAt(12, 25, "OK--But first I'm filing your Reminders");
  writeReminderFile(p_.files, reminders_);
  p_.chain("QUIL11");
}

}  // namespace quil
