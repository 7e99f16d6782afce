/*
 * Runs the calendar by building a CalendarProgram for one call.
 */
#include "calendar/calendar.h"

#include "calendar/calendar_program.h"

namespace quil {

void runCalendar(Platform& platform) { CalendarProgram(platform).run(); }

}  // namespace quil
