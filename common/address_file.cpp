#include "common/address_file.h"

#include "common/failure.h"
#include "common/numbers.h"

namespace quil {
namespace {

// Whether the lines left make one more whole record; they are read, and
// dropped, since there is no room for them.
bool wholeRecordFollows(FileSystem& files, int fileNumber) {
  for (int line = 0; line < kRecordFields; ++line) {
    if (files.atEnd(fileNumber)) return false;
    files.readLine(fileNumber);
  }
  return true;
}

// The lines of a file's data; none when there is no such file.
long long linesIn(FileSystem& files, int fileNumber, std::string_view name) {
  try {
    files.open(fileNumber, name, FileSystem::Mode::Input);
  } catch (const Failure& failure) {
    if (failure.code() == failure::kFileNotFound) return 0;
    throw;
  }
  long long lines = 0;
  for (; !files.atEnd(fileNumber); ++lines) files.readLine(fileNumber);
  files.close(fileNumber);
  return lines;
}

}  // namespace

std::string nextRecordNumber(const RecordTable& table, int recordCount) {
  return recordNumberText(textToNumber(table[recordCount].number) + 1);
}

RecordReading readRecords(FileSystem& files, int fileNumber, RecordTable& table, int first, int room,
                          const std::function<void(int)>& afterRecord) {
  RecordReading reading;
  int position = first;
  while (!files.atEnd(fileNumber)) {
    if (reading.recordsRead == room || position >= RecordTable::kPositions) {
      reading.moreWaiting = wholeRecordFollows(files, fileNumber);
      break;
    }
    for (const Field f : kFileOrder) {
      if (files.atEnd(fileNumber)) return reading;
      table[position][f] = files.readLine(fileNumber);
    }
    ++reading.recordsRead;
    if (afterRecord) afterRecord(position);
    ++position;
  }
  return reading;
}

AllRecords readAllRecords(FileSystem& files, int fileNumber) {
  AllRecords all;
  Record record;
  int line = 0;
  while (!files.atEnd(fileNumber)) {
    record[kFileOrder[static_cast<std::size_t>(line)]] = files.readLine(fileNumber);
    if (++line < kRecordFields) continue;
    all.records.push_back(std::move(record));
    record = Record{};
    line = 0;
  }
  all.linesAfterLastRecord = line;
  return all;
}

Record readRecord(FileSystem& files, int fileNumber) {
  Record record;
  for (const Field f : kFileOrder) record[f] = files.readLine(fileNumber);
  return record;
}

void writeRecord(FileSystem& files, int fileNumber, const Record& record) {
  for (const Field f : kFileOrder) files.writeLine(fileNumber, record[f]);
}

void appendRecord(FileSystem& files, int fileNumber, std::string_view name, const Record& record) {
  const long long linesOfLastRecord = linesIn(files, fileNumber, name) % kRecordFields;
  files.open(fileNumber, name, FileSystem::Mode::Append);
  if (linesOfLastRecord != 0)
    for (long long line = linesOfLastRecord; line < kRecordFields; ++line) files.writeLine(fileNumber, "");
  writeRecord(files, fileNumber, record);
  files.close(fileNumber);
}

}  // namespace quil
