// Print runs of the main program in a real terminal, through printer
// commands that take their time: what the screen shows meanwhile, what keys
// typed meanwhile do, which jobs the command gets, and what becomes of a
// command when the terminal goes.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <fstream>
#include <thread>

#include "common/harness/process_ended.h"
#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

// Each job the command gets is appended to JOBS.PRN and followed by a line
// of its own.
const std::string kJobPrinter = "QUIL_PRINTER='|cat >> JOBS.PRN; echo JOB-END >> JOBS.PRN'";
constexpr const char* kPauseHint = "Press <Ctl><NumLock> to Pause";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class PrintRunInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    for (const char* file : {"CLIENTS.DAT", "THANKS.LTR"})
      fs::copy_file(fs::path(QUIL_DEMO) / file, folder.path() / file);
  }
  void openDemoFile(TmuxSession& session) {
    ASSERT_SHOWS(session, "Which Data File would you like to use today");
    session.type("CLIENTS");
    session.press("Enter");
    ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
  }
  void viewRecordOne(TmuxSession& session) {
    session.press("4");
    ASSERT_SHOWS(session, "1  Search by Number");
    session.press("1");
    ASSERT_SHOWS(session, "Enter  Number:");
    session.type("1");
    session.press("Enter");
    ASSERT_SHOWS(session, "<C>all", "NUMBER: 1");
  }
  // From the main menu to the printer prompt of labels for the whole file.
  void labelsToThePrompt(TmuxSession& session) {
    session.press("5");
    ASSERT_SHOWS(session, "5  Print Labels");
    session.press("5");
    ASSERT_SHOWS(session, "1  Print ALL Records");
    session.press("1");
    ASSERT_SHOWS(session, "<S> for Sample Label to align Printer");
  }
  // From the record view to the printer prompt of a letter to the record.
  void letterToThePrompt(TmuxSession& session) {
    session.press("m");
    ASSERT_SHOWS(session, "Which Letter do you want to use");
    session.type("THANKS");
    session.press("Enter");
    ASSERT_SHOWS(session, "Using <S>ingle Sheets");
    session.press("f");
    ASSERT_SHOWS(session, "<P>rint Letterhead or <O>mit?");
    session.press("o");
    ASSERT_SHOWS(session, "How many spaces for left hand margin?");
    session.press("Enter");
    ASSERT_SHOWS(session, "Prepare printer and strike any key when ready");
  }
  // From the start to the printer prompt of a letter to record 1.
  void letterToRecordOne(TmuxSession& session) {
    openDemoFile(session);
    viewRecordOne(session);
    letterToThePrompt(session);
  }
  // Polls a file of the folder until it holds the text so many times; false
  // after a long while.
  bool fileHolds(const std::string& name, const std::string& text, std::size_t times = 1) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (count(folder.get(name), text) < times) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  ScratchFolder folder{"system"};
};

// The printer command takes the letter only once the test has typed a d:
// the pause notice is on the screen meanwhile, and the d is gone when the
// record view comes back (it would delete the record).
TEST_F(PrintRunInATerminal, ASlowPrinterShowsThePauseNoticeAndKeysTypedMeanwhileDoNothing) {
  TmuxSession session(kPrograms / "QUIL11", folder.path(),
                      "QUIL_PRINTER='|until [ -e PRINTER.GO ]; do sleep 0.05; done; cat >/dev/null'");
  ASSERT_TRUE(session.started());
  letterToRecordOne(session);
  session.press("Space");
  ASSERT_SHOWS(session, kPauseHint);
  session.type("d");
  ASSERT_TRUE(session.waitForUnreadKeys()) << "the d waits at the terminal while the printer is busy";
  folder.put("PRINTER.GO", "");
  ASSERT_SHOWS(session, "<C>all", "NUMBER: 1");
  // Had the d been kept, the deletion's DONE! would take this key.
  session.press("e");
  ASSERT_SHOWS(session, "Enter  Number:");
  EXPECT_EQ(session.screen().find("DONE!"), std::string::npos);
  session.type("1");
  session.press("Enter");
  ASSERT_SHOWS(session, "<C>all", "NUMBER: 1");
}

// The sample label reaches the printer when it is printed, before the run
// is started, and the run is a job of its own.
TEST_F(PrintRunInATerminal, TheSampleIsAJobOfItsOwnSentAtOnce) {
  TmuxSession session(kPrograms / "QUIL11", folder.path(), kJobPrinter);
  ASSERT_TRUE(session.started());
  openDemoFile(session);
  labelsToThePrompt(session);
  session.press("s");
  ASSERT_TRUE(fileHolds("JOBS.PRN", "JOB-END", 1)) << "the sample, while the prompt waits";
  const std::string sampleJob = folder.get("JOBS.PRN");
  EXPECT_EQ(count(sampleJob, std::string(30, 'X')), 5u);
  ASSERT_TRUE(session.waitUntilWaitingForAKey()) << "the prompt waits again after the sample";
  session.press("Space");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
  ASSERT_TRUE(fileHolds("JOBS.PRN", "JOB-END", 2));
  const std::string jobs = folder.get("JOBS.PRN");
  EXPECT_EQ(jobs.substr(0, sampleJob.size()), sampleJob);
  EXPECT_EQ(count(jobs.substr(sampleJob.size()), std::string(30, 'X')), 0u) << "the labels alone";
  EXPECT_NE(jobs.find("Abernathy", sampleJob.size()), std::string::npos);
}

// Esc at the letter's printer prompt: no job, so no printer command at all.
TEST_F(PrintRunInATerminal, ARunLeftAtItsPromptStartsNoCommand) {
  TmuxSession session(kPrograms / "QUIL11", folder.path(), "QUIL_PRINTER='|touch STARTED; cat >/dev/null'");
  ASSERT_TRUE(session.started());
  letterToRecordOne(session);
  session.press("Escape");
  ASSERT_SHOWS(session, "FILE IN USE: CLIENTS.DAT");
  EXPECT_FALSE(fs::exists(folder.path() / "STARTED"));
}

// A printer command that never reads is ended with the program when the
// terminal is closed during the run, instead of living on without it.
TEST_F(PrintRunInATerminal, ClosingTheTerminalEndsAPrinterCommandThatNeverReads) {
  pid_t command = -1;
  {
    TmuxSession session(kPrograms / "QUIL11", folder.path(),
                        "QUIL_PRINTER='|echo $$ > COMMAND.PID; exec sleep 1000'");
    ASSERT_TRUE(session.started());
    openDemoFile(session);
    labelsToThePrompt(session);
    session.press("Space");
    ASSERT_TRUE(fileHolds("COMMAND.PID", "\n"));
    command = static_cast<pid_t>(std::stol(folder.get("COMMAND.PID")));
    ASSERT_FALSE(test::processEnded(command));
  }  // the terminal goes
  for (int polls = 0; polls < 750 && !test::processEnded(command); ++polls)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(test::processEnded(command)) << "sleep 1000 outlived the terminal";
  if (!test::processEnded(command)) ::kill(command, SIGKILL);
}

}  // namespace
}  // namespace quil::system_test
