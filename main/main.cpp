/*
 * Runs the main program through runProgram, under the name QUIL11.
 */
#include "common/real/run_program.h"
#include "main/main_program.h"

int main() { return quil::runProgram("QUIL11", quil::runMainProgram); }
