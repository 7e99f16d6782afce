// A read error and a full disk at every line of the reminder file, while
// the calendar reads it at its start and while it files it on the way out:
// after each, the file on disk is whole as it was, nothing else is left
// in the folder, and the main program's records in the shared block are
// what they were.

#include <gtest/gtest.h>

#include "calendar/tests/calendar_session.h"
#include "common/failure.h"
#include "common/harness/fault_matrix.h"
#include "common/harness/scratch_folder.h"
#include "office/reminder_file.h"

namespace quil::test {
namespace {

const std::string kOld = reminderFile(
    {"1,15,1,\"OLD ONE\"", "1,15,2,\"OLD, TWO\"", "2,1,1,\"OLD THREE\"", "12,31,1,\"SAY \"\"HI\"\"\""});

// A session on the old file, with a record of the main program in the block.
struct Started : CalendarSession {
  Started() {
    writeFile("QUIL2", kOld);
    block().field(1, field::kNumber) = "1";
    block().field(1, field::kLastName) = "SMITH";
    block().recordCount = 1;
    block().fileName = "TEST.DAT";
  }
  void expectUnharmed(const std::string& what) {
    EXPECT_EQ(readFile("QUIL2"), kOld) << what;
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"QUIL2"}) << what << ": no temporary file left";
    EXPECT_EQ(block().recordCount, 1) << what;
    EXPECT_EQ(block().field(1, field::kLastName), "SMITH") << what;
    EXPECT_EQ(block().fileName, "TEST.DAT") << what;
  }
  // The failure box, then any key goes back to the main program.
  void expectFailureBoxThenMainProgram(int code, const std::string& what) {
    ASSERT_TRUE(files().lastFault()) << what;
    EXPECT_EQ(files().lastFault()->code(), code) << what;
    EXPECT_EQ(text(12, 20, 51), "::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::") << what;
    keys({"x"});
    EXPECT_EQ(leftTo(), "QUIL11") << what;
  }
};

void typeNewReminderAndLeave(Started& s, const std::optional<long long>& diskBytesLeft) {
  s.startOn(1985, 1, 15);
  s.keys({"new", keys::enter});
  if (diskBytesLeft) arm(s.files(), Fault::Write, *diskBytesLeft);
  s.keys({keys::esc});
}

TEST(CalendarFailureMatrix, AReadErrorAtAnyLineOfTheRemindersKeepsTheFileWhole) {
  for (const long long point : faultPoints(kOld, Fault::Read)) {
    const std::string what = "read error after " + std::to_string(point) + " bytes";
    Started s;
    arm(s.files(), Fault::Read, point);
    s.startOn(1985, 1, 15);
    s.expectFailureBoxThenMainProgram(failure::kDiskMediaError, what);
    s.expectUnharmed(what);
  }
}

TEST(CalendarFailureMatrix, AFullDiskAtAnyLineOfFilingKeepsTheOldRemindersWhole) {
  // What the calendar files when the disk has room: the old reminders and
  // the new one.
  Started probe;
  typeNewReminderAndLeave(probe, std::nullopt);
  const std::string filed = probe.readFile("QUIL2");
  ASSERT_EQ(readReminderFile(probe.files()).text(1, 15, 3), "NEW");
  ASSERT_EQ(fileLines(filed).size(), fileLines(kOld).size() + 1);

  for (const long long point : faultPoints(filed, Fault::Write)) {
    const std::string what = "disk full after " + std::to_string(point) + " bytes";
    Started s;
    typeNewReminderAndLeave(s, point);
    ASSERT_TRUE(s.files().lastFault()) << what;
    EXPECT_EQ(s.files().lastFault()->code(), failure::kDiskFull) << what;
    EXPECT_EQ(s.text(12, 20, 51), "::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::") << what;
    s.keys({"x"});
    EXPECT_FALSE(s.leftTo()) << what << ": back in the calendar, the reminders kept";
    s.expectUnharmed(what);
    // With room again the next Esc files all of them.
    disarm(s.files());
    s.keys({keys::esc});
    EXPECT_EQ(s.leftTo(), "QUIL11") << what;
    EXPECT_EQ(s.readFile("QUIL2"), filed) << what;
  }
}

// The file functions themselves, as the calendar's error handler meets
// them: the fault comes through with its code and the old file stays.
TEST(CalendarFailureMatrix, TheReminderFileFunctionsReportEveryFaultAndKeepTheFile) {
  ReminderTable changed;
  changed.set(3, 1, 1, "NEW");
  changed.set(3, 1, 2, "NEWER");
  const std::string changedBytes = [&] {
    Session s;
    writeReminderFile(s.files(), changed);
    return s.readFile("QUIL2");
  }();
  for (const Fault fault : {Fault::Read, Fault::Write})
    for (const long long point : faultPoints(fault == Fault::Read ? kOld : changedBytes, fault)) {
      const std::string what = std::string(faultName(fault)) + " after " + std::to_string(point) + " bytes";
      Session s;
      s.writeFile("QUIL2", kOld);
      arm(s.files(), fault, point);
      const int code = failureCodeOf([&] {
        if (fault == Fault::Read)
          readReminderFile(s.files());
        else
          writeReminderFile(s.files(), changed);
      });
      EXPECT_EQ(code, fault == Fault::Read ? failure::kDiskMediaError : failure::kDiskFull) << what;
      s.files().closeAll();
      EXPECT_EQ(s.readFile("QUIL2"), kOld) << what;
      EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"QUIL2"}) << what;
    }
}

}  // namespace
}  // namespace quil::test
