// The recovery copy of records not yet filed, and the question at start that
// offers them back.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "calendar/calendar.h"
#include "common/recovery_copy.h"
#include "main/tests/main_test_support.h"
#include "sort/sort.h"

namespace quil::test {
namespace {

using namespace std::chrono_literals;

// The prompt is 44 characters long with its trailing space, which is the width the tests below
// read at row 15, column 20.
const std::string kPrompt = "Which Data File would you like to use today ";

// Numbers run from 1 without a gap, so a record's number equals its position and is one more than
// its index in this vector.
std::vector<Record> three() {
  return {record("1", "Ann", "Able", "A Co"), record("2", "Bob", "Baker", "B Co"),
          record("3", "Cy", "Cole", "C Co")};
}

// Opens a record from the main menu by way of the search menu's number search. The session must be
// at the main menu, or the "4" goes to some other screen.
void view(MainSession& s, const std::string& number) { s.keys({"4", "1", number, keys::enter}); }

// A copy in the folder as a run that ended badly would have left it, newer
// than its address file.
void leaveCopy(MainSession& s, const std::vector<Record>& records, const std::string& fileName = "TEST.DAT") {
  // The copy is encoded from a block of its own, so the session's block stays as it was and the
  // program can learn of these records only from the disk.
  SharedBlock block;
  putRecords(block, records);
  block.fileName = fileName;
  s.writeFile(RecoveryCopy::kFileName, encodeRecoveryCopy(block, "12-19-2026 17:45:10"));
  const auto file = s.directory / fileName;
  // Both files would otherwise carry nearly the same time. Moving the address file back an hour
  // makes the copy clearly the newer one, so an address file must be written before this call to
  // count as older.
  if (std::filesystem::exists(file))
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - 1h);
}

// Deleting one record is enough to bring the copy up to date, without leaving the view or filing
// anything.
TEST(RecoveryCopy, EveryChangeToTheTableIsKeptReadableByTheUserAlone) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(three()));
  s.startWithRecords(three());
  view(s, "2");
  s.keys({"d"});
  const auto kept = s.recoveryCopy();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->fileName, "TEST.DAT");
  // A deletion empties the number and keeps the position, so the count stays at 3 and the third
  // record is still found at position 3.
  EXPECT_EQ(kept->recordCount, 3);
  EXPECT_EQ((*kept->table)[2].number, "") << "the deletion is in the copy";
  EXPECT_EQ((*kept->table)[3], three()[2]);
  struct stat info {};
  ASSERT_EQ(::stat((s.directory / RecoveryCopy::kFileName).c_str(), &info), 0);
  // The mask keeps only the permission bits. 0600 lets the owner read and write and gives group
  // and others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The stat call above has shown that the copy is in the folder, so directoryEntries leaves it
  // out of its list and only an additional file would make this fail.
  EXPECT_TRUE(s.directoryEntries() == std::vector<std::string>{"TEST.DAT"})
      << "nothing half-written beside it";
}

// The main program with the tools it chains to, so that a chain comes back.
struct SystemSession : MainSession {
  // Registers the calendar and the sort under the names the main program chains to. A chain to a
  // name that is not added here ends the run, as the tests on a plain MainSession show through
  // leftTo.
  SystemSession() {
    add("QUIL8", runCalendar);
    add("QUIL5", runSort);
  }
};

// Out of last-name order, in number order.
std::vector<Record> unsorted() {
  // A sort by last name gives Able, Baker, Cole and so the numbers 2, 3, 1. A sort by number
  // leaves the order alone, which is what the cases below need to tell the two apart.
  return {record("1", "Cy", "Cole"), record("2", "Ann", "Able"), record("3", "Bob", "Baker")};
}

// A copy is kept, and offered after a closed terminal, only while the
// records in memory differ from their file as it was loaded: a chain to a
// tool and back, or a sort that leaves the order, changes nothing.
TEST(RecoveryCopy, OnlyRecordsThatDifferFromTheirFileAreKept) {
  // The keys start at the main menu and must lead back to it, since the test checks for that
  // screen before it looks at the copy.
  struct Case {
    const char* what;
    std::vector<KeyInput> keys;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the calendar and back", {"7", keys::esc}, false},
      {"a sort on the number, the order they have", {"3", "3", " "}, false},
      {"a sort on the last name, which changes the order", {"3", "4", " "}, true},
      {"a record deleted", {"4", "1", "2", keys::enter, "d", keys::esc}, true},
      {"a note", {"4", "1", "2", keys::enter, "n", "Call", keys::enter, keys::esc}, true},
      {"a record entered", {"1", "Dee", keys::enter}, true},
  };
  for (const Case& c : cases) {
    SystemSession s;
    s.writeFile("CLUB.DAT", addressFile(unsorted()));
    s.start("QUIL11");
    s.keys({"CLUB", keys::enter});
    for (const KeyInput& key : c.keys) s.keys({key});
    // The key list only types the first name. The thirteen remaining fields are passed through
    // empty, and "y" and "c" then finish the entry and return to the main menu.
    if (std::string(c.what) == "a record entered") {
      typeFields(s, std::vector<std::string>(13));
      s.keys({"y", "c"});
    }
    EXPECT_EQ(s.text(24, 24, 14), "  FILE IN USE:") << c.what << ": back at the main menu";
    EXPECT_EQ(s.recoveryCopy().has_value(), c.kept) << c.what;
    // Changes in memory must not reach the address file before the user files them, whether or not
    // a copy is kept.
    EXPECT_EQ(s.readFile("CLUB.DAT"), addressFile(unsorted())) << c.what;
  }
}

// Changed and changed back: the records are what the file holds again, and
// the copy goes.
TEST(RecoveryCopy, ACopyThatMatchesTheFileAgainIsRemoved) {
  // The first sort makes the order differ from the file and creates the copy. The second restores
  // 1, 2, 3, and the copy has to disappear although nothing was filed.
  SystemSession s;
  s.writeFile("CLUB.DAT", addressFile(unsorted()));
  s.start("QUIL11");
  s.keys({"CLUB", keys::enter, "3", "4", " "});
  ASSERT_TRUE(s.recoveryCopy()) << "sorted by last name";
  s.keys({"3", "3", " "});
  EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName)) << "sorted back into the file's order";
}

// A tool may never come back (a crash, a closed terminal): the chain keeps
// the records it hands on, once they differ from their file.
TEST(RecoveryCopy, AChainKeepsChangedRecordsForAToolThatMayNeverComeBack) {
  // A plain MainSession has no tools to run, so the chain stops at the hand-over. That is the
  // state on disk a tool would leave behind if it never returned.
  MainSession s;
  s.writeFile("CLUB.DAT", addressFile(unsorted()));
  s.start("QUIL11");
  s.keys({"CLUB", keys::enter, "8"});
  ASSERT_EQ(s.leftTo(), "QUIL10");
  EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName)) << "nothing differs from the file";

  MainSession changed;
  changed.writeFile("CLUB.DAT", addressFile(unsorted()));
  changed.start("QUIL11");
  // Deletes record 2 first and then chains to the sort, so the copy must hold the two live records
  // left, still under the name of the file they came from.
  changed.keys({"CLUB", keys::enter, "4", "1", "2", keys::enter, "d", keys::esc, "3", "4"});
  ASSERT_EQ(changed.leftTo(), "QUIL5");
  const auto kept = changed.recoveryCopy();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->liveRecords(), 2);
  EXPECT_EQ(kept->fileName, "CLUB.DAT");
}

// While the disk stays full the copy cannot follow the records typed: the
// user hears of it once, on the last row of the screen in view, and the
// copy follows again once there is room.
TEST(RecoveryCopy, ACopyThatCannotBeWrittenIsToldOnce) {
  const std::string kTold = "DISK FULL -- RECORDS NOT FILED ARE NO LONGER KEPT FOR RECOVERY";
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(three()));
  s.startWithRecords(three());
  // A copy must exist before the disk fills up, because its bytes are compared later to show that
  // a failed write leaves the previous copy whole.
  ASSERT_TRUE(s.recoveryCopy());
  const std::string before = s.readFile(RecoveryCopy::kFileName);
  s.files().faults().diskBytesLeft = 0;
  view(s, "2");
  s.keys({"d"});
  EXPECT_EQ(s.text(25, 10, 62), kTold);
  EXPECT_EQ(s.readFile(RecoveryCopy::kFileName), before) << "the last copy stays whole";
  // Record 3 is deleted while the disk is still full. This second failed write must stay silent,
  // so the message may not appear anywhere on the screen.
  s.keys({"a", "3", keys::enter, "d", keys::esc});
  EXPECT_EQ(s.text(25, 2, 10), "  Quil Off") << "the main menu's own last row";
  EXPECT_EQ(s.screen().dump().find("NO LONGER KEPT"), std::string::npos) << "told once";
  // Lifts the limit. One more deletion then writes the whole table again, so the copy also has the
  // two deletions that could not be written before.
  s.files().faults().diskBytesLeft.reset();
  s.keys({"4", "1", "1", keys::enter, "d"});
  const auto kept = s.recoveryCopy();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->liveRecords(), 0) << "every deletion is in the copy again";
  // A successful write has come between, so this failure counts as new and the message is due a
  // second time.
  s.files().faults().diskBytesLeft = 0;
  s.keys({keys::esc, "1", "Eve", keys::enter});
  EXPECT_NE(s.screen().dump().find(kTold), std::string::npos) << "a new run of trouble is told again";
}

// E and N both file the records on their way out, and the copy must go in both cases. A record is
// deleted first so that there is a copy to remove.
TEST(RecoveryCopy, FilingRemovesIt) {
  for (const char* choice : {"E", "N"}) {
    MainSession s;
    s.writeFile("TEST.DAT", addressFile(three()));
    s.startWithRecords(three());
    view(s, "1");
    s.keys({"d", keys::esc});
    ASSERT_TRUE(s.recoveryCopy()) << choice;
    s.keys({choice, "n"});
    EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName)) << choice;
    // Only N comes back to the file prompt. Loading the file just written gives records equal to
    // it, so no new copy may appear.
    if (std::string(choice) == "N") {
      s.keys({"TEST", keys::enter});
      EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName)) << "the file loaded again holds it all";
    }
  }
}

// The address file holds one record and the copy three positions, so the two differ and the
// question is asked. The number shown counts live records only, which makes it 2.
TEST(RecoveryQuestion, OffersTheRecordsOnAScreenOfTheirOwnAndYTakesThemBack) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(numberedRecords(1)));
  std::vector<Record> records = three();
  records[1].number = "";  // deleted, not filed: it stays deleted
  leaveCopy(s, records);
  s.start("QUIL11");
  EXPECT_EQ(s.text(10, 13, 55), "Records typed but not filed were kept from the last run");
  EXPECT_EQ(s.text(11, 20, 43), "(2 records, TEST.DAT, 12-19-2026 17:45:10).");
  EXPECT_EQ(s.text(13, 31, 19), "Recover them? (Y/N)");
  EXPECT_EQ(s.screen().dump().find("Which Data File"), std::string::npos) << "before the file prompt";
  // Only Y and N answer the question. Another key beeps and must leave the copy on disk, since it
  // may be the only place that holds these records.
  s.keys({"x"});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_TRUE(s.fileExists(RecoveryCopy::kFileName)) << "a slip of a key throws nothing away";
  s.keys({"y"});
  // Taking the records back restores the table position by position, with the gap at 2. They are
  // still unfiled, so the copy stays until E files them.
  EXPECT_EQ(s.text(24, 24, 35), "  FILE IN USE: TEST.DAT    1% FULL ");
  EXPECT_EQ(s.block().recordCount, 3);
  EXPECT_EQ(s.block().recordTable[3], records[2]);
  EXPECT_EQ(s.block().recordTable[2].number, "");
  EXPECT_TRUE(s.fileExists(RecoveryCopy::kFileName)) << "not filed yet";
  s.keys({"E", "n"});
  // Filing closes the gap: the deleted record is left out, and the one that was number 3 is
  // written as number 2.
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile({records[0], record("2", "Cy", "Cole", "C Co")}));
  EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName));
}

// The copy is newer than its file, but its records are the same. There is nothing to recover, so
// it is removed without a question.
TEST(RecoveryQuestion, ACopyThatHoldsWhatItsFileHoldsIsRemovedUnasked) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(three()));
  leaveCopy(s, three());
  s.start("QUIL11");
  EXPECT_EQ(s.text(15, 20, 44), kPrompt) << "straight to the file prompt";
  EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName));
}

// N gives up the kept records for good. The address file must keep what it had, here a single
// record.
TEST(RecoveryQuestion, NRemovesTheCopyAndGoesOnToTheFilePrompt) {
  MainSession s;
  s.writeFile("TEST.DAT", addressFile(numberedRecords(1)));
  leaveCopy(s, three());
  s.start("QUIL11");
  s.keys({"n"});
  EXPECT_EQ(s.text(15, 20, 44), kPrompt);
  EXPECT_FALSE(s.fileExists(RecoveryCopy::kFileName));
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile(numberedRecords(1)));
}

// There is no FRESH.DAT to compare with, which must not count against the copy. Filing the
// recovered records then creates the file.
TEST(RecoveryQuestion, ACopyForAFileNeverFiledIsOfferedToo) {
  MainSession s;
  leaveCopy(s, three(), "FRESH.DAT");
  s.start("QUIL11");
  // One character longer than the line for TEST.DAT, 44 instead of 43, and centred, so it starts
  // at column 19 instead of 20.
  EXPECT_EQ(s.text(11, 19, 44), "(3 records, FRESH.DAT, 12-19-2026 17:45:10).");
  s.keys({"y", "E", "n"});
  EXPECT_EQ(s.readFile("FRESH.DAT"), addressFile(three()));
}

// In each case the program goes to the file prompt without asking and leaves the copy on disk. Not
// offering a copy is different from N, which deletes it.
TEST(RecoveryQuestion, NothingIsAskedWithoutAWholeCopyNewerThanItsFile) {
  struct Case {
    const char* what;
    std::function<void(MainSession&)> setUp;
  };
  const std::vector<Case> cases = {
      {"the file was written after the copy",
       [](MainSession& s) {
         // The copy is written first here, so leaveCopy finds no address file to move back. The
         // file then gets a time one hour ahead, which makes it the newer of the two.
         leaveCopy(s, three());
         s.writeFile("TEST.DAT", addressFile(numberedRecords(1)));
         std::filesystem::last_write_time(s.directory / "TEST.DAT",
                                          std::filesystem::last_write_time(s.directory / "TEST.DAT") + 1h);
       }},
      {"a damaged copy",
       [](MainSession& s) {
         // Cuts the last nine bytes off a valid copy, as a write that stopped early would. The
         // start of the copy is still readable, so the damage shows only at the end.
         leaveCopy(s, three());
         const std::string whole = s.readFile(RecoveryCopy::kFileName);
         s.writeFile(RecoveryCopy::kFileName, whole.substr(0, whole.size() - 9));
       }},
      {"a name outside the folder", [](MainSession& s) { leaveCopy(s, three(), "../X.DAT"); }},
      {"another copy of the system works here",
       [](MainSession& s) {
         leaveCopy(s, three());
         // The folder lock belongs to another running copy, and the recovery copy may be that
         // run's own. It must be neither offered nor removed.
         s.folderLock.heldElsewhere = true;
       }},
  };
  for (const Case& c : cases) {
    MainSession s;
    c.setUp(s);
    s.start("QUIL11");
    // A held lock brings up a screen before the file prompt, and "c" goes on from it.
    if (s.folderLock.heldElsewhere) s.keys({"c"});
    EXPECT_EQ(s.text(15, 20, 44), kPrompt) << c.what;
    EXPECT_TRUE(s.fileExists(RecoveryCopy::kFileName)) << c.what;
  }
}

// Encodes and decodes without a session, so only the format is tested. A comma, quotation marks
// and an empty field are the values that a text format of separated fields most easily loses.
TEST(RecoveryCopy, ReadsBackExactlyWhatWasWritten) {
  SharedBlock block;
  std::vector<Record> records = three();
  records[0].notes = "a, \"quoted\" note";
  records[2].salutation = "";
  putRecords(block, records);
  block.fileName = "X.DAT";
  const std::string bytes = encodeRecoveryCopy(block, "01-02-2026 03:04:05");
  const auto back = decodeRecoveryCopy(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->fileName, "X.DAT");
  EXPECT_EQ(back->written, "01-02-2026 03:04:05");
  EXPECT_EQ(back->recordCount, 3);
  // The table counts from 1 and the vector from 0.
  for (int position = 1; position <= 3; ++position)
    EXPECT_EQ((*back->table)[position], records[position - 1]);
  // Tries the empty input and then every seventh length short of the whole. Each of these must be
  // refused rather than read as a shorter list of records.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7)
    EXPECT_FALSE(decodeRecoveryCopy(bytes.substr(0, cut))) << "cut at " << cut;
  // Surplus text after the end is refused too, so a copy is accepted only if it ends exactly where
  // it should.
  EXPECT_FALSE(decodeRecoveryCopy(bytes + "extra\n"));
}

}  // namespace
}  // namespace quil::test
