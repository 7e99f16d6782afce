/*
 * Plays the question for a data file in a simulated session, at start-up and after New File. A
 * test lays out files, starts the program, types keys and then compares the screen by row and
 * column, the record table and the bytes left on disk. Order matters: a fault has to be set before
 * the key that runs into it, and a copy of the table taken after any filing that changes it. Two
 * rules run through the tests: a file that is refused or fails to load leaves table and count as
 * they were, and a file already on disk is not replaced by an empty one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/failure.h"
#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// Lengths given to text() are screen columns, not bytes: 44 for the sentence, 2 for "? " and 2 for
// the first shaded cells make 48, though a shaded cell takes more than one byte in the string.
const std::string kPrompt = "Which Data File would you like to use today ? ░░";

TEST(FileChoice, ListsTheAddressFilesAndAsksForOne) {
  MainSession s;
  for (const char* name : {"SMITH.DAT", "CLUB.DAT", "NOTES.TXT", "A.DAT", "B.DAT", "C.DAT", "D.DAT"})
    s.writeFile(name, "\x1A");
  s.start("QUIL11");
  EXPECT_SCREEN_GOLDEN(s.screen(), "file_prompt");
  EXPECT_EQ(s.screen().attributeAt(15, 20), 0x0E) << "yellow on black at start-up";
  EXPECT_EQ(s.text(15, 20, 48), kPrompt);
  // The entry begins at column 20 + 46 = 66, which leaves columns 66 to 73 for a name of eight
  // characters before the fixed extension.
  EXPECT_EQ(s.text(15, 74, 4), ".DAT");
}

TEST(FileChoice, WithNoAddressFileTheListingIsEmptyAndANewFileCanBeNamed) {
  MainSession s;
  s.start("QUIL11");
  EXPECT_EQ(s.row(10), std::string(80, ' '));
  EXPECT_EQ(s.text(15, 20, 48), kPrompt);
  s.keys({"first", keys::enter});
  EXPECT_EQ(s.text(16, 25, 35), "Is first.DAT a new datafile (Y/N)? ");
  s.keys({"y"});
  // A new file is made at the yes, and holds nothing but the end mark.
  EXPECT_EQ(s.readFile("first.DAT"), "\x1A");
  EXPECT_EQ(s.text(24, 24, 36), "  FILE IN USE: first.DAT    0% FULL ");
}

TEST(FileChoice, NamesThatAreNotPlainDosNamesAreRefusedLikeLongOnes) {
  // Besides the name of nine characters, the list has paths, dots, a blank, a wildcard and the
  // empty answer. They are turned down before any file is made, and a fresh session for each name
  // keeps the count of beeps at 1.
  for (const char* name : {"NINECHARS", "../X", "a/b", "..", "a.b", "two words", "a*", ""}) {
    MainSession s;
    s.start("QUIL11");
    s.keys({name, keys::enter});
    EXPECT_EQ(s.shortBeeps(), 1) << name;
    EXPECT_EQ(s.text(13, 20, 44), "Filename only. Must be 8 characters or less.") << name;
    EXPECT_EQ(s.text(15, 20, 48), kPrompt) << name;
    EXPECT_TRUE(s.directoryEntries().empty()) << name;
  }
}

// As with INPUT in BASIC, a comma splits the answer into two values where one is wanted, so the
// question is put again on the next row with a bare "? ".
TEST(FileChoice, ACommaGivesRedoFromStart) {
  MainSession s;
  s.start("QUIL11");
  s.keys({"ab,cd", keys::enter});
  EXPECT_EQ(s.text(16, 1, 16), "?Redo from start");
  EXPECT_EQ(s.text(17, 1, 2), "? ");
}

TEST(FileChoice, AnAnswerOtherThanYesSaysNotFoundAndAsksAgain) {
  MainSession s;
  s.start("QUIL11");
  s.keys({"NEWONE", keys::enter, "n"});
  EXPECT_EQ(s.text(13, 25, 37), "NEWONE.DAT NOT FOUND. PLEASE RE-ENTER");
  EXPECT_EQ(s.shortBeeps(), 1);
  // Declining must leave no file behind, so the new file may not be made before the answer is
  // known.
  EXPECT_FALSE(s.fileExists("NEWONE.DAT"));
  s.keys({"DOS", keys::enter});
  EXPECT_TRUE(s.ended());
}

TEST(FileChoice, DosInEitherCaseEndsTheSystem) {
  for (const char* word : {"DOS", "dos"}) {
    MainSession s;
    s.start("QUIL11");
    s.keys({word, keys::enter});
    EXPECT_TRUE(s.ended()) << word;
  }
}

TEST(FileChoice, LoadingReadsEveryRecordAndShowsTheMenu) {
  MainSession s;
  s.writeFile("CLUB.DAT", addressFile(numberedRecords(5)));
  s.start("QUIL11");
  s.keys({"CLUB", keys::enter});
  EXPECT_EQ(s.block().recordCount, 5);
  EXPECT_EQ(s.block().recordTable[5].lastName, "Last5");
  // The percentage is half the record count, since 300 records show as 150%. Five records come to
  // 2.5 and show as 2%.
  EXPECT_EQ(s.text(24, 24, 35), "  FILE IN USE: CLUB.DAT    2% FULL ");
}

TEST(FileChoice, AnExistingFileIsFoundWithoutRegardToCase) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(numberedRecords(2)));
  s.start("QUIL11");
  s.keys({"test", keys::enter});
  EXPECT_EQ(s.block().recordCount, 2);
  // The typed spelling is kept as the name in use, though the file on disk is TEST.DAT; filing has
  // to find that same file again.
  EXPECT_EQ(s.block().fileName, "test.DAT") << "the name as typed";
}

TEST(FileChoice, AnIncompleteLastRecordIsNotCounted) {
  MainSession s;
  std::string bytes = addressFile(numberedRecords(3));
  std::size_t cut = 0;
  // A record is 15 lines, so 15 * 2 + 7 = 37 line ends are stepped over: two whole records and
  // seven lines of the third. The cut also drops the end mark, so the file simply stops.
  for (int line = 0; line < 15 * 2 + 7; ++line) cut = bytes.find("\r\n", cut) + 2;
  s.writeFile("PART.DAT", bytes.substr(0, cut));
  s.start("QUIL11");
  s.keys({"PART", keys::enter});
  EXPECT_EQ(s.block().recordCount, 2);
  // The count decides what is a record, not the contents of a slot: slot 3 holds a first name
  // although the count is 2.
  EXPECT_EQ(s.block().recordTable[3].firstName, "First3") << "its lines stay after the last record";
}

TEST(FileChoice, AFileOfMoreThanThreeHundredRecordsIsRefusedWhole) {
  MainSession s;
  // The two files sit on either side of the limit. The one too long comes first, so the second
  // load also shows that a refusal does not stop the next choice.
  s.writeFile("BIG.DAT", addressFile(numberedRecords(301)));
  s.writeFile("OK.DAT", addressFile(numberedRecords(300)));
  s.start("QUIL11");
  s.keys({"BIG", keys::enter});
  EXPECT_EQ(s.block().recordCount, 0);
  EXPECT_EQ(s.text(13, 20, 61), "That file holds more than 300 records. Please choose another.");
  EXPECT_EQ(s.text(15, 20, 48), kPrompt);
  s.keys({"OK", keys::enter});
  EXPECT_EQ(s.block().recordCount, 300);
  EXPECT_EQ(s.readFile("BIG.DAT"), addressFile(numberedRecords(301))) << "left untouched";
}

TEST(FileChoice, OnlyAWholeRecordAfterTheThreeHundredthIsReasonToRefuse) {
  struct Case {
    const char* what;
    std::string extraLines;
    bool refused;
  };
  // The limit goes by whole records of 15 lines. Fourteen lines are one short and are let pass
  // whatever they hold, while fifteen make a record even when they are empty.
  const std::vector<Case> cases = {
      {"one empty line", "\r\n", false},
      {"fourteen lines",
       [] {
         std::string lines;
         for (int i = 0; i < 14; ++i) lines += "x\r\n";
         return lines;
       }(),
       false},
      {"a whole record of empty lines",
       [] {
         std::string lines;
         for (int i = 0; i < 15; ++i) lines += "\r\n";
         return lines;
       }(),
       true},
  };
  for (const Case& c : cases) {
    MainSession s;
    std::string bytes = addressFile(numberedRecords(300));
    // The end mark is the last byte, and reading ends there, so the extra lines go in just before
    // it.
    bytes.insert(bytes.size() - 1, c.extraLines);
    s.writeFile("FULL.DAT", bytes);
    s.start("QUIL11");
    s.keys({"FULL", keys::enter});
    if (c.refused) {
      EXPECT_EQ(s.text(13, 20, 37), "That file holds more than 300 records") << c.what;
      EXPECT_EQ(s.block().recordCount, 0) << c.what;
    } else {
      EXPECT_EQ(s.block().recordCount, 300) << c.what;
      EXPECT_EQ(s.text(24, 24, 37), "  FILE IN USE: FULL.DAT    150% FULL ") << c.what;
      // Slot 300 is the last one a file may fill; the extra lines must not have disturbed it.
      EXPECT_EQ(s.block().recordTable[300].lastName, "Last300") << c.what;
    }
  }
}

TEST(FileChoice, ARefusedFileLeavesTheTableAsItWas) {
  const auto empty = std::make_unique<RecordTable>();
  {
    SCOPED_TRACE("at start-up, with the table empty");
    MainSession s;
    s.writeFile("BIG.DAT", addressFile(numberedRecords(301)));
    s.writeFile("SMALL.DAT", addressFile(numberedRecords(100)));
    s.start("QUIL11");
    s.keys({"BIG", keys::enter});
    EXPECT_EQ(s.block().recordTable, *empty);
    s.keys({"SMALL", keys::enter});
    EXPECT_EQ(s.block().recordCount, 100);
    // Loading 100 records fills slots 1 to 100. Had the refused file reached the table, its
    // records would still stand in slots 101 to 300.
    EXPECT_EQ(s.block().recordTable[101], Record{}) << "nothing of the refused file past the loaded one";
    EXPECT_EQ(s.block().recordTable[300], Record{});
  }
  {
    SCOPED_TRACE("after New File, with records filed");
    MainSession s;
    s.writeFile("BIG.DAT", addressFile(numberedRecords(301)));
    std::vector<Record> records = numberedRecords(3);
    records[1].number = "";  // deleted: not filed, so it stays in the table
    s.startWithRecords(records);
    s.keys({"N", "n"});
    ASSERT_EQ(s.text(15, 20, 48), kPrompt);
    // Taken after New File has filed the records, because filing empties the slots it writes. What
    // is left to protect is the deleted record in slot 2.
    const auto before = std::make_unique<RecordTable>(s.block().recordTable);
    const float countBefore = s.block().recordCount;
    s.keys({"BIG", keys::enter});
    EXPECT_EQ(s.text(13, 20, 37), "That file holds more than 300 records");
    EXPECT_EQ(s.block().recordTable, *before);
    EXPECT_EQ(s.block().recordCount, countBefore);
  }
}

TEST(FileChoice, ANewFileThatCannotBeMadeIsReportedAndTheNameAskedAgain) {
  MainSession s;
  // With no room at all, not even the single byte of the end mark can be written, and no empty
  // directory entry may stay behind.
  s.files().faults().diskBytesLeft = 0;
  s.start("QUIL11");
  s.keys({"FULL", keys::enter, "y"});
  EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ");
  s.keys({" "});
  EXPECT_EQ(s.text(15, 20, 48), kPrompt);
  EXPECT_TRUE(s.directoryEntries().empty());
}

// A folder that answers "not there" once (an automounted or syncing one):
// the file that is there after all is loaded, never made anew over.
TEST(FileChoice, AFileFoundMissingOnceIsLoadedWhenItIsThereAtTheYes) {
  MainSession s;
  const std::string big = addressFile(numberedRecords(5));
  s.writeFile("BIG.DAT", big);
  s.start("QUIL11");
  // The fault is set after the start so that it is left for the open of the named file. It works
  // once: the name is answered with "not there", and the open at the yes finds the file.
  s.files().faults().nextOpenFails = failure::kFileNotFound;
  s.keys({"BIG", keys::enter});
  EXPECT_EQ(s.text(16, 25, 33), "Is BIG.DAT a new datafile (Y/N)? ");
  s.keys({"y"});
  EXPECT_EQ(s.text(24, 24, 34), "  FILE IN USE: BIG.DAT    2% FULL ");
  EXPECT_EQ(s.block().recordCount, 5);
  EXPECT_EQ(s.block().recordTable[5].lastName, "Last5");
  EXPECT_EQ(s.readFile("BIG.DAT"), big);
}

TEST(FileChoice, EveryReturnWithAnEmptyFileAsksForAFileAgain) {
  MainSession s;
  s.writeFile("EMPTY.DAT", "\x1A");
  s.start("QUIL11");
  s.keys({"EMPTY", keys::enter});
  EXPECT_EQ(s.text(24, 24, 36), "  FILE IN USE: EMPTY.DAT    0% FULL ");
  // With an empty file in use, menu key 8 hands over to QUIL10, and the count goes along as 0.
  s.keys({"8"});
  EXPECT_EQ(s.leftTo(), "QUIL10");
  EXPECT_EQ(s.block().recordCount, 0);
}

// A failing disk, a pulled stick or a lost share: what was read so far is
// no file to work with, since filing it would write the file short.
TEST(FileChoice, AReadErrorWhileLoadingIsReportedAndNothingOfTheFileIsKept) {
  const std::string clients = addressFile(numberedRecords(22));
  {
    SCOPED_TRACE("at start-up");
    MainSession s;
    s.writeFile("CLIENTS.DAT", clients);
    // The fault lies well inside the file: 22 records of 15 lines have 660 bytes in line ends
    // alone.
    s.files().faults().readBytesLeft = 300;
    s.start("QUIL11");
    s.keys({"CLIENTS", keys::enter});
    EXPECT_EQ(s.text(12, 24, 31), " TROUBLE READING/WRITING DISK. ");
    s.keys({" "});
    EXPECT_EQ(s.text(15, 20, 48), kPrompt) << "a file is asked for again";
    EXPECT_EQ(s.block().recordCount, 0);
    EXPECT_EQ(s.block().recordTable, *std::make_unique<RecordTable>());
    EXPECT_NE(s.block().fileName, "CLIENTS.DAT") << "not the file in use";
    EXPECT_EQ(s.readFile("CLIENTS.DAT"), clients);
  }
  {
    SCOPED_TRACE("after New File");
    MainSession s;
    s.writeFile("CLIENTS.DAT", clients);
    s.writeFile("TEST.DAT", addressFile(numberedRecords(2)));
    s.startWithRecords(numberedRecords(2));
    s.keys({"N", "n"});
    ASSERT_EQ(s.text(15, 20, 48), kPrompt);
    // Again copied after the filing done by New File, so that the comparison covers the failed
    // load and nothing else.
    const auto before = std::make_unique<RecordTable>(s.block().recordTable);
    const float countBefore = s.block().recordCount;
    s.files().faults().readBytesLeft = 300;
    s.keys({"CLIENTS", keys::enter});
    EXPECT_EQ(s.text(12, 24, 31), " TROUBLE READING/WRITING DISK. ");
    s.keys({" "});
    EXPECT_EQ(s.text(15, 20, 48), kPrompt);
    EXPECT_EQ(s.block().recordTable, *before);
    EXPECT_EQ(s.block().recordCount, countBefore);
    // The fault stays until it is reset; without this the second try would fail as well.
    s.files().faults().readBytesLeft.reset();
    // Loading and filing at once must give back the same bytes, which shows that no record was
    // lost or changed by the earlier failure.
    s.keys({"CLIENTS", keys::enter, "E", "n"});
    EXPECT_EQ(s.readFile("CLIENTS.DAT"), clients) << "loaded whole once the disk reads again";
  }
}

// Only a file that is not there is new: one that cannot be opened for any
// other reason must not be offered for replacing with an empty one.
TEST(FileChoice, AnOpenFailureOtherThanAMissingFileIsReportedNotOfferedAsNew) {
  for (const int code : {failure::kDiskWriteProtected, failure::kDiskNotReady, failure::kDiskMediaError}) {
    MainSession s;
    const std::string kept = addressFile(numberedRecords(3));
    s.writeFile("SHARED.DAT", kept);
    s.start("QUIL11");
    s.files().faults().nextOpenFails = code;
    s.keys({"SHARED", keys::enter});
    EXPECT_NE(s.text(16, 25, 10), "Is SHARED.") << code;
    EXPECT_EQ(s.text(14, 20, 48), ":::::      PRESS ANY KEY TO CONTINUE      ::::::") << code;
    // Here Y merely closes the box. If the new-file question were open instead, the same key would
    // agree to it, and the check of the file below would find an empty one.
    s.keys({"y"});
    EXPECT_EQ(s.text(15, 20, 48), kPrompt) << code;
    EXPECT_EQ(s.readFile("SHARED.DAT"), kept) << code;
    EXPECT_EQ(s.block().recordCount, 0) << code;
  }
}

// Reading stops at the record that is one too many: nothing after it is
// read, so a bad sector there is never met.
TEST(FileChoice, ReadingStopsOnceTheFileHoldsMoreThanThreeHundredRecords) {
  MainSession s;
  const std::string tooMany = addressFile(numberedRecords(301));
  s.writeFile("HUGE.DAT", addressFile(numberedRecords(1000)));
  // The budget covers exactly 301 records without an end mark, out of 1000. One more read would
  // bring up the disk trouble box in place of the refusal.
  s.files().faults().readBytesLeft = static_cast<long long>(tooMany.size()) - 1;
  s.start("QUIL11");
  s.keys({"HUGE", keys::enter});
  EXPECT_EQ(s.text(13, 20, 37), "That file holds more than 300 records");
  EXPECT_EQ(s.block().recordCount, 0);
}

}  // namespace
}  // namespace quil::test
