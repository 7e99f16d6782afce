#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "print/print_command.h"

int main(int argc, char** argv) {
  // Answered as the launcher answers it, before anything else is looked at.
  if (argc > 1 && (std::string(argv[1]) == "--version" || std::string(argv[1]) == "-V")) {
    std::puts("quil-print " QUIL_VERSION);
    return 0;
  }
  // A reader that goes away (lp refusing the job) is reported as a write
  // error instead of killing the program silently.
  std::signal(SIGPIPE, SIG_IGN);
  return quil::print::runPrintCommand(std::vector<std::string>(argv + 1, argv + argc));
}
