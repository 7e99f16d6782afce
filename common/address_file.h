#pragma once
// Address records in files: 15 lines a record, fields in their file order,
// no header, no count. The address files and the working file QUIL7 share
// it.

#include <functional>
#include <vector>

#include "common/files.h"
#include "common/record.h"

namespace quil {

// The number a new record gets: one more than the number at the position of
// the record count (position 0, which is empty, while the table is empty).
std::string nextRecordNumber(const RecordTable& table, int recordCount);

// Reads whole records from an open file into positions from `first` on,
// as long as the file has data; a last record of fewer than 15 lines is
// not counted and its lines are left in the position after the last whole
// one. Calls `afterRecord` with the position after each whole record. At
// most `room` records are read; moreWaiting tells that a further whole
// record followed them (fewer lines than a record are not counted, there
// as anywhere).
struct RecordReading {
  int recordsRead = 0;
  bool moreWaiting = false;
};
RecordReading readRecords(FileSystem& files, int fileNumber, RecordTable& table, int first, int room,
                          const std::function<void(int)>& afterRecord = {});

// Every whole record of an open file, however many, in file order, for the
// tools that read a file without loading it into the record table. A last
// record of fewer than 15 lines is not one; its lines are counted.
struct AllRecords {
  std::vector<Record> records;
  int linesAfterLastRecord = 0;
};
AllRecords readAllRecords(FileSystem& files, int fileNumber);

// One record's 15 lines; reading past the end of the data fails (62).
Record readRecord(FileSystem& files, int fileNumber);

// The 15 fields of a record as 15 lines.
void writeRecord(FileSystem& files, int fileNumber, const Record& record);

// Adds a record at the end of an address file, made when missing. A last
// record cut short (its empty last fields never written, or the file cut
// off) is completed with empty lines first, so that the new record starts on
// a record's first line and both load whole. The file is opened and closed
// here under fileNumber.
void appendRecord(FileSystem& files, int fileNumber, std::string_view name, const Record& record);

}  // namespace quil
