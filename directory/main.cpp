#include "directory.h"
#include "run_program.h"

int main() { return quil::runProgram("QUIL15", quil::runTelephoneDirectory); }
