// Work that must survive a slip of the hand or a closed terminal, tried in a
// real terminal: the prompts that can be left, the questions before a file
// is replaced, the records offered back after a hang-up.

#include <gtest/gtest.h>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

class RecordsKeptInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  }
  // Files the records under their own name and ends the program.
  void fileAndEnd(TmuxSession& session) {
    session.press("E");
    ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
    session.press("n");
    ASSERT_SHOWS(session, "PROGRAM ENDED 0");
  }
  std::vector<std::string> addressFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().extension() == ".DAT") names.push_back(entry.path().filename());
    return names;
  }
  ScratchFolder folder{"system"};
};

TEST_F(RecordsKeptInATerminal, TheTransferPromptIsLeftWithEscOrAnEmptyName) {
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  session.press("4");
  ASSERT_SHOWS(session, "Search Menu");
  session.press("1");
  ASSERT_SHOWS(session, "Enter  Number:");
  session.type("1");
  session.press("Enter");
  ASSERT_SHOWS(session, "Abernathy", "<T>ransfer this Record");
  session.press("t");
  ASSERT_SHOWS(session, "Which file do you want to transfer it into?");
  session.type("OTHER");
  session.press("Escape");
  ASSERT_SHOWS(session, "Abernathy", "<T>ransfer this Record");
  EXPECT_EQ(session.screen().find("Which file do you want"), std::string::npos);
  session.press("t");
  ASSERT_SHOWS(session, "Which file do you want to transfer it into?");
  session.press("Enter");
  ASSERT_SHOWS(session, "  BAD FILE NAME. PLEASE TRY AGAIN ", "PRESS ANY KEY TO CONTINUE");
  session.press("x");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT", "12% FULL");
  fileAndEnd(session);
  EXPECT_EQ(addressFiles(), std::vector<std::string>{"CLIENTS.DAT"});
  EXPECT_TRUE(folder.get("CLIENTS.DAT").starts_with("1\r\nMs.\r\nAlice M.\r\nAbernathy\r\n"))
      << "the record is still the file's first";
}

// The terminal closed after a chain to the calendar and back: nothing was
// typed or changed, so nothing is offered at the next start; after one
// record typed, it is.
TEST_F(RecordsKeptInATerminal, OnlyChangedRecordsAreOfferedAfterTheTerminalClosed) {
  {
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    ASSERT_TRUE(session.started());
    openDemoFile(session);
    session.press("7");
    ASSERT_SHOWS(session, "CALENDAR", "<ESC>ape to Main Menu");
    session.press("Escape");
    ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT", "12% FULL");
  }  // the terminal goes: the program gets its hang-up
  {
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    EXPECT_EQ(session.screen().find("Recover them?"), std::string::npos);
    openDemoFile(session);
    typeRecord(session, "Grace", "Hopper");
  }
  TmuxSession again(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(again.started());
  ASSERT_SHOWS(again, "Records typed but not filed were kept from the last run", "(23 records, CLIENTS.DAT, ",
               "Recover them? (Y/N)");
  again.press("n");
  ASSERT_SHOWS(again, "Which Data File would you like to use today");
}

TEST_F(RecordsKeptInATerminal, FilingUnderTheNameOfAnotherFileAsksFirst) {
  const std::string big = numberedAddressFile(300);
  folder.put("BIG.DAT", big);
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  session.press("n");
  ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
  session.press("y");
  ASSERT_SHOWS(session, "What is the NEW File name?");
  session.type("BIG");
  session.press("Enter");
  ASSERT_SHOWS(session, "BIG.DAT holds 300 records. Replace it? (Y/N)");
  session.press("n");
  ASSERT_TRUE(session.waitFor({"What is the NEW File name?"}));
  ASSERT_EQ(session.screen().find("Replace it?"), std::string::npos) << session.screen();
  session.type("COPY");
  session.press("Enter");
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  EXPECT_TRUE(folder.get("BIG.DAT") == big) << "the other file is as it was";
  EXPECT_TRUE(folder.get("COPY.DAT").starts_with("1\r\nMs.\r\nAlice M.\r\nAbernathy\r\n"));
  session.type("DOS");
  session.press("Enter");
  ASSERT_SHOWS(session, "PROGRAM ENDED 0");
}

}  // namespace
}  // namespace quil::system_test
