#include "select.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL4", quil::runSelection); }
