#include "calendar.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL8", quil::runCalendar); }
