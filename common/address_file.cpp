#include "common/address_file.h"

#include "common/numbers.h"

namespace quil {

bool isLive(const SharedBlock& block, int position) {
  return textToNumber(block.field(position, field::kNumber)) > 0;
}

std::string recordNumberText(double number) { return plainNumber(number).substr(0, 3); }

std::string nextRecordNumber(const SharedBlock& block) {
  const int last = static_cast<int>(block.recordCount);
  return recordNumberText(textToNumber(block.field(last, field::kNumber)) + 1);
}

RecordReading readRecords(FileSystem& files, int fileNumber, SharedBlock& block, int first, int room,
                          const std::function<void(int)>& afterRecord) {
  RecordReading reading;
  int position = first;
  while (!files.atEnd(fileNumber)) {
    if (reading.recordsRead == room || position >= SharedBlock::kPositions) {
      reading.moreWaiting = true;
      break;
    }
    for (int f = 1; f <= kRecordFields; ++f) {
      if (files.atEnd(fileNumber)) return reading;
      block.field(position, f) = files.readLine(fileNumber);
    }
    ++reading.recordsRead;
    if (afterRecord) afterRecord(position);
    ++position;
  }
  return reading;
}

void writeRecord(FileSystem& files, int fileNumber, const SharedBlock& block, int position) {
  for (int f = 1; f <= kRecordFields; ++f) files.writeLine(fileNumber, block.field(position, f));
}

}  // namespace quil
