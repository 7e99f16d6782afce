/*
 * Types records into the entry form and checks what reaches the screen, the record table and the
 * file. Some tests enter new records from the main menu, others alter a stored one, since both use
 * the same field editor and its rules for Enter, Esc, blanks, the star and the arrow keys. A new
 * record takes the place after the record count and is counted as soon as its form opens, so
 * leaving early still keeps it. The last tests cover how the next number is found and what happens
 * when the table is full.
 */
#include <gtest/gtest.h>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// The 14 values in the order the form asks for them, without the number, which the program gives.
// The comma and quotes in the company check that such characters reach the file unchanged.
const std::vector<std::string> kAlice = {
    "Alice",           "Abernathy", "Alice", "Ms.", "(217) 555-0142", "Floral, \"Inc\"", "12 Orchard Lane",
    "Springfield, IL", "62704",     "A",     "CL",  "Spring",         "03-15-87",        "Calls before noon"};

// Must agree with kAlice field by field, as the tests compare what was typed with this record.
Record aliceRecord(const std::string& number) {
  Record r;
  r.number = number;
  r.firstName = "Alice";
  r.lastName = "Abernathy";
  r.salutation = "Alice";
  r.title = "Ms.";
  r.telephone = "(217) 555-0142";
  r.company = "Floral, \"Inc\"";
  r.street = "12 Orchard Lane";
  r.cityState = "Springfield, IL";
  r.zipCode = "62704";
  r.recordType = "A";
  r.subType = "CL";
  r.variable = "Spring";
  r.expirationDate = "03-15-87";
  r.notes = "Calls before noon";
  return r;
}

// Leaves the session at the main menu with the new file NEW.DAT in use and no records.
void startEmpty(MainSession& s) {
  s.start("QUIL11");
  s.keys({"NEW", keys::enter, "y"});
}

// The attributes are background and then text: 0x40 is black (0) on red (4), 0x06 brown (6) on
// black (0).
TEST(RecordEntry, TheFormIsDrawnWithItsTitleAndTheNextNumber) {
  MainSession s;
  startEmpty(s);
  s.keys({"1"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "record_form");
  EXPECT_EQ(s.screen().attributeAt(1, 20), 0x40) << "title black on red";
  EXPECT_EQ(s.screen().attributeAt(3, 5), 0x06) << "labels brown on black";
  EXPECT_EQ(s.text(1, 63, 2), "1 ");
  EXPECT_EQ(s.text(15, 14, 12), "░░░░░░░░░░░R") << "the record type label covers the last zip cell";
  EXPECT_EQ(s.screen().row(), 3);
  EXPECT_EQ(s.screen().column(), 28) << "the editor starts at the first name";
  EXPECT_GE(s.terminal.discarded, 1) << "type-ahead is discarded";
}

// Nothing is read from the file until the program has been left, as that is when this test has the
// records filed.
TEST(RecordEntry, TypedRecordsLandInTheTableAndTheFileByteForByte) {
  MainSession s;
  startEmpty(s);
  s.platform().keyboard.setCapsLock(true);
  s.keys({"1"});
  EXPECT_FALSE(s.platform().keyboard.capsLock()) << "the editor clears Caps Lock";
  typeFields(s, kAlice);
  EXPECT_EQ(s.text(21, 2, 21), "Is the above correct?");
  s.keys({"y"});
  EXPECT_EQ(s.text(23, 2, 21), "(A)nother or (C)lose:");
  s.keys({"a"});
  EXPECT_EQ(s.text(1, 63, 2), "2 ");
  typeFields(s, kAlice);
  s.keys({"y", "c"});
  EXPECT_EQ(s.block().recordCount, 2);
  EXPECT_EQ(s.text(24, 24, 34), "  FILE IN USE: NEW.DAT    1% FULL ");
  s.keys({"E", "n"});
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.readFile("NEW.DAT"), addressFile({aliceRecord("1"), aliceRecord("2")}));
}

TEST(RecordEntry, ANewRecordStartsEmptyWhateverStoodAtItsPosition) {
  // What a deleted record or a file's stray lines left past the count.
  MainSession s;
  s.clock.set(2026, 12, 20);
  // The old record is put at position 2, just past the one record in use, which is where the new
  // one will go. The whole record is compared below, so any field left over from it would show.
  s.block().recordTable[2] = aliceRecord("7");
  s.startWithRecords(numberedRecords(1));
  s.keys({"1"});
  typeFields(s, {"Zed"});
  for (int i = 0; i < 13; ++i) s.keys({keys::enter});
  s.keys({"y", "c"});
  Record expected;
  expected.number = "2";
  expected.firstName = "Zed";
  expected.expirationDate = "12-20-26";  // Enter on an empty date gives today's
  EXPECT_EQ(s.block().recordTable[2], expected);
}

// The program must forget that a list was shown before. Otherwise Esc in the new record would lead
// back there, and the + would page through the list instead of giving a beep.
TEST(RecordEntry, EscInANewRecordReturnsToTheMainMenuEvenAfterTheList) {
  MainSession s;
  s.startWithRecords(numberedRecords(3));
  s.keys({"2", "1", keys::enter});  // record 1 retrieved from the list
  ASSERT_EQ(s.text(3, 28, 6), "First1");
  s.keys({keys::esc});
  ASSERT_EQ(s.text(25, 1, 10), "<+>Forward") << "back at the list";
  s.keys({keys::esc, "1", "Ann", keys::enter, keys::esc});
  EXPECT_EQ(s.text(24, 24, 23), "  FILE IN USE: TEST.DAT") << "the main menu, not the list";
  EXPECT_EQ(s.block().recordTable[4].firstName, "Ann") << "the record stays with the fields ended";
  s.keys({"+"});
  EXPECT_EQ(s.shortBeeps(), 1) << "the keys act on the menu";
}

TEST(RecordEntry, FieldEditorRulesForEmptyBlankStarAndTheDateDefault) {
  MainSession s;
  s.clock.set(1986, 3, 7);
  s.startWithRecords({record("1", "Old", "Name", "Acme")});
  s.keys({"4", "1", "1", keys::enter, "a"});  // alter record 1
  // first name "*" erases; last name one blank keeps; salutation two blanks;
  // the rest Enter, which leaves them and gives the empty date today's date.
  s.keys({"*", keys::enter, " ", keys::enter, "  ", keys::enter});
  // Three fields are done, so ten Enters pass the 4th to the 13th. The 13th is the expiration
  // date, filled in as soon as it is ended; the 14th, the notes, is still open.
  for (int i = 0; i < 10; ++i) s.keys({keys::enter});
  EXPECT_EQ(s.text(17, 61, 8), "03-07-86");
  s.keys({keys::enter});
  const SharedBlock& b = s.block();
  EXPECT_EQ(b.recordTable[1].firstName, "");
  EXPECT_EQ(b.recordTable[1].lastName, "Name");
  EXPECT_EQ(b.recordTable[1].salutation, "  ");
  EXPECT_EQ(b.recordTable[1].company, "Acme");
  EXPECT_EQ(b.recordTable[1].expirationDate, "03-07-86");
}

// Three arrows copy Rob, and the typed x follows. Enter ends the value there, so the uncopied rest
// of Robert is dropped. In the next field five arrows copy Smith and the sixth beeps.
TEST(RecordEntry, RightArrowCopiesTheStoredValueAndBeepsAfterItsEnd) {
  MainSession s;
  s.startWithRecords({record("1", "Robert", "Smith")});
  s.keys({"4", "1", "1", keys::enter, "a"});
  s.keys({keys::right, keys::right, keys::right});
  EXPECT_EQ(s.shortBeeps(), 0);
  s.keys({"x", keys::enter});
  EXPECT_EQ(s.block().recordTable[1].firstName, "Robx");
  s.keys({keys::right, keys::right, keys::right, keys::right, keys::right, keys::right});
  EXPECT_EQ(s.shortBeeps(), 1) << "Smith has five characters";
  s.keys({keys::enter, keys::right});
  EXPECT_EQ(s.shortBeeps(), 2) << "an empty salutation has nothing to copy";
}

// After three characters the cursor is at column 31, and the left arrow takes it to 30 and drops
// the x. Typing b there gives Bob, not Boxb, so the text kept matches what the cursor shows.
TEST(RecordEntry, LeftArrowShowsTheStoredCharacterAndKeepsTheTypedTextInStep) {
  MainSession s;
  s.startWithRecords({record("1", "Robert", "Smith")});
  s.keys({"4", "1", "1", keys::enter, "a"});
  s.keys({"Bo", "x", keys::left});
  EXPECT_EQ(s.text(3, 28, 4), "Bobe") << "the stored 'b' shows again where 'x' was";
  EXPECT_EQ(s.screen().column(), 30);
  s.keys({"b", keys::enter});
  EXPECT_EQ(s.block().recordTable[1].firstName, "Bob");
  // Enter has moved on to the last name, so this arrow has nothing to its left.
  s.keys({keys::left});
  EXPECT_EQ(s.shortBeeps(), 1) << "at the field's first column";
}

// Backspace beeps when nothing has been typed yet; later it takes the c off abc.
TEST(RecordEntry, BackspaceAndTheLastColumn) {
  MainSession s;
  s.startWithRecords({record("1", "", "")});
  s.keys({"4", "1", "1", keys::enter, "a", keys::backspace});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({"abc", keys::backspace, keys::enter});
  EXPECT_EQ(s.block().recordTable[1].firstName, "ab");
  // The notes field starts at column 11: 75 characters run to column 80,
  // where the rest is written over and over but still kept.
  s.keys({KeyInput(std::string(12, '\r'))});
  // Columns 11 to 80 hold 70 characters, so the last five are all written at column 80, yet the
  // stored notes have the full 75.
  s.keys({std::string(75, 'n'), keys::enter});
  EXPECT_EQ(s.block().recordTable[1].notes, std::string(75, 'n'));
  EXPECT_EQ(s.text(19, 80, 1), "n");
}

// The record is counted and numbered although it was never finished or confirmed.
TEST(RecordEntry, EscMidRecordKeepsTheFieldsEndedSoFar) {
  MainSession s;
  startEmpty(s);
  s.keys({"1", "Ann", keys::enter, "Lee", keys::enter, "Annie", keys::esc});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(s.block().recordCount, 1);
  EXPECT_EQ(s.block().recordTable[1].number, "1");
  EXPECT_EQ(s.block().recordTable[1].firstName, "Ann");
  EXPECT_EQ(s.block().recordTable[1].lastName, "Lee");
  EXPECT_EQ(s.block().recordTable[1].salutation, "") << "the field being typed is dropped";
}

// The second pass keeps what the first one stored: only the first name is typed again, and 13
// Enters leave the rest. It ends in the record view, not at the question for another record.
TEST(RecordEntry, NotCorrectEditsAgainThenShowsTheRecord) {
  MainSession s;
  startEmpty(s);
  s.keys({"1"});
  typeFields(s, kAlice);
  s.keys({"N"});
  EXPECT_EQ(s.text(25, 25, 26), "Enter <*> to erase a field");
  typeFields(s, {"Alicia"});
  for (int i = 0; i < 13; ++i) s.keys({keys::enter});
  EXPECT_EQ(s.text(3, 28, 6), "Alicia");
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
}

// The next number is one more than the number stored in the last record, not the count plus one.
// The check reads three columns: 8 is padded with blanks, and for 999 it sees the first three
// digits of 1000.
TEST(RecordEntry, NumbersFollowTheNumberAtTheRecordCount) {
  // After record 7 comes 8; after a deleted last record (its number empty)
  // the next record gets 1.
  const std::pair<std::string, const char*> cases[] = {{"7", "8 "}, {"", "1 "}, {"999", "100"}};
  for (const auto& [last, expected] : cases) {
    MainSession s;
    s.startWithRecords({record("1", "A", "B"), record(last, "C", "D")});
    s.keys({"1"});
    EXPECT_EQ(s.text(1, 63, 3), std::string(expected) + (std::string(expected).size() < 3 ? " " : ""))
        << last;
    EXPECT_EQ(s.block().recordCount, 3);
  }
}

// Positions run from 1 to 300. The refusal must come before the count is raised, or the new record
// would be written past the end.
TEST(RecordEntry, AFullTableIsRefusedAndNothingIsWrittenPastIt) {
  MainSession s;
  s.startWithRecords(numberedRecords(300));
  s.keys({"1"});
  EXPECT_EQ(s.text(12, 26, 32), "ALL 300 RECORD PLACES ARE IN USE");
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.block().recordCount, 300);
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// Both sides of the limit in one session: record 300 is accepted and stored, and asking for
// another leaves the count at 300.
TEST(RecordEntry, TheLastFreePlaceCanBeFilledThenAnotherIsRefused) {
  MainSession s;
  s.startWithRecords(numberedRecords(299));
  s.keys({"1"});
  typeFields(s, kAlice);
  s.keys({"y", "a"});
  EXPECT_EQ(s.block().recordCount, 300);
  EXPECT_EQ(s.block().recordTable[300].number, "300");
  EXPECT_EQ(s.text(12, 26, 32), "ALL 300 RECORD PLACES ARE IN USE");
}

}  // namespace
}  // namespace quil::test
