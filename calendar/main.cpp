/*
 * Runs the calendar as QUIL8; the runner's result becomes the exit status.
 */
#include "calendar/calendar.h"
#include "common/real/run_program.h"

int main() { return quil::runProgram("QUIL8", quil::runCalendar); }
