// The lock states the tools switch on, seen from the programs that follow
// them in a real terminal: the terminal shows no Caps Lock light.

#include <gtest/gtest.h>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

TEST(ToolLocksInATerminal, TypingAfterACalendarOrCalculatorKeepsItsCase) {
  if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  struct Tool {
    const char* menuKey;
    const char* shows;
  };
  for (const Tool tool : {Tool{"7", "CALENDAR"}, Tool{"8", "CALCULATOR"}}) {
    SCOPED_TRACE(tool.shows);
    ScratchFolder folder{"system"};
    fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    session.type("CLIENTS");
    session.press("Enter");
    ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
    session.press(tool.menuKey);
    ASSERT_SHOWS(session, tool.shows);
    // Inside the tool its lock is on: a lower-case letter comes out capital.
    session.type("q");
    ASSERT_SHOWS(session, "Q");
    // A reminder for the calendar; the calculator beeps and erases the line.
    session.press("Enter");
    session.press("Escape");
    ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
    session.press("3");
    ASSERT_SHOWS(session, "1  Select Addresses");
    session.press("1");
    ASSERT_SHOWS(session, "MAILING LIST SELECTION", "RECORD    TYPE(S):");
    session.type("Bc");
    ASSERT_SHOWS(session, "TYPE(S):   Bc▒▒▒▒");
  }
}

}  // namespace
}  // namespace quil::system_test
