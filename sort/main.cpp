/*
 * Runs the sort as a program of its own, named QUIL5.
 */
#include "common/real/run_program.h"
#include "sort/sort.h"

int main() { return quil::runProgram("QUIL5", quil::runSort); }
