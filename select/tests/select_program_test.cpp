/*
 * Drives the selection program through a simulated session: records go into the shared block,
 * entries and a confirming key are typed, and the tests then read the screen, the working file
 * QUIL7 and the name of the program chained to. The usual path is startWith, then select, which
 * leaves the program at its count, its no-records question or a failure box. The count is held on
 * the screen, so a test has to send a key or advance the clock by kLastScreenShown before the
 * chain to QUIL11 shows.
 */
#include <gtest/gtest.h>

#include "common/harness/session.h"
#include "common/last_screen.h"
#include "common/numbers.h"
#include "common/record.h"
#include "common/tests/record_files.h"
#include "main/main_program.h"
#include "select/select.h"

namespace quil::test {
namespace {

// Row 13 of the failure box for the fault the fake file system raised last.
std::string faultLine(Session& s) {
  // Without a fault the comparison fails on this readable text instead of following an empty
  // result.
  if (!s.files().lastFault()) return "no fault was raised";
  const Failure& fault = *s.files().lastFault();
  return "::::: ERROR " + screenNumber(fault.code()) + " HAS OCCURRED AT LINE " +
         screenNumber(fault.location()) + "::::::";
}

// A record with its number, names, type, sub-type and expiration date; the
// other fields name the record, so that the file shows every field.
Record record(std::string number, std::string last, std::string type, std::string subType = "",
              std::string expiration = "") {
  Record r;
  // Fills the fields with texts of their own first, such as "Alpha field 3", so that a lost or
  // swapped field shows in the file; the six assignments below then overwrite what the rules and
  // names need.
  for (const Field f : kFileOrder) r[f] = last + " field " + std::to_string(f);
  r.number = std::move(number);
  r.firstName = "First";
  r.lastName = last;
  r.recordType = std::move(type);
  r.subType = std::move(subType);
  r.expirationDate = std::move(expiration);
  return r;
}

// The eight entries in the order the form asks for them (three types,
// three sub-types, two dates); the ones left out are empty.
using Entries = std::vector<std::string>;

// Registers the selection program under QUIL4, the name that start and the main program's chain
// use for it.
struct SelectSession : Session {
  SelectSession() { add("QUIL4", runSelection); }
  // The table is filled before the start because start runs the program on to its first wait for a
  // key.
  void startWith(const std::vector<Record>& records) {
    putRecords(block(), records);
    start("QUIL4");
  }
  // Pads the list to eight and sends Enter for each entry, so {"A"} becomes A and Enter followed
  // by seven bare Enters. The program then stands at its Y/N question.
  void typeEntries(const Entries& e) {
    Entries all = e;
    all.resize(8);
    for (const std::string& entry : all) {
      if (!entry.empty()) type(entry);
      keys({keys::enter});
    }
  }
  void select(const Entries& e) {
    typeEntries(e);
    keys({"Y"});
  }
};

// The deleted record copies Alpha's type, sub-type and date, so its empty number alone keeps it
// out. Charlie's empty fields show how empty codes match, Delta's small a tests case, and Echo's
// four-digit year has to compare with two-digit ones. The numbers are out of order, so a
// reordering would show.
const std::vector<Record> kMixedTypes = {
    record("7", "Alpha", "A", "X", "02-20-85"),  record("3", "Bravo", "B", "Y", "12-15-85"),
    record("", "Deleted", "A", "X", "02-20-85"), record("12", "Charlie", "", "", ""),
    record("5", "Delta", "a", "X", "03-25-85"),  record("9", "Echo", "A", "Y", "02-05-1985"),
};

// Three types none of the records has; with all three given, records without
// a type do not match either.
const Entries kMatchingNothing = {"Z", "Q", "W"};

TEST(SelectionForm, IsDrawnWithItsTitleAndShadedFields) {
  SelectSession s;
  s.start("QUIL4");
  EXPECT_SCREEN_GOLDEN(s.screen(), "form");
  EXPECT_COLOURS_GOLDEN(s.screen(), "form");
  EXPECT_EQ(s.block().fieldBackground, std::string(20, '\xB1')) << "20 medium shades";
  EXPECT_EQ(s.screen().row(), 8);
  EXPECT_EQ(s.screen().column(), 28) << "the first entry waits at its field, without \"? \"";
}

TEST(SelectionForm, EachEntryIsTypedOverItsField) {
  SelectSession s;
  s.start("QUIL4");
  // Types are on row 8, sub-types on row 10 and dates on row 14, listed in the order the cursor
  // visits them.
  const std::vector<std::array<int, 2>> fields = {{8, 28},  {8, 40},  {8, 53},  {10, 28},
                                                  {10, 40}, {10, 53}, {14, 37}, {14, 53}};
  for (const auto& [row, column] : fields) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    EXPECT_EQ(s.screen().row(), row);
    EXPECT_EQ(s.screen().column(), column);
    s.type("Q");
    // The shade after the Q shows that typing replaced one cell and left the rest of the field
    // standing.
    EXPECT_EQ(s.text(row, column, 2), "Q▒");
    s.keys({keys::enter});
  }
  EXPECT_EQ(s.text(20, 25, 33), "IS THE ABOVE WHAT YOU WANT (Y/N)?");
  EXPECT_EQ(s.screen().attributeAt(20, 25), 0x0F) << "bright white";
  EXPECT_EQ(s.text(21, 25, 21), "<ESC>ape to Main Menu");
  EXPECT_EQ(s.screen().attributeAt(21, 25), 0x07);
}

TEST(SelectionForm, ACommaAsksForTheEntryAgain) {
  SelectSession s;
  s.startWith(kMixedTypes);
  // The comma makes two items where one is asked for, so the whole answer is refused.
  s.keys({"A,B", keys::enter});
  EXPECT_EQ(s.text(9, 1, 16), "?Redo from start");
  EXPECT_EQ(s.screen().row(), 10);
  EXPECT_EQ(s.screen().column(), 1) << "asked again on the next line";
  // The quotes do not become part of the entry: the file checked below holds the records of type A
  // and the one without a type.
  s.keys({"\"A\"", keys::enter});
  EXPECT_EQ(s.screen().row(), 8);
  EXPECT_EQ(s.screen().column(), 40) << "then the second entry";
  for (int entry = 2; entry <= 8; ++entry) s.keys({keys::enter});
  s.keys({"Y"});
  EXPECT_EQ(s.readFile("QUIL7"), addressFile({kMixedTypes[0], kMixedTypes[3], kMixedTypes[5]}));
}

TEST(Selection, WritesTheChosenRecordsToTheWorkingFile) {
  struct Case {
    const char* name;
    Entries entries;
    std::vector<std::size_t> selected;
  };
  // The numbers are indexes into kMixedTypes. Type A alone also takes Charlie (3), because the
  // empty second code equals its empty type; with a, B and C all three codes are filled and
  // Charlie drops out. For the open range from 02-06-85, Echo (5) is one day too early.
  const std::vector<Case> cases = {
      {"all entries empty: every record with a number", {}, {0, 1, 3, 4, 5}},
      {"type A: A and records without a type", {"A"}, {0, 3, 5}},
      {"first type empty: every type", {"", "A"}, {0, 1, 3, 4, 5}},
      {"lower-case a", {"a", "B", "C"}, {1, 4}},
      {"types and a sub-type", {"A", "B", "", "Y", "", ""}, {1, 3, 5}},
      {"dates 01-15-85 to 03-10-85", {"", "", "", "", "", "", "01-15-85", "03-10-85"}, {0, 5}},
      {"only a second date: no date test", {"", "", "", "", "", "", "", "03-10-85"}, {0, 1, 3, 4, 5}},
      {"a first date without a second: open at the top", {"", "", "", "", "", "", "02-06-85", ""}, {0, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectSession s;
    // An older file is put in place to show that a selection replaces it and does not add to it.
    s.writeFile("QUIL7", "earlier selection\r\n\x1A");
    s.startWith(kMixedTypes);
    s.select(c.entries);
    std::vector<Record> expected;
    for (std::size_t i : c.selected) expected.push_back(kMixedTypes[i]);
    EXPECT_EQ(s.readFile("QUIL7"), addressFile(expected)) << "table order, numbers as they stand";
    EXPECT_EQ(s.text(12, 25, 16), " OK--Sorting now");
    EXPECT_EQ(s.text(14, 30, 21), " " + std::to_string(c.selected.size()) + "  RECORDS SELECTED ");
    s.advance(kLastScreenShown);
    EXPECT_EQ(s.leftTo(), "QUIL11");
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"QUIL7"}) << "no temporary file left";
  }
}

// The count is the selection's result; it stays on the screen long enough
// to be read before the main program draws its menu over it.
TEST(Selection, TheCountStaysShownUntilAKeyOrForASecondAndAHalf) {
  for (const bool keyPressed : {false, true}) {
    SCOPED_TRACE(keyPressed ? "a key" : "no key");
    SelectSession s;
    s.add("QUIL11", [](Platform& p) { p.keyboard.wait(); });
    s.startWith(kMixedTypes);
    s.select({"B"});
    EXPECT_FALSE(s.finished());
    EXPECT_TRUE(s.chains().empty()) << "still on the count";
    EXPECT_EQ(s.text(14, 30, 20), " 2  RECORDS SELECTED");
    if (keyPressed) {
      s.keys({"x"});
    } else {
      s.advance(kLastScreenShown);
    }
    EXPECT_EQ(s.chains(), std::vector<std::string>{"QUIL11"});
    EXPECT_FALSE(s.finished()) << "the key that ended the wait is not the main program's";
  }
}

TEST(Selection, LeavesTheRecordTableAsItWas) {
  SelectSession s;
  s.startWith(kMixedTypes);
  s.select({"A"});
  // Table positions count from 1, so index i of the list is compared with position i + 1.
  for (std::size_t i = 0; i < kMixedTypes.size(); ++i)
    EXPECT_EQ(s.block().recordTable[static_cast<int>(i) + 1], kMixedTypes[i]) << "position " << i + 1;
  EXPECT_EQ(s.block().recordCount, 6);
}

// The first loop takes the keys that leave with the old file untouched, the second those that
// bring back an empty form.
TEST(ConfirmationKeys, RAndEscLeaveWithoutWritingAnythingElseAsksAgain) {
  for (const KeyInput& key : {KeyInput("R"), KeyInput("r"), KeyInput(keys::esc)}) {
    SelectSession s;
    s.writeFile("QUIL7", "earlier\r\n\x1A");
    s.startWith(kMixedTypes);
    s.typeEntries({"A"});
    s.keys({key});
    EXPECT_EQ(s.leftTo(), "QUIL11");
    EXPECT_EQ(s.readFile("QUIL7"), "earlier\r\n\x1A");
  }
  for (const KeyInput& key :
       {KeyInput("N"), KeyInput("n"), KeyInput("x"), KeyInput(keys::enter), KeyInput(keys::up)}) {
    SelectSession s;
    s.startWith(kMixedTypes);
    s.typeEntries({"A", "B"});
    s.keys({key});
    EXPECT_FALSE(s.finished());
    EXPECT_EQ(s.text(1, 25, 32), "     MAILING LIST SELECTION     ");
    EXPECT_EQ(s.text(8, 28, 6), "▒▒▒▒▒▒") << "an empty form";
    EXPECT_EQ(s.row(20), std::string(80, ' '));
    EXPECT_EQ(s.screen().row(), 8);
    EXPECT_EQ(s.screen().column(), 28);
    // Had the earlier A survived the redraw, Alpha and Echo would be in the file as well as Bravo
    // and Charlie.
    s.select({"B"});
    EXPECT_EQ(s.readFile("QUIL7"), addressFile({kMixedTypes[1], kMixedTypes[3]})) << "the new entries count";
  }
}

TEST(NoRecordsFound, NLeavesWithAnEmptyWorkingFile) {
  SelectSession s;
  s.writeFile("QUIL7", addressFile({kMixedTypes[0]}));
  s.startWith(kMixedTypes);
  s.select(kMatchingNothing);
  EXPECT_SCREEN_GOLDEN(s.screen(), "no_records");
  // Read before the question is answered: the file already consists of the end mark alone, and the
  // earlier address is gone.
  EXPECT_EQ(s.readFile("QUIL7"), "\x1A") << "closed before the question";
  s.keys({"n"});
  EXPECT_EQ(s.text(14, 30, 20), " 0  RECORDS SELECTED");
  EXPECT_EQ(s.text(13, 25, 31), "DO YOU WANT TO TRY AGAIN (Y/N)?") << "under the question";
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.readFile("QUIL7"), "\x1A");
}

TEST(NoRecordsFound, YAsksForTheEntriesAgainWithoutTheTitle) {
  SelectSession s;
  s.startWith(kMixedTypes);
  s.select(kMatchingNothing);
  s.keys({"y"});
  // Here the form returns without its title, unlike after an N at the confirmation, where the
  // title is drawn again.
  EXPECT_EQ(s.row(1), std::string(80, ' ')) << "no title";
  EXPECT_EQ(s.text(6, 30, 20), "I want only.........");
  EXPECT_EQ(s.row(12), std::string(80, ' '));
  EXPECT_EQ(s.screen().row(), 8);
  EXPECT_EQ(s.screen().column(), 28);
  s.select({"B"});
  EXPECT_EQ(s.readFile("QUIL7"), addressFile({kMixedTypes[1], kMixedTypes[3]}));
}

TEST(NoRecordsFound, StartedOnItsOwnWithAnEmptyBlock) {
  SelectSession s;
  s.start("QUIL4");
  s.select({});
  EXPECT_EQ(s.text(12, 25, 44), "NO RECORDS WERE FOUND MEETING YOUR SELECTION");
  EXPECT_EQ(s.readFile("QUIL7"), "\x1A");
  // A key that is neither y nor n ends the program just as n does.
  s.keys({"x"});
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.leftTo(), "QUIL11");
}

TEST(SelectionFailures, AreReportedInTheBoxAndTheFormIsDrawnOverIt) {
  SelectSession s;
  s.startWith(kMixedTypes);
  // The fault strikes one open, so the second selection below can succeed without resetting
  // anything.
  s.files().faults().nextOpenFails = 70;
  s.select({});
  ASSERT_EQ(s.files().lastFault()->code(), 70);
  EXPECT_EQ(s.text(13, 20, static_cast<int>(faultLine(s).size())), faultLine(s)) << "where the open failed";
  EXPECT_EQ(s.text(14, 20, 51), "::::::IN THE SELECTION MODULE               :::::::");
  EXPECT_EQ(s.text(15, 20, 51), "::::: PRESS ANY KEY TO CONTINUE           :::::::::");
  s.keys({" "});
  EXPECT_SCREEN_GOLDEN(s.screen(), "failure_then_form");
  EXPECT_EQ(s.screen().row(), 8);
  EXPECT_EQ(s.screen().column(), 28);
  s.select({"B"});
  EXPECT_EQ(s.readFile("QUIL7"), addressFile({kMixedTypes[1], kMixedTypes[3]}));
}

TEST(SelectionFailures, AFullDiskKeepsTheLastWorkingFileAndTheNextTryWorks) {
  SelectSession s;
  s.writeFile("QUIL7", "earlier\r\n\x1A");
  s.startWith(kMixedTypes);
  // Too little room for the five numbered records, so the disk fills during the write. The old
  // QUIL7 must come through whole, which rules out writing straight over it.
  s.files().faults().diskBytesLeft = 100;
  s.select({});
  ASSERT_EQ(s.files().lastFault()->code(), failure::kDiskFull);
  EXPECT_EQ(s.text(13, 20, static_cast<int>(faultLine(s).size())), faultLine(s))
      << "where the disk filled up";
  EXPECT_EQ(s.readFile("QUIL7"), "earlier\r\n\x1A");
  s.files().faults().diskBytesLeft.reset();
  s.keys({" "});
  s.select({"A"});
  EXPECT_EQ(s.readFile("QUIL7"), addressFile({kMixedTypes[0], kMixedTypes[3], kMixedTypes[5]}))
      << "the file was closed, so it opens again";
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.leftTo(), "QUIL11");
  // Checks after a failed and a successful try that neither has left another file behind.
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"QUIL7"});
}

TEST(SelectionFailures, AFullDiskWhileClosingAnEmptySelection) {
  SelectSession s;
  s.startWith(kMixedTypes);
  // With nothing selected the end mark is all there is to write, and even that one byte does not
  // fit.
  s.files().faults().diskBytesLeft = 0;
  s.select(kMatchingNothing);
  ASSERT_EQ(s.files().lastFault()->code(), failure::kDiskFull);
  EXPECT_EQ(s.text(13, 20, static_cast<int>(faultLine(s).size())), faultLine(s))
      << "where the end mark did not fit";
  EXPECT_FALSE(s.fileExists("QUIL7"));
}

TEST(Selection, TheMainProgramDisplaysTheSelectedRecords) {
  SelectSession s;
  // With the real main program registered too, the test covers the whole round: menu, selection,
  // the chain back and the display of QUIL7.
  s.add("QUIL11", runMainProgram);
  putRecords(s.block(), kMixedTypes);
  s.block().topBorder = "x";
  s.block().fileName = "TEST.DAT";
  s.start("QUIL11");
  s.keys({"3", "1"});
  EXPECT_EQ(s.text(1, 25, 32), "     MAILING LIST SELECTION     ");
  // The fourth entry is the first sub-type. Alpha fails on its X; Charlie passes on empty fields
  // and Echo on A and Y.
  s.select({"A", "", "", "Y"});
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.chains(), (std::vector<std::string>{"QUIL4", "QUIL11"}));
  EXPECT_EQ(s.text(24, 24, 23), "  FILE IN USE: TEST.DAT") << "back at the main menu";
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(1, 1, 31), "12  First Charlie Charlie field");
  EXPECT_EQ(s.text(2, 1, 22), "9   First Echo Echo fi");
  // The prompt directly below the second line shows that no third record was listed.
  EXPECT_EQ(s.text(3, 1, 20), "Press any key to con");
}

}  // namespace
}  // namespace quil::test
