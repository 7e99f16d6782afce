// Esc: back to the main program, filing the reminders first when they
// were changed.

#include "calendar/calendar_program.h"
#include "calendar/reminder_file.h"

namespace quil {

void CalendarProgram::leave() {
  p_.location = kLeavingCalendar;
  if (!changed_) p_.chain("QUIL11");
  p_.screen.clear();
  p_.screen.writeAt(12, 25, "OK--But first I'm filing your Reminders");
  p_.location = kFilingReminders;
  writeReminderFile(p_.files, reminders_);
  p_.location = kLeavingCalendar;
  p_.chain("QUIL11");
}

}  // namespace quil
