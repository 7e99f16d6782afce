/*
 * Runs the calculator as program QUIL10 through the shared program runner.
 */
#include "calculator/calculator.h"
#include "common/real/run_program.h"

int main() { return quil::runProgram("QUIL10", quil::runCalculator); }
