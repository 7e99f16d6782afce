/*
 * Passes the telephone directory's entry to the runner as program QUIL15.
 */
#include "common/real/run_program.h"
#include "directory/directory.h"

int main() { return quil::runProgram("QUIL15", quil::runTelephoneDirectory); }
