/*
 * Runs the word processor as program QUIL9 and returns its result.
 */
#include "common/real/run_program.h"
#include "writer/writer.h"

int main() { return quil::runProgram("QUIL9", quil::runWordProcessor); }
