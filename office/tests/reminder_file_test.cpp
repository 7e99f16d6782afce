/*
 * Checks how reminders become text and come back, first a line at a time through
 * formatReminderLine and parseReminderLine, then as the file QUIL2 written from and read into a
 * ReminderTable. Each file test works in a fresh Session, which the case of the missing file
 * depends on. Reading takes more forms than writing makes: lines in another order, blanks around
 * values, an unclosed quote.
 */
#include "office/reminder_file.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/harness/session.h"

namespace quil::test {
namespace {

TEST(ReminderLine, IsWrittenAsNumbersAndQuotedText) {
  struct Case {
    ReminderLine line;
    const char* written;
  };
  // A quote inside the text is doubled and the whole is quoted, so a text of one quote is written
  // as four.
  const Case cases[] = {
      {{3, 15, 1, "DENTIST"}, "3,15,1,\"DENTIST\""},
      {{12, 31, 5, "PARTY, 8 PM"}, "12,31,5,\"PARTY, 8 PM\""},
      {{1, 2, 3, "SAY \"HI\""}, "1,2,3,\"SAY \"\"HI\"\"\""},
      {{7, 4, 2, "\""}, "7,4,2,\"\"\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatReminderLine(c.line), c.written);
    EXPECT_EQ(parseReminderLine(c.written), c.line) << c.written << " reads back as written";
  }
}

TEST(ReminderLine, ReadsTheFormsAFileMayHold) {
  struct Case {
    const char* line;
    ReminderLine read;
  };
  // Quoted text ends at its closing quote or the line's end, and what follows is dropped. Bare
  // text ends at the comma and loses its trailing blanks. Day 0 is accepted here.
  const Case cases[] = {
      {"3,15,1,\"  LEADING BLANKS\"", {3, 15, 1, "  LEADING BLANKS"}},
      {" 3, 15, 1, \"BLANKS AROUND\"", {3, 15, 1, "BLANKS AROUND"}},
      {"3,15,1,\"UNCLOSED, TO THE END", {3, 15, 1, "UNCLOSED, TO THE END"}},
      {"3,15,1,\"CLOSED\" AND MORE", {3, 15, 1, "CLOSED"}},
      {"3,15,1,BARE TEXT  ,MORE", {3, 15, 1, "BARE TEXT"}},
      {"3,15,1,\"\"", {3, 15, 1, ""}},
      {"3,0,1,\"ON NO DAY\"", {3, 0, 1, "ON NO DAY"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseReminderLine(c.line), c.read) << c.line;
}

TEST(ReminderLine, LinesOutsideTheTableAreSkipped) {
  // Months run from 1 to 12, days from 0 to 31 and slots from 1 to 5; the cases sit just outside.
  // -1E30 fits no int, so it has to be turned down, not wrapped into range.
  const char* lines[] = {
      "0,15,1,\"MONTH 0\"",
      "13,15,1,\"MONTH 13\"",
      "3,32,1,\"DAY 32\"",
      "3,-1,1,\"DAY -1\"",
      "3,15,0,\"SLOT 0\"",
      "3,15,6,\"SLOT 6\"",
      "3,1E9,1,\"HUGE DAY\"",
      "3,-1E30,1,\"HUGE\"",
      "",
      "GARBAGE",
      "3,15",
  };
  for (const char* line : lines) EXPECT_EQ(parseReminderLine(line), std::nullopt) << line;
}

TEST(ReminderFile, IsWrittenInOrderOfMonthDayAndSlot) {
  Session s;
  ReminderTable reminders;
  // Set out of order to show the sorting. A day is written up to its first empty slot: slot 4 of
  // March 15 is lost behind the empty slot 3, and April 9 has no line at all. Day 0 is left out
  // too.
  reminders.set(12, 25, 1, "CHRISTMAS");
  reminders.set(3, 15, 2, "SECOND");
  reminders.set(3, 15, 1, "FIRST");
  reminders.set(3, 15, 4, "AFTER A GAP");  // past the first empty slot
  reminders.set(1, 2, 1, "SAY \"HI\"");
  reminders.set(3, 0, 1, "ON NO DAY");  // typed on an empty cell
  reminders.set(4, 9, 2, "NO FIRST SLOT");
  writeReminderFile(s.files(), reminders);
  EXPECT_EQ(s.readFile("QUIL2"),
            "1,2,1,\"SAY \"\"HI\"\"\"\r\n"
            "3,15,1,\"FIRST\"\r\n"
            "3,15,2,\"SECOND\"\r\n"
            "12,25,1,\"CHRISTMAS\"\r\n"
            "\x1A");
}

TEST(ReminderFile, WithoutRemindersIsTheEndMarkAlone) {
  Session s;
  writeReminderFile(s.files(), ReminderTable{});
  EXPECT_EQ(s.readFile("QUIL2"), "\x1A");
}

TEST(ReminderFile, ReadsBackWhatWasWritten) {
  Session s;
  ReminderTable written;
  written.set(2, 29, 1, "LEAP DAY, \"REALLY\"");
  written.set(2, 29, 2, "\"\"");
  written.set(10, 1, 1, "  ");
  writeReminderFile(s.files(), written);
  const ReminderTable read = readReminderFile(s.files());
  EXPECT_EQ(read.text(2, 29, 1), "LEAP DAY, \"REALLY\"");
  EXPECT_EQ(read.text(2, 29, 2), "\"\"");
  EXPECT_EQ(read.text(10, 1, 1), "  ");
  EXPECT_EQ(read.filledSlots(2, 29), 2);
}

TEST(ReminderFile, ReadsLinesInAnyOrderUpToTheEndMark) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The literal is split after \x1A because a hex escape would also take the 3 that follows as a
  // digit.
  const Case cases[] = {
      {"CR LF lines", "3,15,2,\"B\"\r\n3,15,1,\"A\"\r\n\x1A"},
      {"LF lines", "3,15,2,\"B\"\n3,15,1,\"A\"\n"},
      {"no end mark and no last line end", "3,15,2,\"B\"\r\n3,15,1,\"A\""},
      {"data after the end mark",
       "3,15,2,\"B\"\r\n3,15,1,\"A\"\r\n\x1A"
       "3,15,3,\"C\"\r\n"},
      {"bad lines among good ones", "3,15,2,\"B\"\r\n13,1,1,\"X\"\r\n\r\n3,15,1,\"A\"\r\n\x1A"},
  };
  for (const Case& c : cases) {
    Session s;
    s.writeFile("QUIL2", c.bytes);
    const ReminderTable read = readReminderFile(s.files());
    EXPECT_EQ(read.text(3, 15, 1), "A") << c.name;
    EXPECT_EQ(read.text(3, 15, 2), "B") << c.name;
    EXPECT_EQ(read.text(3, 15, 3), "") << c.name;
    EXPECT_FALSE(s.files().isOpen(1)) << c.name;
  }
}

TEST(ReminderFile, MissingOrEmptyMeansNoReminders) {
  // The null pointer stands for no file at all; its cast gives the list one element type.
  for (const char* bytes : {static_cast<const char*>(nullptr), "", "\x1A"}) {
    Session s;
    if (bytes) s.writeFile("QUIL2", bytes);
    const ReminderTable read = readReminderFile(s.files());
    for (int month = 1; month <= 12; ++month)
      for (int day = 0; day <= 31; ++day) ASSERT_FALSE(read.hasReminders(month, day));
    EXPECT_EQ(s.fileExists("QUIL2"), bytes != nullptr) << "reading never creates the file";
  }
}

TEST(ReminderFile, OtherFailuresOfTheOpenAreNotSwallowed) {
  Session s;
  s.writeFile("QUIL2", "3,15,1,\"A\"\r\n\x1A");
  // The file exists, so this fault alone makes the open fail. Only a missing file may read as an
  // empty table.
  s.files().faults().nextOpenFails = failure::kDiskMediaError;
  try {
    readReminderFile(s.files());
    FAIL() << "the failure went unreported";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), failure::kDiskMediaError);
  }
}

}  // namespace
}  // namespace quil::test
