// The three ways of reading records from a file, each against the same
// files: whole records, a last record cut short, and no record at all.

#include "common/address_file.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/harness/scratch_folder.h"
#include "common/tests/record_files.h"

namespace quil {
namespace {

using test::addressFile;
using test::failureCodeOf;

// Sets three of the fields and leaves the rest empty. The last name goes into the salutation too,
// so two test records never compare equal by chance.
Record numbered(const std::string& number, const std::string& lastName) {
  Record r;
  r.number = number;
  r.lastName = lastName;
  r.salutation = "Dear " + lastName;
  return r;
}

// Built before the tests run and never changed, so each test can compare what it read with them.
const Record kAble = numbered("1", "Able");
const Record kBaker = numbered("2", "Baker");

// The lines of whole records, without the end mark.
std::string recordLines(const std::vector<Record>& records) {
  // A reader stops at the end mark, the last byte, so it has to go before more lines can follow.
  const std::string file = addressFile(records);
  return file.substr(0, file.size() - 1);
}

// The first `lines` lines of a record's 15, as a file cut off there holds
// them.
std::string firstLines(const Record& r, int lines) {
  std::string bytes;
  // The order of lines in a file comes from kFileOrder, not from the field numbers, so line i
  // holds field kFileOrder[i].
  for (int i = 0; i < lines; ++i) bytes += r[kFileOrder[static_cast<std::size_t>(i)]] + "\r\n";
  return bytes;
}

// The counterpart of firstLines: the record a reader should make of those lines, with each field
// no line reached left empty.
Record withFirstFields(const Record& r, int fields) {
  Record cut;
  for (int i = 0; i < fields; ++i)
    cut[kFileOrder[static_cast<std::size_t>(i)]] = r[kFileOrder[static_cast<std::size_t>(i)]];
  return cut;
}

class RecordFiles : public ::testing::Test {
 protected:
  // Each in a file of its own, so that several can be open at once.
  RecordFileReader reader(const std::string& bytes) {
    // The counter goes up before it is used, so the first file is FILE1.DAT and no later one in
    // the same test replaces it.
    const std::string name = "FILE" + std::to_string(++filesMade) + ".DAT";
    folder.put(name, bytes);
    return RecordFileReader(files, name);
  }
  int filesMade = 0;
  // Declared before the file system, which takes its path: members are built in this order and
  // destroyed in reverse.
  const test::ScratchFolder folder{"records"};
  RealFileSystem files{folder.path()};
};

const Record kCole = numbered("3", "Cole");
// Two whole records and 4 lines of a third, 34 lines in all. It has to stay below the records it
// is made of, since constants in one file are initialised from top to bottom.
const std::string kTwoAndAShortOne = recordLines({kAble, kBaker}) + firstLines(kCole, 4) + "\x1a";

TEST_F(RecordFiles, LoadingLooksForTheEndBeforeEveryLineAndLeavesAShortRecordsLines) {
  RecordFileReader records = reader(kTwoAndAShortOne);
  RecordTable table;
  // Planted in a field the four lines do not reach, to show that loading does not clear a position
  // first.
  table[3].notes = "there before";
  std::vector<int> filled;
  const RecordReading reading =
      records.readInto(table, 1, 300, [&](int position) { filled.push_back(position); });
  EXPECT_EQ(reading.recordsRead, 2);
  EXPECT_FALSE(reading.moreWaiting);
  EXPECT_EQ(filled, (std::vector<int>{1, 2}));
  EXPECT_EQ(table[1], kAble);
  EXPECT_EQ(table[2], kBaker);
  EXPECT_EQ(table[3].number, "3") << "the short record's lines stay where they were read to";
  EXPECT_EQ(table[3].lastName, "Cole");
  EXPECT_EQ(table[3].notes, "there before") << "a field no line reached keeps its value";
  EXPECT_TRUE(records.atEnd());
}

TEST_F(RecordFiles, LoadingStopsAtTheRoomAndTellsOfAWholeRecordWaiting) {
  struct Case {
    std::string bytes;
    bool moreWaiting;
  };
  for (const Case& c : {Case{addressFile({kAble, kBaker}), true}, Case{kTwoAndAShortOne, true},
                        Case{addressFile({kAble}) + firstLines(kBaker, 14), false}}) {
    RecordFileReader records = reader(c.bytes);
    RecordTable table;
    // Start at position 1 with room for one record. In the first two files Baker follows whole,
    // which moreWaiting has to tell without storing him.
    const RecordReading reading = records.readInto(table, 1, 1);
    EXPECT_EQ(reading.recordsRead, 1);
    EXPECT_EQ(reading.moreWaiting, c.moreWaiting) << c.bytes.size();
    EXPECT_EQ(table[2], Record{}) << "nothing is read into a position past the room";
  }
}

TEST_F(RecordFiles, AWholeRecordIsFifteenLinesOrAFailure) {
  RecordFileReader records = reader(kTwoAndAShortOne);
  EXPECT_EQ(records.readWhole(), kAble);
  EXPECT_FALSE(records.atEnd());
  EXPECT_EQ(records.readWhole(), kBaker);
  // Four lines of Cole are still waiting, so atEnd() being false does not promise that a whole
  // record can be read.
  EXPECT_FALSE(records.atEnd());
  EXPECT_EQ(failureCodeOf([&] { records.readWhole(); }), failure::kInputPastEnd) << "the record cut short";

  // A file of no bytes and one of the end mark alone both hold no record.
  for (const char* empty : {"", "\x1a"}) {
    RecordFileReader none = reader(empty);
    EXPECT_EQ(failureCodeOf([&] { none.readWhole(); }), failure::kInputPastEnd);
  }
}

TEST_F(RecordFiles, ARecordAsFarAsItGoesIsTheLinesItHas) {
  RecordFileReader records = reader(kTwoAndAShortOne);
  EXPECT_EQ(records.readAsFarAsItGoes(), kAble);
  EXPECT_EQ(records.readAsFarAsItGoes(), kBaker);
  EXPECT_FALSE(records.atEnd());
  EXPECT_EQ(records.readAsFarAsItGoes(), withFirstFields(kCole, 4));
  EXPECT_TRUE(records.atEnd());
  // With no line left the call fails and does not hand back an empty record, so a caller has to
  // ask atEnd() first.
  EXPECT_EQ(failureCodeOf([&] { records.readAsFarAsItGoes(); }), failure::kInputPastEnd);

  RecordFileReader exact = reader(addressFile({kAble}));
  EXPECT_EQ(exact.readAsFarAsItGoes(), kAble);
  EXPECT_TRUE(exact.atEnd()) << "the end is seen right after the last line";

  for (const char* empty : {"", "\x1a"}) {
    RecordFileReader none = reader(empty);
    EXPECT_EQ(failureCodeOf([&] { none.readAsFarAsItGoes(); }), failure::kInputPastEnd);
  }
}

TEST_F(RecordFiles, TheReaderHoldsItsFileUntilItGoes) {
  {
    // The inner block ends the reader's life, and its destructor alone has to close the file.
    RecordFileReader records = reader(addressFile({kAble}));
    EXPECT_EQ(files.openCount(), 1u);
  }
  EXPECT_EQ(files.openCount(), 0u);
  EXPECT_EQ(failureCodeOf([&] { RecordFileReader(files, "NONE.DAT"); }), failure::kFileNotFound);
}

// A transfer completes a record cut short before the new one, so both load.
TEST_F(RecordFiles, AnAppendedRecordStartsOnARecordsFirstLine) {
  folder.put("TEST.DAT", recordLines({kAble}) + firstLines(kBaker, 3) + "\x1a");
  appendRecord(files, "test.dat", kCole);
  RecordFileReader records(files, "TEST.DAT");
  EXPECT_EQ(records.readWhole(), kAble);
  EXPECT_EQ(records.readWhole(), withFirstFields(kBaker, 3));
  EXPECT_EQ(records.readWhole(), kCole);
  EXPECT_TRUE(records.atEnd());

  // With no file there yet, appending makes one, end mark included.
  appendRecord(files, "NEW.DAT", kAble);
  EXPECT_EQ(folder.get("NEW.DAT"), addressFile({kAble}));
}

}  // namespace
}  // namespace quil
