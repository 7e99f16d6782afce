#include "calculator.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL10", quil::runCalculator); }
