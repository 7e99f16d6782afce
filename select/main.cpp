/*
 * Runs the selection under the program name QUIL4.
 */
#include "common/real/run_program.h"
#include "select/select.h"

int main() { return quil::runProgram("QUIL4", quil::runSelection); }
