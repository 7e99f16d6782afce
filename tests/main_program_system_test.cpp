// The main program and its chains in a real terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

// GoogleTest builds a new fixture for each test, so each one gets its own scratch folder, which
// serves as the working folder of the programs it starts. Skipping in SetUp keeps the test body
// from running without tmux.
class MainProgramInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  }
  ScratchFolder folder{"system"};
};

TEST_F(MainProgramInATerminal, TheMenuArrivesAsUtf8WithItsClockRunning) {
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "CLIENTS .DAT", "Enter DOS to Exit to System", "░░.DAT");
  openDemoFile(session);
  auto rows = session.rows();
  // Rows count from zero, so this is the seventh line of the screen. The box corner takes three
  // bytes in UTF-8, hence 23 blanks plus 3 bytes.
  EXPECT_EQ(rows[6].substr(0, 23 + 3), std::string(23, ' ') + "╔");
  EXPECT_NE(rows[10].find("║     1  Enter Addresses            ║"), std::string::npos) << rows[10];
  EXPECT_NE(rows[18].find("╟───"), std::string::npos);
  EXPECT_NE(rows[5].find("▒▒▒▒"), std::string::npos);
  // Cuts eight characters starting two before the first colon, the shape of hh:mm:ss. The row must
  // already show the clock: without a colon the position would be out of range and substr would
  // throw.
  const std::string clock = rows[7].substr(rows[7].find(':') - 2, 8);
  ASSERT_SHOWS(session, "║ ");
  // The clock moves on within a few seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string later = clock;
  // Polls every tenth of a second and stops at the first change. If the clock stands still, the
  // loop ends at the deadline with both texts equal and the check below fails.
  while (later == clock && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto now = session.rows()[7];
    later = now.substr(now.find(':') - 2, 8);
  }
  EXPECT_NE(later, clock);
  // Colours: the status line black on magenta, the notice black on red.
  const std::string coloured = session.screenWithColours();
  EXPECT_NE(coloured.find("\x1b[30m\x1b[45m  FILE IN USE"), std::string::npos) << coloured;
}

TEST_F(MainProgramInATerminal, AChainToAToolAndBackKeepsTheRecords) {
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  session.press("2");
  ASSERT_SHOWS(session, "Display Menu");
  session.press("1");
  ASSERT_SHOWS(session, "Abernathy", "<ENTER> to retrieve Record at Cursor");
  session.press("Escape");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
  // To the word processor and out again with QUIT: the records are still in
  // memory, so there is no file prompt.
  session.press("6");
  ASSERT_SHOWS(session, "TOP  BOT -LINE +LINE");
  session.press("Escape");
  ASSERT_SHOWS(session, "ARE YOU SURE ? (Y OR N)");
  session.press("y");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT", "12% FULL");
  EXPECT_EQ(session.screen().find("Which Data File"), std::string::npos);
}

TEST_F(MainProgramInATerminal, AMissingProgramIsReportedInTheBox) {
  // The main program is started from the scratch folder with just these two programs beside it, so
  // choice 8, which opens the calculator in the other tests, finds nothing to chain to.
  for (const char* program : {"QUIL11", "QUIL8"}) fs::copy_file(kPrograms / program, folder.path() / program);
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession session(folder.path() / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  session.press("8");
  ASSERT_SHOWS(session, "  BAD FILE NAME. PLEASE TRY AGAIN ", "PRESS ANY KEY TO CONTINUE");
  session.press("x");
  // Any key returns to the menu with the file still in use: the failed chain has not cost the
  // records.
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
}

TEST_F(MainProgramInATerminal, ToolsStartedAloneLandOnTheFilePrompt) {
  // A session lives for one pass of the loop, so each tool's terminal is gone before the next tool
  // starts in the same folder.
  for (const char* tool : {"QUIL9", "QUIL10", "QUIL8"}) {
    TmuxSession session(kPrograms / tool, folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today", "Enter DOS to Exit to System");
    session.type("DOS");
    session.press("Enter");
    ASSERT_SHOWS(session, "PROGRAM ENDED 0");
  }
}

TEST_F(MainProgramInATerminal, ExitFilesTheRecordsAndRestoresTheTerminal) {
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  session.type("NEWLIST");
  session.press("Enter");
  ASSERT_SHOWS(session, "Is NEWLIST.DAT a new datafile (Y/N)?");
  session.press("y");
  ASSERT_SHOWS(session, "FILE IN USE: NEWLIST.DAT");
  typeRecord(session, "Ada", "Lovelace");
  session.press("c");
  ASSERT_SHOWS(session, "FILE IN USE: NEWLIST.DAT");
  session.press("E");
  ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
  session.press("n");
  ASSERT_SHOWS(session, "PROGRAM ENDED 0");
  // The program's screen must vanish when it ends; leftover menu text would mean that the terminal
  // had stayed on the alternate screen.
  EXPECT_EQ(session.screen().find("FILE IN USE"), std::string::npos) << "the alternate screen is left";
  const std::string written = folder.get("NEWLIST.DAT");
  // The 18 bytes are the number, an empty salutation, the first name and the last name, each but
  // the last with its line end: 3 + 2 + 5 + 8.
  EXPECT_EQ(written.substr(0, 18), "1\r\n\r\nAda\r\nLovelace");
  EXPECT_EQ(written.back(), '\x1A');
}

// Closing the terminal window with records typed but not filed: the next
// start offers them back, and filing them puts them in their file.
TEST_F(MainProgramInATerminal, RecordsTypedBeforeTheTerminalClosedAreRecoveredAtTheNextStart) {
  {
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    session.type("HANGUP");
    session.press("Enter");
    ASSERT_SHOWS(session, "Is HANGUP.DAT a new datafile (Y/N)?");
    session.press("y");
    ASSERT_SHOWS(session, "FILE IN USE: HANGUP.DAT");
    typeRecord(session, "Grace", "Hopper");
  }  // the terminal goes: the program gets its hang-up
  // Answering Y to the new datafile question has already created the file, so it exists with
  // nothing but its end mark. The typed record must not be in it yet.
  EXPECT_EQ(folder.get("HANGUP.DAT"), "\x1A") << "nothing filed";
  TmuxSession again(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(again.started());
  ASSERT_SHOWS(again, "Records typed but not filed were kept from the last run", "(1 record, HANGUP.DAT, ",
               "Recover them? (Y/N)");
  again.press("y");
  ASSERT_SHOWS(again, "FILE IN USE: HANGUP.DAT");
  again.press("E");
  ASSERT_SHOWS(again, "Would you like to CHANGE the File Name? [N]");
  again.press("n");
  ASSERT_SHOWS(again, "PROGRAM ENDED 0");
  EXPECT_EQ(folder.get("HANGUP.DAT").substr(0, 18), "1\r\n\r\nGrace\r\nHopper");
  // Once the recovered records are filed, the recovery copy must go, or a later start would offer
  // them again.
  EXPECT_FALSE(fs::exists(folder.path() / ".quil-recovery"));
}

// A tool killed where it cannot put the terminal back (SIGKILL): the process
// the user started does, so the shell gets a terminal that echoes again.
TEST_F(MainProgramInATerminal, AToolKilledOutrightLeavesTheTerminalUsable) {
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  session.press("8");
  ASSERT_SHOWS(session, "CALCULATOR");
  // The calculator is the last of the processes below the shell.
  const pid_t calculator = session.programPid();
  ASSERT_GT(calculator, 0);
  ASSERT_EQ(::kill(calculator, SIGKILL), 0);
  // A shell reports a process ended by a signal as 128 plus the signal number, and SIGKILL is 9.
  // The process started first thus passes on how the calculator ended.
  ASSERT_SHOWS(session, "PROGRAM ENDED 137");
  session.type("typed after");
  ASSERT_SHOWS(session, "typed after") << "the terminal echoes: it is back in its own settings";
  EXPECT_EQ(session.screen().find("FILE IN USE"), std::string::npos) << "the main screen is back";
}

// Killed at any moment while filing, the main program leaves the address
// file either as it was or as filed, never part-written; the next start
// clears away the temporary file a kill may have left.
TEST_F(MainProgramInATerminal, KilledWhileFilingTheFileIsOldOrNewAndWhole) {
  std::string old;
  // Builds 300 records of 15 lines: four written singly and eleven of 40 characters. The numbers
  // run 3, 6, 9 and so on, so filing, which renumbers from 1, changes the contents; with numbers
  // already in sequence, an old file could not be told from a filed one.
  for (int i = 1; i <= 300; ++i) {
    const std::string n = std::to_string(i);
    old += std::to_string(i * 3) + "\r\n\r\nFirst" + n + "\r\nLast" + n + "\r\n";
    for (int line = 5; line <= 15; ++line) old += std::string(40, 'x') + "\r\n";
  }
  old += '\x1A';
  std::string filed;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every round starts again from the old contents, since an earlier round may have filed the
    // new ones.
    folder.put("BIG.DAT", old);
    TmuxSession session(kPrograms / "QUIL11", folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    session.type("BIG");
    session.press("Enter");
    ASSERT_SHOWS(session, "FILE IN USE: BIG.DAT");
    // Taken while the program is certainly waiting at its menu; after the last answer it may end
    // before its process number can be read.
    const pid_t program = session.programPid();
    session.press("E");
    ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
    session.press("n");
    // The delay grows from 0 to 44 milliseconds over the twelve rounds, moving the kill through
    // the time that filing takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(round * 4));
    ::kill(program, SIGKILL);
    // No exit status is expected here, because the program may have finished normally before the
    // kill reached it.
    ASSERT_SHOWS(session, "PROGRAM ENDED");
    const std::string now = folder.get("BIG.DAT");
    if (now != old) {
      // The first contents that differ from the old file become the reference, and later rounds
      // that got as far as filing must match them byte for byte.
      if (filed.empty()) filed = now;
      EXPECT_EQ(now, filed) << "filed whole";
    }
  }
  // If every kill came before the new file was in place, there is nothing to check. The old file
  // begins with 3, so a leading 1 proves the renumbering.
  if (!filed.empty()) {
    EXPECT_EQ(filed.substr(0, 3), "1\r\n") << "renumbered";
  }
  TmuxSession next(kPrograms / "QUIL11", folder.path());
  // Waiting for the prompt matters: the folder may be searched for temporary files only after the
  // start has had its chance to remove them.
  ASSERT_SHOWS(next, "Which Data File would you like to use today");
  for (const auto& entry : fs::directory_iterator(folder.path()))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

TEST_F(MainProgramInATerminal, ARefusedFileLeavesNothingOfItsRecordsBehind) {
  // One record more than the 300 allowed, so the file is refused, yet its records may have been
  // read into the table by then.
  folder.put("BIG.DAT", numberedAddressFile(301));
  folder.put("SMALL.DAT", numberedAddressFile(100));
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  session.type("BIG");
  session.press("Enter");
  ASSERT_SHOWS(session, "That file holds more than 300 records. Please choose another.");
  session.type("SMALL");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE IN USE: SMALL.DAT", "50% FULL");
  session.press("2");
  ASSERT_SHOWS(session, "Display Menu");
  session.press("1");
  ASSERT_SHOWS(session, "First1 Last1");
  // Page six holds positions 101 to 120, past the file that was loaded: its
  // first row is empty, so Enter there finds no number at all.
  for (int page = 0; page < 5; ++page) session.press("+");
  session.press("Enter");
  // Had record 101 of the refused file stayed in the table, its row would carry a number and Enter
  // would retrieve it instead of complaining.
  ASSERT_SHOWS(session, "ENTER NUMBERS ONLY, PLEASE");
}

// The lines of an address file, without the end mark.
std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last line end is never stored, which is how the end mark drops out. Empty
  // fields do count: "1\r\n\r\n" followed by the mark gives two lines, "1" and an empty one.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

TEST_F(MainProgramInATerminal, ANewRecordTakesNothingFromADeletedOne) {
  std::string three;
  // All 15 fields of each record are filled, so whatever field a later record might inherit would
  // show as text.
  for (const char* n : {"1", "2", "3"}) {
    three +=
        std::string(n) + "\r\nDr.\r\nFirst" + n + "\r\nLast" + n + "\r\nCompany" + n + "\r\n1 Main St\r\n";
    for (int line = 7; line <= 15; ++line) three += "Field" + std::to_string(line) + "\r\n";
  }
  folder.put("THREE.DAT", three + '\x1A');
  folder.put("ONE.DAT", numberedAddressFile(1));
  TmuxSession session(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  session.type("THREE");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE IN USE: THREE.DAT");
  session.press("4");
  ASSERT_SHOWS(session, "Search Menu");
  session.press("1");
  ASSERT_SHOWS(session, "Enter  Number:");
  // Deletes the second record because the record added to ONE.DAT later becomes the second one
  // too, and would pick up anything left in that place.
  session.type("2");
  session.press("Enter");
  ASSERT_SHOWS(session, "Last2", "<D>elete");
  session.press("d");
  ASSERT_SHOWS(session, "DONE!");
  session.press("Escape");
  ASSERT_SHOWS(session, "FILE IN USE: THREE.DAT");
  session.press("n");
  ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
  session.press("n");
  ASSERT_SHOWS(session, "Which Data File would you like to use today");
  session.type("ONE");
  session.press("Enter");
  ASSERT_SHOWS(session, "FILE IN USE: ONE.DAT");
  session.press("1");
  ASSERT_SHOWS(session, "MAILING LIST ADDITIONS");
  session.type("Zed");
  // The typed name goes into the first name field; the fourteen Enters then walk through the form
  // and leave the other fields empty.
  for (int i = 0; i < 14; ++i) session.press("Enter");
  ASSERT_SHOWS(session, "Is the above correct?");
  session.press("y");
  ASSERT_SHOWS(session, "(A)nother or (C)lose:");
  session.press("c");
  ASSERT_SHOWS(session, "FILE IN USE: ONE.DAT");
  session.press("E");
  ASSERT_SHOWS(session, "Would you like to CHANGE the File Name? [N]");
  session.press("n");
  ASSERT_SHOWS(session, "PROGRAM ENDED 0");
  const std::vector<std::string> lines = fileLines(folder.get("ONE.DAT"));
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[15], "2");
  EXPECT_EQ(lines[17], "Zed");
  // The second record occupies indexes 15 to 29, so index 16 is its field 2 and index 27 its field
  // 13, the expiration date.
  for (int line = 16; line < 30; ++line) {
    if (line == 17 || line == 15 + 12) continue;  // first name; the expiration date gets today's
    EXPECT_EQ(lines[static_cast<std::size_t>(line)], "") << "field " << line - 14;
  }
}

TEST_F(MainProgramInATerminal, NoColorShowsTheMenuInMonochrome) {
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession session(kPrograms / "QUIL11", folder.path(), "NO_COLOR=1");
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  const std::string coloured = session.screenWithColours();
  // The codes are searched without their escape character. They cover coloured text and
  // backgrounds; the codes for black and white are not looked for, as a monochrome screen may use
  // them.
  for (const char* colourCode : {"[31m", "[32m", "[33m", "[34m", "[35m", "[36m", "[41m", "[45m", "[96m"})
    EXPECT_EQ(coloured.find(colourCode), std::string::npos) << colourCode;
}

TEST_F(MainProgramInATerminal, ASecondCopyOnTheSameFolderIsWarned) {
  fs::copy_file(fs::path(QUIL_DEMO) / "CLIENTS.DAT", folder.path() / "CLIENTS.DAT");
  TmuxSession first(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(first.started());
  openDemoFile(first);
  // The lock lasts across a chain to a tool and back.
  first.press("8");
  ASSERT_SHOWS(first, "CALCULATOR");
  first.press("Escape");
  ASSERT_SHOWS(first, "FILE IN USE: CLIENTS.DAT");
  TmuxSession second(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(second.started());
  ASSERT_SHOWS(second, "Another copy of this program is working in this folder.");
  second.press("x");
  ASSERT_SHOWS(second, "PROGRAM ENDED 0");
  // Ending the first program must free the folder. Its session object still exists when the third
  // one starts, so the lock has to go with the program and not with its terminal.
  first.press("E");
  first.press("n");
  ASSERT_SHOWS(first, "PROGRAM ENDED 0");
  TmuxSession third(kPrograms / "QUIL11", folder.path());
  ASSERT_TRUE(third.started());
  ASSERT_SHOWS(third, "Which Data File would you like to use today");
}

TEST_F(MainProgramInATerminal, ATerminalTooSmallGetsAMessage) {
  // The empty text passes no extra environment setting; the terminal gets 70 columns and 20 rows,
  // fewer than the 80 columns the message asks for.
  TmuxSession session(kPrograms / "QUIL11", folder.path(), "", 70, 20);
  ASSERT_TRUE(session.started());
  ASSERT_SHOWS(session, "80");
  // The program must stop at the message and not draw its prompt into a screen that cannot hold
  // it.
  EXPECT_EQ(session.screen().find("Which Data File"), std::string::npos);
}

}  // namespace
}  // namespace quil::system_test
