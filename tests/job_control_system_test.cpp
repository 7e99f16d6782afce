// The programs as a job of a shell with job control, in a real terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

// kill -TSTP of the program's own process, not of its job: the whole job
// stops, the shell says so and gives its prompt back, and fg goes on. The
// shell is an interactive one, as a user's is: a script's shell would
// continue a stopped job at once.
TEST(JobControlInATerminal, AProgramStoppedAloneStopsItsJobAndTheShellComesBack) {
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  if (runCommand("command -v bash").empty()) GTEST_SKIP() << "bash is not installed";
  ScratchFolder folder{"system"};
  const fs::path shell = folder.path() / "shell.sh";
  folder.put("shell.sh", "#!/bin/sh\nPS1='job-shell$ ' exec bash --norc --noprofile -i\n");
  ::chmod(shell.c_str(), 0755);
  TmuxSession session(shell, folder.path());
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "job-shell$");
  session.type(shellQuoted((kPrograms / "QUIL11").string()));
  session.press("Enter");
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  const pid_t program = session.programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(::kill(program, SIGTSTP), 0);
  ASSERT_SHOWS(session, "Stopped");
  session.type("fg");
  session.press("Enter");
  // The program takes the terminal back and shows its screen again.
  ASSERT_SHOWS(session, "Which Data File would you like to use today", "Enter DOS to Exit to System");
  session.type("DOS");
  session.press("Enter");
  ASSERT_SHOWS(session, "job-shell$");
  session.type("exit");
  session.press("Enter");
  ASSERT_SHOWS(session, "PROGRAM ENDED 0");
}

}  // namespace
}  // namespace quil::system_test
