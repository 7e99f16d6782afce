#include "sort.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL5", quil::runSort); }
