#include "writer.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL9", quil::runWordProcessor); }
