#pragma once
// The one piece of state that survives a chain: the record table with its
// count, the menu choice, the current file name, the date and the
// ready-made decoration texts.

#include <array>
#include <string>

#include "common/record.h"

namespace quil {

struct SharedBlock {
  static constexpr int kRecordCapacity = RecordTable::kCapacity;

  RecordTable recordTable;
  std::string menuChoice;
  float recordCount = 0;
  std::string bottomBorder;
  std::string topBorder;
  std::string spareText;
  std::string shadeBar;
  std::string panelBlank;
  std::string lineBlank;
  std::string date;
  std::string fileName;
  std::string fieldBackground;

  // The main program makes the decoration texts at every start, so a block
  // without them never passed through it: the word processor, the calendar
  // and the calculator then chain to it at once.
  bool startedWithoutMainProgram() const { return topBorder.empty(); }

  // Positions 1 to this hold records: the record count as a whole number,
  // never outside the table.
  int recordsInUse() const {
    if (recordCount <= 0) return 0;
    if (recordCount >= kRecordCapacity) return kRecordCapacity;
    return static_cast<int>(recordCount);
  }

  // A field of a position, both numbered from 1 as in the address file.
  std::string& field(int position, int fieldNumber) { return recordTable[position][fieldNumber]; }
  const std::string& field(int position, int fieldNumber) const { return recordTable[position][fieldNumber]; }
};

}  // namespace quil
