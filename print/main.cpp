#include <csignal>
#include <string>
#include <vector>

#include "print/print_command.h"

int main(int argc, char** argv) {
  // A reader that goes away (lp refusing the job) is reported as a write
  // error instead of killing the program silently.
  std::signal(SIGPIPE, SIG_IGN);
  return quil::print::runPrintCommand(std::vector<std::string>(argv + 1, argv + argc));
}
