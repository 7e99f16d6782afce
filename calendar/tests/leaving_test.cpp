/*
 * Plays whole calendar sessions up to the point of leaving and checks what each way out leaves
 * behind: the reminder file QUIL2, the records in the shared block, the screen, Caps Lock and the
 * program gone to. A session's file, block and keyboard are prepared first, then startOn runs the
 * calendar's start and keys plays the typing that leads out. A fault for the start must be set
 * before startOn, one for the filing between the typing and the Esc that files. While the calendar
 * is still running, leftTo() is empty.
 */
#include <gtest/gtest.h>

#include <regex>

#include "calendar/tests/calendar_session.h"
#include "common/address_file.h"
#include "common/numbers.h"

namespace quil::test {
namespace {

// Row 13 of the failure box for the fault the fake file system raised last.
std::string faultLine(Session& s) {
  // A text that no row of the box shows, so a session without a fault fails the comparison instead
  // of reading an empty optional below.
  if (!s.files().lastFault()) return "no fault was raised";
  const Failure& fault = *s.files().lastFault();
  // screenNumber brings its own blanks around the number: code 53 gives "ERROR  53  HAS", with two
  // blanks on each side.
  return "::::: ERROR " + screenNumber(fault.code()) + " HAS OCCURRED AT LINE " +
         screenNumber(fault.location()) + "::::::";
}

void putRecord(SharedBlock& block) {
  block.field(1, field::kNumber) = "1";
  block.field(1, field::kLastName) = "SMITH";
  block.recordCount = 1;
  block.fileName = "TEST.DAT";
}

TEST(LeavingCalendar, EscWithoutChangesLeavesTheFileAndTheScreenAlone) {
  // Not in the layout the program writes, so that a rewrite would show.
  const std::string untouched = "3,15,1,\"B\"\n1,1,1,\"A\"";
  CalendarSession s;
  s.writeFile("QUIL2", untouched);
  putRecord(s.block());
  s.startOn(1985, 1, 15);
  // None of these keys changes a reminder. "+" and "-" go a month on and back again, which is why
  // January still stands on the screen below.
  s.keys({"+", "-", keys::right, " ", keys::esc});
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.readFile("QUIL2"), untouched);
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"QUIL2"});
  EXPECT_EQ(s.text(1, 33, 8), "CALENDAR") << "the screen is not cleared";
  EXPECT_EQ(s.text(3, 22, 7), "January");
}

TEST(LeavingCalendar, EscWithoutRemindersAndWithoutChangesCreatesNoFile) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  s.keys({keys::esc});
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_FALSE(s.fileExists("QUIL2"));
}

TEST(LeavingCalendar, EscAfterAChangeFilesFirstAndKeepsTheRecords) {
  CalendarSession s;
  putRecord(s.block());
  s.startOn(1985, 1, 15);
  // Enter stores the reminder in the calendar's memory only; it is the Esc after it that writes
  // QUIL2.
  s.keys({"dentist", keys::enter, keys::esc});
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.readFile("QUIL2"), reminderFile({"1,15,1,\"DENTIST\""}));
  EXPECT_EQ(s.text(12, 25, 39), "OK--But first I'm filing your Reminders");
  EXPECT_EQ(s.text(1, 1, 80), std::string(80, ' ')) << "on a cleared screen";
  EXPECT_EQ(s.block().recordCount, 1);
  EXPECT_EQ(s.block().field(1, field::kLastName), "SMITH");
  EXPECT_EQ(s.block().fileName, "TEST.DAT");
  EXPECT_EQ(s.block().date, "01-15-1985") << "the date slot as the calendar read it";
}

// Caps Lock is on while the calendar runs, but a terminal shows no light
// for it: left on, it would turn the case of every name typed afterwards.
TEST(LeavingCalendar, CapsLockGoesBackToWhatItWasOnEveryWayOut) {
  enum class Way { EscWithoutChange, EscAfterChange, FailureBox };
  // Three ways out by two states of Caps Lock make six runs, each with a session of its own so
  // that no lock or fault carries over.
  for (const Way way : {Way::EscWithoutChange, Way::EscAfterChange, Way::FailureBox})
    for (const bool before : {false, true}) {
      SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", on before: " << before);
      CalendarSession s;
      // Both locks are set before startOn, since the start turns Caps Lock on and the state found
      // then is the one to come back.
      s.platform().keyboard.setCapsLock(before);
      s.platform().keyboard.setNumLock(true);
      s.startOn(1985, 1, 15);
      EXPECT_TRUE(s.platform().keyboard.capsLock()) << "on while it runs";
      // Without a change Esc files nothing, so the full disk of the failure box would never be
      // met.
      if (way != Way::EscWithoutChange) s.keys({"x", keys::enter});
      if (way == Way::FailureBox) s.files().faults().diskBytesLeft = 0;
      s.keys({keys::esc});
      if (way == Way::FailureBox) {
        ASSERT_NE(s.row(12).find("AHA!"), std::string::npos);
        // Refused twice, then left without filing.
        s.keys({"x", keys::esc, "x", "y"});
      }
      EXPECT_EQ(s.leftTo(), "QUIL11");
      EXPECT_EQ(s.platform().keyboard.capsLock(), before);
      EXPECT_TRUE(s.platform().keyboard.numLock()) << "the calendar leaves Num Lock alone";
    }
}

TEST(LeavingCalendar, AFullDiskLeavesTheOldRemindersWhole) {
  const std::string old = reminderFile({"1,15,1,\"OLD ONE\"", "2,1,1,\"OLD TWO\""});
  CalendarSession s;
  s.writeFile("QUIL2", old);
  s.startOn(1985, 1, 15);
  s.keys({"new", keys::enter});
  // Twenty bytes hold the first line, 16 characters and its two-byte line end, and run out inside
  // the second, so the fault comes with part of the new data already written.
  s.files().faults().diskBytesLeft = 20;
  s.keys({keys::esc});
  EXPECT_FALSE(s.finished()) << "the failure box waits for a key";
  EXPECT_EQ(s.text(11, 20, 51), std::string(51, ':'));
  EXPECT_EQ(s.text(12, 20, 51), "::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::");
  ASSERT_EQ(s.files().lastFault()->code(), failure::kDiskFull);
  // The row is read only as wide as the expected text, because its length changes with the digits
  // of the two numbers.
  EXPECT_EQ(s.text(13, 20, static_cast<int>(faultLine(s).size())), faultLine(s))
      << "where the disk filled up";
  EXPECT_EQ(s.text(14, 20, 51), "::::::IN THE CALENDAR MODULE                :::::::");
  EXPECT_EQ(s.text(15, 20, 51), "::::: PRESS ANY KEY TO CONTINUE           :::::::::");
  EXPECT_EQ(s.text(16, 20, 51), std::string(51, ':'));
  // Checked while the box still waits for its key: the old file must be whole from the moment of
  // the fault, not only after some later cleaning up.
  EXPECT_EQ(s.readFile("QUIL2"), old);
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"QUIL2"}) << "no temporary file left behind";
}

const std::string kNotFiled = "DISK FULL -- REMINDERS NOT FILED, ESC TRIES AGAIN";

// After the box the calendar comes back with the reminders just typed, and
// says so; Esc files them once the disk has room, and a second refusal
// offers to leave without them.
TEST(LeavingCalendar, AFullDiskKeepsTheRemindersJustTypedInTheCalendar) {
  const std::string old = reminderFile({"1,15,1,\"OLD ONE\""});
  struct Case {
    const char* what;
    std::vector<KeyInput> afterSecondRefusal;  // at "Leave without filing?"
    bool leavesUnfiled;
  };
  const std::vector<Case> cases = {
      {"Y leaves without filing", {"y"}, true},
      {"N goes on in the calendar", {"n"}, false},
      {"any other key is no yes", {keys::esc}, false},
  };
  for (const Case& c : cases) {
    CalendarSession s;
    s.writeFile("QUIL2", old);
    s.startOn(1985, 1, 15);
    s.keys({"new", keys::enter});
    // Fewer bytes than the first line needs, so filing fails before even the old reminder is
    // written.
    s.files().faults().diskBytesLeft = 5;
    s.keys({keys::esc});
    EXPECT_EQ(s.text(12, 20, 51), "::::::AHA! YOU FOUND A BUG! PLEASE REPORT::::::::::") << c.what;
    s.keys({"x"});
    EXPECT_FALSE(s.leftTo()) << c.what << ": still in the calendar";
    EXPECT_EQ(s.text(1, 33, 8), "CALENDAR") << c.what;
    EXPECT_EQ(s.text(25, 16, 49), kNotFiled) << c.what;
    EXPECT_EQ(s.panel()[2], panelRow("NEW")) << c.what << ": the reminder is kept";
    // The 15th of January 1985 is a Tuesday in the third week: weeks are two rows apart from row
    // 8, and days four columns apart from column 24 for Sunday, which gives row 12, column 32.
    EXPECT_EQ(s.cursor(), (std::pair{12, 32})) << c.what << ": on the day it was typed on";
    // The limit on the disk still holds, so this Esc is refused like the first; only after the
    // second box does the question appear.
    s.keys({keys::esc, "x"});
    EXPECT_EQ(s.text(25, 27, 27), "Leave without filing? (Y/N)") << c.what;
    for (const KeyInput& key : c.afterSecondRefusal) s.keys({key});
    if (c.leavesUnfiled) {
      EXPECT_EQ(s.leftTo(), "QUIL11") << c.what;
      EXPECT_EQ(s.readFile("QUIL2"), old) << c.what;
      // The session is over here, and the steps below need a calendar that still runs.
      continue;
    }
    EXPECT_FALSE(s.leftTo()) << c.what;
    EXPECT_EQ(s.text(25, 16, 49), kNotFiled) << c.what;
    // An empty limit means a disk with room, whereas 0 means a full one.
    s.files().faults().diskBytesLeft.reset();
    s.keys({keys::esc});
    EXPECT_EQ(s.leftTo(), "QUIL11") << c.what;
    EXPECT_EQ(s.readFile("QUIL2"), reminderFile({"1,15,1,\"OLD ONE\"", "1,15,2,\"NEW\""})) << c.what;
  }
}

TEST(LeavingCalendar, AFailureAtStartIsReportedInTheBox) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"A\""}));
  // Set before startOn because the reminders are opened during the start. QUIL2 exists, so the
  // failure cannot be taken for a missing file.
  s.files().faults().nextOpenFails = failure::kDiskMediaError;
  s.startOn(1985, 1, 15);
  ASSERT_EQ(s.files().lastFault()->code(), failure::kDiskMediaError);
  EXPECT_EQ(s.text(13, 20, static_cast<int>(faultLine(s).size())), faultLine(s)) << "where the open failed";
  EXPECT_EQ(s.text(1, 33, 8), "        ") << "nothing of the calendar was drawn";
  // Unlike after a failed filing, the key goes straight to the main program: no calendar was drawn
  // and no typed reminder could be lost.
  s.keys({keys::enter});
  EXPECT_EQ(s.leftTo(), "QUIL11");
}

TEST(LeavingCalendar, AMissingMainProgramIsReportedBeforeItStops) {
  CalendarSession s;
  // Nothing is changed in this session, so Esc goes directly to the chain and the missing program
  // is the first failure met.
  s.programs.missing.insert("QUIL11");
  s.startOn(1985, 1, 15);
  s.keys({keys::esc});
  // The location is where the calendar asked for the chain.
  EXPECT_TRUE(std::regex_match(s.text(13, 20, 49),
                               std::regex("::::: ERROR  53  HAS OCCURRED AT LINE  [1-9][0-9]* ::::::.*")))
      << s.text(13, 20, 49);
  // The key after the box leads to the same missing program, and this time the failure ends the
  // session uncaught.
  s.keys({keys::enter});
  ASSERT_TRUE(s.uncaughtFailure().has_value()) << "with nowhere to go the program stops";
  EXPECT_EQ(s.uncaughtFailure()->code(), failure::kFileNotFound);
}

}  // namespace
}  // namespace quil::test
