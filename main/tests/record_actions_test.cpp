/*
 * Drives the commands of the record view through typed keys: delete, alter, note and transfer to
 * another file. Each test starts a session on a few records, opens one by its number and then
 * checks the screen, the record table in the shared block and the files on the fake disk. Deleting
 * clears only a record's number, while a transfer empties the whole record, but not before the
 * target file has been written. The later tests therefore damage the target or make the disk fail,
 * and check that no record is lost or mixed with another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/address_file.h"
#include "common/failure.h"
#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// The fields not given here stay empty, among them the expiration date, which the Alter test
// relies on.
std::vector<Record> three() {
  return {record("1", "Ann", "Able", "A Co"), record("2", "Bob", "Baker", "B Co"),
          record("3", "Cy", "Cole", "C Co")};
}

// Opens the record through the search by number. The way in matters: Esc from a view opened by a
// search leads to the main menu.
void view(MainSession& s, const std::string& number) { s.keys({"4", "1", number, keys::enter}); }

// The records of a file as the next load would read them.
RecordReading loadInto(MainSession& s, const std::string& name, RecordTable& table) {
  // Records are numbered from position 1 of the table, so the first one read is at [1], not [0].
  return RecordFileReader(s.files(), name).readInto(table, 1, RecordTable::kCapacity);
}

// Deleting does not move the records or lower the count, which stays 3. The list skips the record
// with the empty number, so record 3 appears on the second row.
TEST(Delete, EmptiesTheNumberThenEscReturnsToTheMainMenu) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "2");
  s.keys({"d"});
  EXPECT_EQ(s.text(12, 38, 5), "DONE!");
  EXPECT_EQ(s.text(13, 30, 34), "<A>nother or <ESC>ape to Main Menu");
  EXPECT_EQ(s.block().recordTable[2].number, "");
  EXPECT_EQ(s.block().recordTable[2].lastName, "Baker") << "only the number goes";
  s.keys({keys::esc});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(s.block().recordCount, 3);
  s.keys({"2", "1"});
  EXPECT_EQ(s.text(2, 1, 3), "3  ") << "the record list closes up over it";
}

// The prompt is 16 characters from column 30, so it covers the DONE! at columns 38 to 42, while
// the line below it stays from the screen before.
TEST(Delete, AnotherDrawsTheNumberPromptOverTheDoneScreen) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "2");
  s.keys({"d", "a"});
  EXPECT_EQ(s.text(12, 30, 16), "Enter  Number:  ");
  EXPECT_EQ(s.text(13, 30, 13), "<A>nother or ");
  EXPECT_EQ(s.text(21, 32, 5), "     ") << "the escape line is not written again";
  s.keys({"3", keys::enter});
  EXPECT_EQ(s.text(5, 15, 4), "Cole");
}

// The search by name does not look at the number, so it still finds the deleted record. Leaving
// the program with E and n files the table, and that is where the record is dropped.
TEST(Delete, ADeletedRecordIsFoundByNameAndWrittenToNoFile) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "1");
  s.keys({"d", keys::esc, "4", "2", "Ann", keys::enter, "Able", keys::enter});
  EXPECT_EQ(s.text(5, 15, 4), "Able");
  s.keys({keys::esc, "E", "n"});
  auto expected = three();
  // Filing closes the gap: the records that were 2 and 3 are expected as 1 and 2.
  expected[1].number = "1";
  expected[2].number = "2";
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile({expected[1], expected[2]}));
}

// There are 14 fields to pass, as the number is not edited. Enter keeps each stored value, but an
// empty expiration date takes the date of the clock, set here to have a known result.
TEST(Alter, EnterEverywhereKeepsTheRecordButDatesAnEmptyExpiration) {
  MainSession s;
  s.clock.set(2026, 12, 20);
  s.startWithRecords(three());
  view(s, "1");
  s.keys({"A"});
  EXPECT_EQ(s.text(25, 25, 26), "Enter <*> to erase a field");
  for (int i = 0; i < 14; ++i) s.keys({keys::enter});
  Record expected = three()[0];
  expected.expirationDate = "12-20-26";
  EXPECT_EQ(s.block().recordTable[1], expected);
  EXPECT_EQ(s.text(22, 10, 6), "<C>all") << "the view is drawn again";
}

// Five Enters pass the first name, last name, salutation, title and telephone. The star goes into
// the sixth field, and eight more Enters finish the 14.
TEST(Alter, StarInTheCompanyFieldEmptiesIt) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "1");
  s.keys({"a"});
  for (int i = 0; i < 5; ++i) s.keys({keys::enter});
  s.keys({"*", keys::enter});
  for (int i = 0; i < 8; ++i) s.keys({keys::enter});
  EXPECT_EQ(s.block().recordTable[1].company, "");
}

// Each Enter stores its field at once, so Esc can drop only the one being typed. There is no going
// back to the record as it was before the edit.
TEST(Alter, EscAtTheFifthFieldKeepsTheFirstFour) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "1");
  s.keys(
      {"a", "F1", keys::enter, "L2", keys::enter, "S3", keys::enter, "T4", keys::enter, "(555)", keys::esc});
  const SharedBlock& b = s.block();
  EXPECT_EQ(b.recordTable[1].firstName, "F1");
  EXPECT_EQ(b.recordTable[1].lastName, "L2");
  EXPECT_EQ(b.recordTable[1].salutation, "S3");
  EXPECT_EQ(b.recordTable[1].title, "T4");
  EXPECT_EQ(b.recordTable[1].telephone, "") << "the field being edited keeps its old value";
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses") << "a search opened the view: the main menu";
}

// The count of discards is taken after the view is open, so that only those caused by the note
// would show. The second note is left with Esc, which keeps the first text and goes to the main
// menu.
TEST(Note, EditsTheNotesAloneAndReturnsToTheCommands) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "2");
  const int discardedBefore = s.terminal.discarded;
  s.keys({"n", "Call in May", keys::enter});
  EXPECT_EQ(s.block().recordTable[2].notes, "Call in May");
  EXPECT_EQ(s.text(19, 11, 11), "Call in May");
  EXPECT_EQ(s.terminal.discarded, discardedBefore) << "no type-ahead discarded for a note";
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
  s.keys({"n", "x", keys::esc});
  EXPECT_EQ(s.block().recordTable[2].notes, "Call in May");
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// The record's 15 lines are its number and 14 fields. In the table its place stays but is emptied
// altogether, so the list shows 1 and then 3.
TEST(Transfer, IntoANewFileWritesExactlyFifteenLinesAndShowsTheList) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(three()));
  s.startWithRecords(three());
  view(s, "2");
  s.keys({"t"});
  EXPECT_EQ(s.text(5, 1, 12), "TEST    .DAT");
  EXPECT_EQ(s.text(12, 25, 56), "Which file do you want to transfer it into?         .DAT");
  s.keys({"OTHER", keys::enter});
  EXPECT_EQ(s.readFile("OTHER.DAT"), addressFile({three()[1]}));
  EXPECT_EQ(s.block().recordTable[2], Record{}) << "every field emptied";
  EXPECT_EQ(s.text(1, 1, 1), "1");
  EXPECT_EQ(s.text(2, 1, 1), "3") << "the record list, without the transferred record";
  EXPECT_EQ(s.text(25, 1, 10), "<+>Forward");
}

// The name typed in small letters reaches the existing OTHER.DAT, and the directory shows no
// second file left behind. Unlike a deleted record, the transferred one is no longer found by
// name, because its name fields are emptied too.
TEST(Transfer, IntoAnExistingFileAppendsAndLeavesItsLines) {
  MainSession s;
  const std::string earlier = addressFile({record("1", "Zed", "Zulu")});
  s.writeFile("OTHER.DAT", earlier);
  s.startWithRecords(three());
  view(s, "3");
  s.keys({"t", "other", keys::enter});
  EXPECT_EQ(s.readFile("OTHER.DAT"), addressFile({record("1", "Zed", "Zulu"), three()[2]}));
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"OTHER.DAT"});
  s.keys({keys::esc, "4", "2", "Cy", keys::enter, "Cole", keys::enter});
  EXPECT_EQ(s.text(11, 30, 18), "Cy Cole NOT FOUND!") << "gone from every search";
}

// NINECHARS is one character too long and costs one beep. The next three names cost one each,
// which makes 4: a path, a name with a dot, and the file in use, recognised in small letters too.
// The prompt stays open throughout, so SAFE can be typed without pressing t again.
TEST(Transfer, NamesAreRefusedByTheFileNameRuleAndTheFileInUse) {
  MainSession s;
  s.startWithRecords(three());
  view(s, "1");
  s.keys({"t", "NINECHARS", keys::enter});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({"../x", keys::enter, "a.b", keys::enter, "test", keys::enter});
  EXPECT_EQ(s.shortBeeps(), 4) << "the file in use would lose the record at the next filing";
  EXPECT_TRUE(s.directoryEntries().empty());
  EXPECT_EQ(s.block().recordTable[1].lastName, "Able");
  s.keys({"SAFE", keys::enter});
  EXPECT_EQ(s.readFile("SAFE.DAT"), addressFile({three()[0]}));
}

// The prompt can be left without moving anything: Esc (also after some
// typing) goes back to the record on show, an empty name is a bad file
// name, reported, and then the main menu.
TEST(Transfer, EscOrAnEmptyNameLeavesThePromptWithNothingMoved) {
  struct Case {
    const char* what;
    std::vector<KeyInput> keys;
    int row, column;
    std::string shown;
  };
  // The place and text expected tell the two outcomes apart: row 5 shows the last name in the
  // record view, row 12 the error message.
  const std::vector<Case> cases = {
      {"Esc", {keys::esc}, 5, 15, "Baker"},
      {"Esc after typing", {"OTH", keys::esc}, 5, 15, "Baker"},
      {"an empty name", {keys::enter}, 12, 24, "  BAD FILE NAME. PLEASE TRY AGAIN "},
      {"blanks alone", {"   ", keys::enter}, 12, 24, "  BAD FILE NAME. PLEASE TRY AGAIN "},
  };
  for (const Case& c : cases) {
    MainSession s;
    s.writeFile("TEST.DAT", addressFile(three()));
    s.startWithRecords(three());
    view(s, "2");
    s.keys({"t"});
    for (const KeyInput& key : c.keys) s.keys({key});
    EXPECT_EQ(s.text(c.row, c.column, static_cast<int>(c.shown.size())), c.shown) << c.what;
    EXPECT_EQ(s.block().recordTable[2], three()[1]) << c.what;
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"TEST.DAT"}) << c.what;
    // The message waits for a key before the main menu comes up. After Esc the view is already
    // there and needs none.
    if (c.row == 12) {
      s.keys({" "});
      EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses") << c.what;
    } else {
      EXPECT_EQ(s.text(23, 10, 8), "<D>elete") << c.what << ": the record view's commands";
      EXPECT_EQ(s.screen().dump().find("Which file"), std::string::npos) << c.what << ": drawn afresh";
    }
    EXPECT_EQ(s.shortBeeps(), 0) << c.what;
  }
}

// The record cannot fit in 20 bytes, as its 15 line ends alone take 30. The record must leave the
// table only after the write has succeeded, or a full disk would lose it.
TEST(Transfer, AFailureLeavesTheRecordAndTheTargetAsTheyWere) {
  MainSession s;
  const std::string earlier = addressFile({record("1", "Zed", "Zulu")});
  s.writeFile("OTHER.DAT", earlier);
  s.startWithRecords(three());
  view(s, "2");
  s.files().faults().diskBytesLeft = 20;
  s.keys({"t", "OTHER", keys::enter});
  EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ");
  s.keys({" "});
  EXPECT_EQ(s.readFile("OTHER.DAT"), earlier);
  EXPECT_EQ(s.block().recordTable[2].lastName, "Baker");
  EXPECT_EQ(s.block().recordTable[2].number, "2");
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// A target that cannot be read whole is not replaced by the one record:
// nothing is written, and the record stays.
TEST(Transfer, ATargetThatCannotBeReadIsLeftAsItWasAndTheRecordKept) {
  // Twenty records of 15 lines have at least 600 bytes of line ends, so a read that stops after
  // 300 bytes breaks off inside the file.
  const std::string earlier = addressFile(numberedRecords(20));
  struct Case {
    const char* what;
    std::function<void(FakeFileSystem&)> fault;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a read error 300 bytes in", [](FakeFileSystem& f) { f.faults().readBytesLeft = 300; },
       " TROUBLE READING/WRITING DISK. "},
      {"an open refused", [](FakeFileSystem& f) { f.faults().nextOpenFails = failure::kBadFileMode; },
       " THIS FILE CANNOT BE USED     "},
  };
  // The fault is set when the prompt is already up, so that it strikes the transfer and not the
  // steps that lead to it.
  for (const Case& c : cases) {
    MainSession s;
    s.writeFile("OTHER.DAT", earlier);
    s.startWithRecords(three());
    view(s, "2");
    s.keys({"t"});
    c.fault(s.files());
    s.keys({"OTHER", keys::enter});
    EXPECT_EQ(s.text(12, 24, static_cast<int>(c.message.size())), c.message) << c.what;
    s.keys({" "});
    EXPECT_EQ(s.readFile("OTHER.DAT"), earlier) << c.what;
    EXPECT_EQ(s.block().recordTable[2], three()[1]) << c.what;
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"OTHER.DAT"}) << c.what;
  }
}

// The shapes the readers take; the transferred record must come out whole
// at the next load, not glued onto the target's last field.
TEST(Transfer, IntoAFileWhoseLastLineHasNoLineEndTheRecordArrivesWhole) {
  // The salutation is the last line of a record in the file. It is given a text so that gluing
  // would show: the number 2 of the next record would turn Sal into Sal2.
  Record zed = record("1", "Zed", "Zulu");
  zed.salutation = "Sal";
  std::string crlf = addressFile({zed});
  crlf.pop_back();  // the end mark
  // Takes off the last CR LF, so that the file ends right after Sal.
  crlf.resize(crlf.size() - 2);
  std::string lfOnly;
  for (const char c : crlf)
    if (c != '\r') lfOnly += c;
  const std::vector<std::pair<const char*, std::string>> shapes = {
      {"no CR LF before the end mark", crlf + "\x1A"},
      {"no end mark at all", crlf},
      {"LF-only lines, the last unended", lfOnly},
  };
  // The result is judged by loading the file again and not by its bytes, as the three shapes may
  // differ in their line ends.
  for (const auto& [what, bytes] : shapes) {
    MainSession s;
    s.writeFile("OTHER.DAT", bytes);
    s.startWithRecords(three());
    view(s, "2");
    s.keys({"t", "OTHER", keys::enter});
    auto table = std::make_unique<RecordTable>();
    const RecordReading reading = loadInto(s, "OTHER.DAT", *table);
    EXPECT_EQ(reading.recordsRead, 2) << what;
    EXPECT_EQ((*table)[1], zed) << what;
    EXPECT_EQ((*table)[2], three()[1]) << what;
  }
}

// A target whose last record was cut short (its empty last fields never
// written, or the file cut off): the short record is completed with empty
// lines first, so that both records load whole and in their own fields.
TEST(Transfer, IntoAFileWhoseLastRecordIsShortBothRecordsLoadWhole) {
  Record zed = record("1", "Zed", "Zulu");
  zed.variable = "Var";
  zed.notes = "Note";
  const std::string whole = addressFile({zed});
  // The lines of zed up to the given one, each with its CR LF.
  const auto firstLines = [&](int count) {
    // Each round moves end past the next CR LF. The count must not exceed the lines there are: a
    // failed find gives npos, and adding 2 wraps round to 1.
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) end = whole.find("\r\n", end) + 2;
    return whole.substr(0, end);
  };
  Record cut = zed;
  for (const Field f : {field::kExpirationDate, field::kNotes, field::kSalutation}) cut[f].clear();
  struct Case {
    const char* what;
    std::string bytes;
    Record first;  // what the target's record loads as afterwards
  };
  const std::vector<Case> cases = {
      {"the empty 15th line missing, no end mark", firstLines(14), zed},
      {"the empty 15th line missing, with the end mark", firstLines(14) + "\x1A", zed},
      {"cut after the 12th line", firstLines(12), cut},
      {"cut inside the 12th line, no line end", firstLines(12).substr(0, firstLines(12).size() - 2), cut},
  };
  // Without the added empty lines the reader would take the new record's first lines for the
  // missing ones. With 14 lines there, the number 2 would load as Zed's salutation and every later
  // field would be shifted.
  for (const Case& c : cases) {
    MainSession s;
    s.writeFile("OTHER.DAT", c.bytes);
    s.startWithRecords(three());
    view(s, "2");
    s.keys({"t", "OTHER", keys::enter});
    auto table = std::make_unique<RecordTable>();
    const RecordReading reading = loadInto(s, "OTHER.DAT", *table);
    EXPECT_EQ(reading.recordsRead, 2) << c.what;
    EXPECT_EQ((*table)[1], c.first) << c.what;
    EXPECT_EQ((*table)[2], three()[1]) << c.what;
  }
}

}  // namespace
}  // namespace quil::test
