#include "main_program.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL11", quil::runMainProgram); }
