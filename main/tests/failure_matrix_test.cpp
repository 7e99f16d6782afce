// A read error and a write error at every record of every file the main
// program reads or writes: after each, the file on disk is whole as it was
// and the records in memory are what they were.

#include <gtest/gtest.h>

#include <memory>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// The table counts from 1, so these five records fill slots 1 to 5, and recordCount must still be
// 5 after a failed filing.
constexpr int kRecords = 5;

// The same five records serve as the file to load, the records to file, the transfer target and
// the selection. Each is measured alone below, so differing lengths, as "Company of Last5" may
// bring, do no harm to the fault points.
std::vector<Record> people() {
  std::vector<Record> records = numberedRecords(kRecords);
  for (Record& r : records) {
    r.company = "Company of " + r.lastName;
    r.notes = "notes, with a comma";
  }
  return records;
}

// The byte counts at which a fault lands inside each record of the file:
// one byte into record 1, 2, ... and one byte short of the whole file.
std::vector<long long> faultPoints(const std::vector<Record>& records) {
  std::vector<long long> points;
  // The running offset is where the next record starts. If five records took 100 bytes apiece, the
  // points would be 1, 101, 201, 301, 401 and 499: six runs for five records.
  long long before = 0;
  for (const Record& r : records) {
    points.push_back(before + 1);
    before += static_cast<long long>(addressFile({r}).size()) - 1;  // without its end mark
  }
  // The sum leaves out the end mark, so this point still falls inside the last record, in its
  // closing line end.
  points.push_back(before - 1);
  return points;
}

TEST(FailureMatrix, AReadErrorAtAnyRecordWhileLoadingKeepsNothingOfTheFile) {
  const std::string bytes = addressFile(people());
  for (const long long point : faultPoints(people())) {
    MainSession s;
    s.writeFile("CLIENTS.DAT", bytes);
    s.files().faults().readBytesLeft = point;
    s.start("QUIL11");
    s.keys({"CLIENTS", keys::enter});
    EXPECT_EQ(s.text(12, 24, 31), " TROUBLE READING/WRITING DISK. ") << point;
    s.keys({" "});
    EXPECT_EQ(s.block().recordCount, 0) << point;
    EXPECT_EQ(s.block().recordTable, *std::make_unique<RecordTable>()) << point;
    EXPECT_EQ(s.block().fileName, "") << point;
    EXPECT_EQ(s.readFile("CLIENTS.DAT"), bytes) << point;
  }
}

TEST(FailureMatrix, AWriteErrorAtAnyRecordWhileFilingKeepsTheOldFileAndTheRecords) {
  const std::string old = addressFile(numberedRecords(2));
  for (const long long point : faultPoints(people())) {
    for (const char* choice : {"E", "N"}) {
      MainSession s;
      s.writeFile("TEST.DAT", old);
      s.startWithRecords(people());
      // The copy has to be taken before the keys: a filing that succeeds empties the slots it has
      // written, so the comparison shows whether a failed one took records away too early.
      const auto before = std::make_unique<RecordTable>(s.block().recordTable);
      s.files().faults().diskBytesLeft = point;
      s.keys({choice, "n"});
      EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ") << point << choice;
      s.keys({" "});
      EXPECT_FALSE(s.ended()) << point << choice;
      EXPECT_EQ(s.readFile("TEST.DAT"), old) << point << choice;
      // A half-written file left beside the old one would show up here as a second entry.
      EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"TEST.DAT"}) << point << choice;
      EXPECT_EQ(s.block().recordTable, *before) << point << choice;
      EXPECT_EQ(s.block().recordCount, kRecords) << point << choice;
    }
  }
}

TEST(FailureMatrix, AReadOrWriteErrorDuringATransferKeepsTheTargetAndTheRecord) {
  const std::string target = addressFile(people());
  struct Fault {
    const char* what;
    long long point;
    bool read;
  };
  std::vector<Fault> faults;
  for (const long long point : faultPoints(people())) faults.push_back({"reading the target", point, true});
  // The writing faults start at 0 bytes, where nothing fits, and step by 3 through the length of
  // record 2 filed alone.
  for (long long point = 0; point < static_cast<long long>(addressFile({numberedRecords(3)[1]}).size());
       point += 3)
    faults.push_back({"writing the record", point, false});
  for (const Fault& fault : faults) {
    MainSession s;
    s.writeFile("OTHER.DAT", target);
    s.startWithRecords(numberedRecords(3));
    // Brings record 2 on show and starts the transfer. The fault is set after these keys and
    // before the target is named, so it can strike only from there on.
    s.keys({"4", "1", "2", keys::enter, "t"});
    if (fault.read)
      s.files().faults().readBytesLeft = fault.point;
    else
      s.files().faults().diskBytesLeft = fault.point;
    s.keys({"OTHER", keys::enter});
    EXPECT_EQ(s.text(14, 20, 48), ":::::      PRESS ANY KEY TO CONTINUE      ::::::")
        << fault.what << fault.point;
    s.keys({" "});
    EXPECT_EQ(s.readFile("OTHER.DAT"), target) << fault.what << fault.point;
    // The vector counts from 0 and the table from 1, so element 1 belongs in slot 2.
    EXPECT_EQ(s.block().recordTable[2], numberedRecords(3)[1]) << fault.what << fault.point;
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"OTHER.DAT"}) << fault.what << fault.point;
  }
}

TEST(FailureMatrix, AReadErrorAtAnyRecordOfTheSelectionLeavesTheTableAlone) {
  const std::string selection = addressFile(people());
  for (const long long point : faultPoints(people())) {
    MainSession s;
    s.writeFile("QUIL7", selection);
    // Three records in memory against five in the selection file: anything taken over from the
    // file before the error would change the table.
    s.startWithRecords(numberedRecords(3));
    const auto before = std::make_unique<RecordTable>(s.block().recordTable);
    s.files().faults().readBytesLeft = point;
    s.keys({"2", "2"});
    EXPECT_EQ(s.text(12, 24, 31), " TROUBLE READING/WRITING DISK. ") << point;
    s.keys({" "});
    EXPECT_EQ(s.block().recordTable, *before) << point;
    EXPECT_EQ(s.readFile("QUIL7"), selection) << point;
  }
}

}  // namespace
}  // namespace quil::test
