// The telephone directory in a real terminal, printing to a file and to a
// piped command.

#include <gtest/gtest.h>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

class DirectoryInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  }
  ScratchFolder folder{"system"};
};

// Started on its own the record table is empty: the heading alone, then the
// main program, which asks for a file since it has no records.
TEST_F(DirectoryInATerminal, StartedOnItsOwnPrintsTheHeadingAndGoesToTheMainProgram) {
  TmuxSession session(kPrograms / "QUIL15", folder.path(), "QUIL_PRINTER=directory.prn");
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "OK--Prepare printer and press any key when ready.");
  session.press("Enter");
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  const std::string printed = folder.get("directory.prn");
  EXPECT_EQ(printed.substr(0, 24), "\x0E  TELEPHONE DIRECTORY\r\n");
  EXPECT_EQ(printed.size(), 24U + 30U + 4U) << printed;
}

TEST_F(DirectoryInATerminal, AFailingPrinterShowsTheCheckAndThePromptAgain) {
  TmuxSession session(kPrograms / "QUIL15", folder.path(), "QUIL_PRINTER=/nonexistent/directory.prn");
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "OK--Prepare printer");
  session.press("Enter");
  ASSERT_SHOWS(session, "CHECK PRINTER!", "HIT ANY KEY TO CONTINUE");
  session.press("Enter");
  ASSERT_SHOWS(session, "OK--Prepare printer");
}

TEST_F(DirectoryInATerminal, APipedPrinterGetsTheDirectoryAsOneJob) {
  TmuxSession session(kPrograms / "QUIL15", folder.path(),
                      "QUIL_PRINTER='|cat >> piped.prn; echo JOB-END >> piped.prn'");
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "OK--Prepare printer");
  session.press("Enter");
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  const std::string printed = folder.get("piped.prn");
  EXPECT_EQ(printed.find("JOB-END"), printed.rfind("JOB-END")) << printed;
  EXPECT_EQ(printed.find("JOB-END"), 24U + 30U + 4U) << "after the whole heading";
}

}  // namespace
}  // namespace quil::system_test
