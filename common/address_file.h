#pragma once
// Address records in files: 15 lines a record, fields in their file order,
// no header, no count. The address files and the working file QUIL7 share
// it.

#include <functional>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/record.h"

namespace quil {

// The number a new record gets: one more than the number at the position of
// the record count (position 0, which is empty, while the table is empty).
std::string nextRecordNumber(const RecordTable& table, int recordCount);

// What a load of records read: recordsRead whole records, and whether a
// further whole record followed them when the room ran out.
struct RecordReading {
  int recordsRead = 0;
  bool moreWaiting = false;
};

// The records of an address file or of QUIL7, one after another. The data
// ends at the end mark or at the file's physical end, and each way of
// reading meets that end by a rule of its own:
//
// - Loading (readInto) looks for the end before every line, and so never
//   reads past it: a last record of fewer than 15 lines is no record, and
//   the lines it had are left where it was read to.
// - A whole record (readWhole) is 15 lines read before the end is looked
//   for: a record cut short, or none left at all (a QUIL7 without records),
//   fails with 62. The list of selected records and the form letters read
//   so, and test atEnd() after each record.
// - A record as far as it goes (readAsFarAsItGoes) looks for the end after
//   every line: a record cut short is the lines it has, its other fields
//   empty, and only a file with no line left fails (62). Envelopes and
//   labels read so, and the record read last is still printed.
// - All records (readAll) read as loading does, without the table's room:
//   for the tools that read a file whole. The lines of a short last
//   record are counted.
class RecordFileReader {
 public:
  explicit RecordFileReader(FileReader file) : file_(std::move(file)) {}
  // Opens the file for reading: 53 when it is missing.
  RecordFileReader(FileSystem& files, std::string_view name) : file_(files.openToRead(name)) {}

  bool atEnd() { return file_.atEnd(); }
  // True when all 15 lines were there; otherwise the lines that were are in
  // the record's first fields, and the fields after them are as they were.
  bool readInto(Record& record);
  Record readWhole();
  Record readAsFarAsItGoes();
  // Whole records into positions from `first` on, as long as the file has
  // data, calling afterRecord with each position filled; at most `room`
  // records. A short last record's lines are left in the position after
  // the last whole one.
  RecordReading readInto(RecordTable& table, int first, int room,
                         const std::function<void(int)>& afterRecord = {});
  struct AllRecords {
    std::vector<Record> records;
    int linesAfterLastRecord = 0;
  };
  AllRecords readAll();
  void close() { file_.close(); }

 private:
  // The lines of the next record read into it, looking for the end before
  // each: 15 for a whole record.
  int readLinesInto(Record& record);

  FileReader file_;
};

using AllRecords = RecordFileReader::AllRecords;

// The 15 fields of a record as 15 lines.
void writeRecord(FileWriter& file, const Record& record);

// Adds a record at the end of an address file, made when missing. A last
// record cut short (its empty last fields never written, or the file cut
// off) is completed with empty lines first, so that the new record starts on
// a record's first line and both load whole.
void appendRecord(FileSystem& files, std::string_view name, const Record& record);

}  // namespace quil
