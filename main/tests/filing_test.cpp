/*
 * Covers the writing back of the records through the menu's E, which then ends the program, and N,
 * which then asks for another file. Both first offer to change the file name, so the keys run
 * choice, answer and, after a Y, the new name. Records with a number are written, renumbered and
 * taken out of the table; after Esc or a failed write, table and old file must be as before. The
 * tests compare whole files with addressFile() and list the directory to find leftovers.
 */
#include <gtest/gtest.h>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// An empty number marks a record as deleted. The empty salutation and the company with a comma and
// quotes put fields through the file format that a careless writer would drop or split.
std::vector<Record> threeWithSecondDeleted() {
  auto records = numberedRecords(3);
  records[1].number = "";
  records[0].salutation = "";
  records[2].company = "Acme, \"Inc\"";
  return records;
}

TEST(Filing, ExitWritesTheLiveRecordsRenumberedAndEnds) {
  MainSession s;
  s.writeFile("TEST.DAT", "old\x1A");
  s.startWithRecords(threeWithSecondDeleted());
  s.keys({"E"});
  EXPECT_EQ(s.text(10, 25, 41), "The file you are using is called TEST.DAT");
  EXPECT_EQ(s.text(12, 25, 43), "Would you like to CHANGE the File Name? [N]");
  s.keys({"n"});
  EXPECT_TRUE(s.ended());
  auto expected = threeWithSecondDeleted();
  // The numbers are given out afresh while writing: with record 2 deleted, record 3 is filed as
  // number 2.
  expected[2].number = "2";
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile({expected[0], expected[2]}));
  EXPECT_EQ(s.block().recordTable[1].lastName, "") << "written records leave the table";
  EXPECT_EQ(s.block().recordTable[2].lastName, "Last2") << "a deleted record is neither written nor emptied";
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"TEST.DAT"});
}

TEST(Filing, ANewNameWritesThereAndLeavesTheOldFileAsItWas) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(numberedRecords(1)));
  s.startWithRecords(numberedRecords(2));
  s.keys({"N", "Y"});
  EXPECT_EQ(s.text(14, 25, 36), "What is the NEW File name? ░░░░░░░░░");
  s.keys({"COPY", keys::enter});
  EXPECT_EQ(s.readFile("COPY.DAT"), addressFile(numberedRecords(2)));
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile(numberedRecords(1)));
  EXPECT_EQ(s.text(15, 20, 44), "Which Data File would you like to use today ") << "New File asks next";
  EXPECT_EQ(s.screen().attributeAt(15, 20), 0x0B) << "in the colours the menu left";
  // Choosing the copy reads it back, and two records show as 1% full.
  s.keys({"COPY", keys::enter});
  EXPECT_EQ(s.text(24, 24, 35), "  FILE IN USE: COPY.DAT    1% FULL ");
}

// A new name that names another address file holding records is a typo
// away from losing that file: it is replaced only after a Y.
TEST(Filing, ANewNameOfAnotherFileWithRecordsAsksBeforeReplacingIt) {
  const std::string big = addressFile(numberedRecords(300));
  struct Case {
    const char* what;
    std::vector<KeyInput> answer;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"Y replaces it", {"y"}, true},
      {"N asks for the name again", {"n"}, false},
      {"any other key is no yes", {keys::esc}, false},
  };
  for (const Case& c : cases) {
    MainSession s;
    s.writeFile("BIG.DAT", big);
    s.startWithRecords(numberedRecords(22));
    // The name is typed in small letters while the file is BIG.DAT, so the search for records to
    // lose has to ignore case too.
    s.keys({"N", "Y", "big", keys::enter});
    EXPECT_EQ(s.text(16, 25, 44), "big.DAT holds 300 records. Replace it? (Y/N)") << c.what;
    for (const KeyInput& key : c.answer) s.keys({key});
    // Compared whole, not printed: the file is long.
    if (c.replaced) {
      EXPECT_TRUE(s.readFile("BIG.DAT") == addressFile(numberedRecords(22))) << c.what;
      // After a yes the filing is over and New File moves on, so there is no name question left to
      // look at.
      continue;
    }
    EXPECT_TRUE(s.readFile("BIG.DAT") == big) << c.what;
    EXPECT_EQ(s.text(14, 25, 36), "What is the NEW File name? ░░░░░░░░░") << c.what;
    EXPECT_EQ(s.text(16, 25, 44), std::string(44, ' ')) << c.what << ": the question is gone";
    s.keys({"OTHER", keys::enter});
    EXPECT_TRUE(s.readFile("OTHER.DAT") == addressFile(numberedRecords(22))) << c.what;
    EXPECT_TRUE(s.readFile("BIG.DAT") == big) << c.what;
  }
}

// Nothing to lose, nothing asked: the file in use itself (in any case), a
// file that is not there, one without a whole record.
TEST(Filing, ANewNameOfAFileWithoutRecordsIsWrittenAtOnce) {
  // No key follows the name, so a session that stopped to ask would not have ended. TEST.DAT holds
  // three records and is replaced unasked because it is the file in use; SHORT.DAT has two lines
  // of the fifteen that make a record.
  for (const char* name : {"TEST", "test", "NEW", "EMPTY", "SHORT"}) {
    MainSession s;
    s.writeFile("TEST.DAT", addressFile(numberedRecords(3)));
    s.writeFile("EMPTY.DAT", "\x1A");
    s.writeFile("SHORT.DAT", "1\r\nMr.\r\n");
    s.startWithRecords(numberedRecords(2));
    s.keys({"E", "Y", name, keys::enter});
    EXPECT_TRUE(s.ended()) << name;
  }
}

TEST(Filing, ANewNameFollowsTheFileNameRule) {
  MainSession s;
  s.startWithRecords(numberedRecords(1));
  s.keys({"E", "y", "TOOLONGXX", keys::enter});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.text(12, 20, 44), "Filename only. Must be 8 characters or less.");
  s.keys({"../up", keys::enter});
  // Beeps add up over a session, so the second refusal brings the count to 2.
  EXPECT_EQ(s.shortBeeps(), 2);
  s.keys({"GOOD", keys::enter});
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"GOOD.DAT"});
}

TEST(Filing, EscAtTheQuestionKeepsEverythingInMemory) {
  for (const char* choice : {"E", "N"}) {
    MainSession s;
    s.startWithRecords(numberedRecords(2));
    // Esc comes before anything is written: the directory stays empty, and the menu shows the same
    // file in use.
    s.keys({choice, keys::esc});
    EXPECT_FALSE(s.finished()) << choice;
    EXPECT_EQ(s.block().recordTable[2].lastName, "Last2") << choice;
    EXPECT_EQ(s.text(24, 24, 35), "  FILE IN USE: TEST.DAT    1% FULL ") << choice;
    EXPECT_TRUE(s.directoryEntries().empty()) << choice;
  }
}

TEST(Filing, NoRecordsWritesTheEndMarkAlone) {
  MainSession s;
  s.writeFile("EMPTY.DAT", "\x1A");
  s.start("QUIL11");
  s.keys({"EMPTY", keys::enter, "E", "y", "NEW", keys::enter});
  EXPECT_EQ(s.readFile("NEW.DAT"), "\x1A");
}

TEST(Filing, ADiskFullOnTheWayLeavesTheOldFileAndTheRecordsAndTheProgramRuns) {
  MainSession s;
  const std::string old = addressFile(numberedRecords(1));
  s.writeFile("TEST.DAT", old);
  s.startWithRecords(numberedRecords(4));
  // Four records have 4 * 15 line ends, 120 bytes before any text, so 100 bytes run out on the
  // way.
  s.files().faults().diskBytesLeft = 100;
  s.keys({"E", "n"});
  EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ");
  s.keys({" "});
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.readFile("TEST.DAT"), old);
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"TEST.DAT"});
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(s.block().recordTable[p].lastName, "Last" + std::to_string(p));
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  // The same filing is tried again with room on the disk. The complete file shows that the failed
  // try lost neither records nor their order.
  s.files().faults().diskBytesLeft.reset();
  s.keys({"E", "n"});
  EXPECT_TRUE(s.ended());
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile(numberedRecords(4)));
}

TEST(Filing, WritesBackToTheFileThatWasReadWhateverTheCaseTyped) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(numberedRecords(2)));
  s.start("QUIL11");
  s.keys({"test", keys::enter, "E", "n"});
  EXPECT_TRUE(s.ended());
  // Filing under "test.DAT" has to reach TEST.DAT; a second spelling in the directory would mean
  // that a new file was made beside it.
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"TEST.DAT"});
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile(numberedRecords(2)));
}

}  // namespace
}  // namespace quil::test
