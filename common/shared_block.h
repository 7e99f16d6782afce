#pragma once
// The one piece of state that survives a chain: the record table with its
// count, the menu choice, the current file name, the date and the
// ready-made decoration texts.

#include <array>
#include <string>

namespace quil {

struct SharedBlock {
  static constexpr int kPositions = 301;  // 0 to 300; position 0 holds no record
  static constexpr int kFieldSlots = 16;  // 0 to 15; slot 0 holds no field
  static constexpr int kRecordCapacity = 300;

  using RecordSlots = std::array<std::string, kFieldSlots>;
  std::array<RecordSlots, kPositions> recordTable;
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

  // Positions 1 to this hold records: the record count as a whole number,
  // never outside the table.
  int recordsInUse() const {
    if (recordCount <= 0) return 0;
    if (recordCount >= kRecordCapacity) return kRecordCapacity;
    return static_cast<int>(recordCount);
  }

  std::string& field(int position, int field) { return recordTable.at(position).at(field); }
  const std::string& field(int position, int field) const { return recordTable.at(position).at(field); }
};

}  // namespace quil
