// Every command a user types answers --version (and -V) in one form: its
// name and the project's version on standard output, without doing anything
// else.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

struct VersionCase {
  std::string command;
  std::string name;
};

TEST(CommandLineTools, AnswerTheirVersionAsTheLauncherDoes) {
  const std::vector<VersionCase> cases = {
      {QUIL_LAUNCHER, "quil"},
#ifdef QUIL_PRINT_TOOL
      {QUIL_PRINT_TOOL, "quil-print"},
#endif
#ifdef QUIL_DATA_TOOL
      {QUIL_DATA_TOOL, "quil-data"},
#endif
  };
  ScratchFolder scratch{"version"};
  for (const VersionCase& each : cases) {
    for (const char* option : {"--version", "-V"}) {
      SCOPED_TRACE(each.name + " " + option);
      int status = -1;
      // Run in an empty folder with nothing on standard input, so that an
      // option not understood cannot pass for an answer by working on files.
      const std::string output =
          runCommand("cd " + shellQuoted(scratch.path().string()) + " && " + shellQuoted(each.command) + " " +
                         option + " 2>/dev/null </dev/null",
                     &status);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
      EXPECT_EQ(output, each.name + " " QUIL_VERSION "\n");
    }
  }
}

}  // namespace
}  // namespace quil::system_test
