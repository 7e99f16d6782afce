/*
 * Reads and writes address records as runs of lines in the order of kFileOrder, with nothing in
 * the file to mark where one record ends. The readers therefore differ in when they look for the
 * end of the data, and appending must first bring the file to a whole number of records.
 */
#include "common/address_file.h"

#include "common/failure.h"
#include "common/numbers.h"

namespace quil {
namespace {

// The lines of a file's data; none when there is no such file.
long long linesIn(FileSystem& files, std::string_view name) {
  std::optional<FileReader> file = files.openIfThere(name);
  if (!file) return 0;
  long long lines = 0;
  for (; !file->atEnd(); ++lines) file->readLine();
  return lines;
}

}  // namespace

std::string nextRecordNumber(const RecordTable& table, int recordCount) {
  // Counts on from the last record's own number, not from the record count: if the third and last
  // record has number 7, the next gets 8.
  return recordNumberText(textToNumber(table[recordCount].number) + 1);
}

int RecordFileReader::readLinesInto(Record& record) {
  int lines = 0;
  for (const Field f : kFileOrder) {
    if (file_.atEnd()) break;
    record[f] = file_.readLine();
    ++lines;
  }
  return lines;
}

bool RecordFileReader::readInto(Record& record) { return readLinesInto(record) == kRecordFields; }

Record RecordFileReader::readWhole() {
  Record record;
  for (const Field f : kFileOrder) record[f] = file_.readLine();
  return record;
}

Record RecordFileReader::readAsFarAsItGoes() {
  Record record;
  for (const Field f : kFileOrder) {
    record[f] = file_.readLine();
    // Looking only after the line is read lets an empty file fail in readLine, while a short
    // record is returned as it is.
    if (file_.atEnd()) break;
  }
  return record;
}

RecordReading RecordFileReader::readInto(RecordTable& table, int first, int room,
                                         const std::function<void(int)>& afterRecord) {
  RecordReading reading;
  int position = first;
  while (!atEnd()) {
    if (reading.recordsRead == room || position >= RecordTable::kPositions) {
      // Read and dropped, since there is no room for them.
      Record further;
      // Only a whole record counts as waiting; a few leftover lines do not.
      reading.moreWaiting = readInto(further);
      break;
    }
    // A short record ends the load uncounted and without a call of afterRecord.
    if (!readInto(table[position])) break;
    ++reading.recordsRead;
    if (afterRecord) afterRecord(position);
    ++position;
  }
  return reading;
}

AllRecords RecordFileReader::readAll() {
  AllRecords all;
  for (;;) {
    Record record;
    const int lines = readLinesInto(record);
    // A file that ends exactly on a record comes here too, with 0 lines.
    if (lines < kRecordFields) {
      all.linesAfterLastRecord = lines;
      return all;
    }
    all.records.push_back(std::move(record));
  }
}

void writeRecord(FileWriter& file, const Record& record) {
  for (const Field f : kFileOrder) file.writeLine(record[f]);
}

void appendRecord(FileSystem& files, std::string_view name, const Record& record) {
  const long long linesOfLastRecord = linesIn(files, name) % kRecordFields;
  FileWriter file = files.openToWrite(name, FileSystem::Mode::Append);
  // With 32 lines, 2 belong to a cut record, so 13 empty ones bring the file to 45.
  if (linesOfLastRecord != 0)
    for (long long line = linesOfLastRecord; line < kRecordFields; ++line) file.writeLine("");
  writeRecord(file, record);
  file.close();
}

}  // namespace quil
