#pragma once
// Address records in files: 15 lines a record, fields in their order, no
// header, no count. The address files and the working file QUIL7 share it.

#include <functional>

#include "common/files.h"
#include "common/shared_block.h"

namespace quil {

constexpr int kRecordFields = 15;

namespace field {
constexpr int kNumber = 1;
constexpr int kTitle = 2;
constexpr int kFirstName = 3;
constexpr int kLastName = 4;
constexpr int kCompany = 5;
constexpr int kStreet = 6;
constexpr int kCityState = 7;
constexpr int kTelephone = 8;
constexpr int kZipCode = 9;
constexpr int kRecordType = 10;
constexpr int kSubType = 11;
constexpr int kVariable = 12;
constexpr int kExpirationDate = 13;
constexpr int kNotes = 14;
constexpr int kSalutation = 15;
}  // namespace field

// A position is live while the numeric value of its number is above 0.
bool isLive(const SharedBlock& block, int position);

// The number a new record gets: one more than the number at the record count.
std::string nextRecordNumber(const SharedBlock& block);

// A record number as stored: the digits without sign blank, at most 3.
std::string recordNumberText(double number);

// Reads whole records from an open file into positions from `first` on,
// as long as the file has data; a last record of fewer than 15 lines is
// left uncounted in the position after the last whole one. Calls
// `afterRecord` with the position after each whole record. Returns the
// number of whole records read, which is at most `room`; reading stops
// with a record still waiting when the room is used up (see moreWaiting).
struct RecordReading {
  int recordsRead = 0;
  bool moreWaiting = false;
};
RecordReading readRecords(FileSystem& files, int fileNumber, SharedBlock& block, int first, int room,
                          const std::function<void(int)>& afterRecord = {});

// Writes the 15 fields of a position as 15 lines.
void writeRecord(FileSystem& files, int fileNumber, const SharedBlock& block, int position);

}  // namespace quil
