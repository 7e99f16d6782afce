/*
 * Turns a ChainCarry into one string of bytes and back. serializeCarry writes magic, version,
 * parts and checksum through one CarryWriter; deserializeCarry checks magic and checksum, then the
 * version, and only then reads the parts with a CarryReader that eats its view from the front. No
 * names or tags are written, so each write function and its read function must handle the same
 * values in the same order and widths. One failed read makes deserializeCarry return nothing,
 * which is why the read helpers may leave their targets half filled.
 */
#include "common/chain_carry.h"

#include <array>
#include <cstring>

namespace quil {
namespace {

constexpr std::string_view kMagic = "QUILCARRY";
// The first carry (version 1) had the version in its magic text and no
// terminal part of this encoding; version 2 carried 16 slots a record, a
// slot 0 that held nothing among them; version 3 had no part of the
// recovery copy. All are foreign now.
constexpr std::uint64_t kVersion = 4;
constexpr std::uint32_t kLongestText = 1u << 20;
constexpr int kChecksumBytes = 8;

std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : bytes) {
    // Through unsigned char, since a plain char may be signed: byte 0x80 would then widen with all
    // its upper bits set and the sum would differ between compilers.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

void writeRecord(CarryWriter& w, const Record& record) {
  for (const Field f : kFileOrder) w.text(record[f]);
}

bool readRecord(CarryReader& r, Record& record) {
  for (const Field f : kFileOrder)
    if (!r.text(record[f])) return false;
  return true;
}

// Every position of the table, each record's fields in file order.
void writeRecordTable(CarryWriter& w, const SharedBlock& block) {
  for (const Record& record : block.recordTable) writeRecord(w, record);
}

bool readRecordTable(CarryReader& r, SharedBlock& block) {
  for (Record& record : block.recordTable)
    if (!readRecord(r, record)) return false;
  return true;
}

// The block's texts besides the record table, in their order in the block.
template <typename Block>
auto textSlots(Block& block) {
  // Pointers, so that one list serves writeBlock on a const block and readBlock on one being
  // filled. Changing the order here changes the format and calls for a new kVersion.
  return std::array{&block.menuChoice, &block.bottomBorder,   &block.topBorder, &block.spareText,
                    &block.shadeBar,   &block.panelBlank,     &block.lineBlank, &block.date,
                    &block.fileName,   &block.fieldBackground};
}

void writeBlock(CarryWriter& w, const SharedBlock& block) {
  writeRecordTable(w, block);
  w.real(block.recordCount);
  for (const std::string* slot : textSlots(block)) w.text(*slot);
}

bool readBlock(CarryReader& r, SharedBlock& block) {
  if (!readRecordTable(r, block) || !r.real(block.recordCount)) return false;
  // The count is a float: real() has already refused a NaN, which would slip through both
  // comparisons, and an infinity fails here.
  if (block.recordCount < 0 || block.recordCount > SharedBlock::kRecordCapacity) return false;
  for (std::string* slot : textSlots(block))
    if (!r.text(*slot)) return false;
  return true;
}

void writeRecovery(CarryWriter& w, const RecoveryState& state) {
  w.flag(state.inTheirFile.has_value());
  if (state.inTheirFile) {
    w.text(state.inTheirFile->fileName);
    w.real(state.inTheirFile->recordCount);
    w.integer(static_cast<int>(state.inTheirFile->records.size()));
    for (const Record& record : state.inTheirFile->records) writeRecord(w, record);
  }
  w.flag(state.copyCurrent);
  w.flag(state.troubleTold);
}

bool readRecovery(CarryReader& r, RecoveryState& state) {
  bool known = false;
  if (!r.flag(known)) return false;
  if (known) {
    RecordsInUse& records = state.inTheirFile.emplace();
    int count = 0;
    if (!r.text(records.fileName) || !r.real(records.recordCount) ||
        !r.integer(count, 0, SharedBlock::kRecordCapacity))
      return false;
    // Only after integer() has held count to 0 through kRecordCapacity, so a damaged count cannot
    // ask for a huge allocation.
    records.records.resize(static_cast<std::size_t>(count));
    for (Record& record : records.records)
      if (!readRecord(r, record)) return false;
  }
  return r.flag(state.copyCurrent) && r.flag(state.troubleTold);
}

void writeScreen(CarryWriter& w, const Screen::State& s) {
  w.cells(s.cells);
  // One byte a value: number() keeps only the low 8 bits, so a row or column above 255 would not
  // come back right.
  for (const int value : {s.row, s.column}) w.number(static_cast<std::uint64_t>(value), 1);
  w.flag(s.pendingWrap);
  w.flag(s.cursorVisible);
  for (const int value : {s.cursorStart, s.cursorEnd, s.foreground, s.background, s.border})
    w.number(static_cast<std::uint64_t>(value), 1);
}

bool readScreen(CarryReader& r, Screen::State& s) {
  return r.cells(s.cells) && r.small(s.row, 1, 1, Screen::kRows) &&
         r.small(s.column, 1, 1, Screen::kColumns) && r.flag(s.pendingWrap) && r.flag(s.cursorVisible) &&
         r.small(s.cursorStart, 1, 0, 31) && r.small(s.cursorEnd, 1, 0, 31) &&
         r.small(s.foreground, 1, 0, 31) && r.small(s.background, 1, 0, 15) && r.small(s.border, 1, 0, 15);
}

}  // namespace

// Lowest byte first by shifting, so the result does not depend on the machine's byte order: 0x1234
// in 2 bytes goes out as 34 12. Bits that do not fit in the given width are dropped.
void CarryWriter::number(std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out_ += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void CarryWriter::text(std::string_view value) {
  number(value.size(), 4);
  out_.append(value);
}

void CarryWriter::real(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  number(bits, 4);
}

// No dimensions are written: writer and reader both walk Screen::Cells, two bytes a cell, so a
// change of its size changes the format.
void CarryWriter::cells(const Screen::Cells& cells) {
  for (const auto& line : cells)
    for (const Cell& cell : line) {
      number(cell.character, 1);
      number(cell.attribute, 1);
    }
}

// Takes nothing and leaves value untouched when fewer than bytes remain, so callers must test the
// result before they use it.
bool CarryReader::number(std::uint64_t& value, int bytes) {
  if (in_.size() < static_cast<std::size_t>(bytes)) return false;
  value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[static_cast<std::size_t>(i)]))
             << (8 * i);
  in_.remove_prefix(static_cast<std::size_t>(bytes));
  return true;
}

bool CarryReader::small(int& value, int bytes, int lowest, int highest) {
  std::uint64_t raw;
  // The upper bound is tested while the value is still wide and unsigned, so nothing too large is
  // narrowed to int; highest must not be negative.
  if (!number(raw, bytes) || raw > static_cast<std::uint64_t>(highest)) return false;
  value = static_cast<int>(raw);
  return value >= lowest;
}

bool CarryReader::integer(int& value, int lowest, int highest) {
  std::uint64_t raw;
  if (!number(raw, 4)) return false;
  // Undoes CarryWriter::integer: -1 was written as FF FF FF FF, is read as 4294967295 and becomes
  // -1 again when its 32 bits are copied.
  const auto narrow = static_cast<std::uint32_t>(raw);
  std::int32_t signedValue;
  std::memcpy(&signedValue, &narrow, sizeof signedValue);
  if (signedValue < lowest || signedValue > highest) return false;
  value = signedValue;
  return true;
}

bool CarryReader::flag(bool& value) {
  int raw;
  if (!small(raw, 1, 0, 1)) return false;
  value = raw == 1;
  return true;
}

bool CarryReader::text(std::string& value) {
  std::uint64_t size;
  if (!number(size, 4) || size > kLongestText) return false;
  return raw(value, size);
}

bool CarryReader::raw(std::string& value, std::size_t size) {
  if (size > in_.size()) return false;
  value.assign(in_.substr(0, size));
  in_.remove_prefix(size);
  return true;
}

bool CarryReader::real(float& value) {
  std::uint64_t bits;
  if (!number(bits, 4)) return false;
  const auto narrow = static_cast<std::uint32_t>(bits);
  std::memcpy(&value, &narrow, sizeof value);
  return value == value;  // not a NaN
}

bool CarryReader::cells(Screen::Cells& cells) {
  for (auto& line : cells)
    for (Cell& cell : line) {
      int character;
      int attribute;
      if (!small(character, 1, 0, 255) || !small(attribute, 1, 0, 255)) return false;
      cell = Cell{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute)};
    }
  return true;
}

std::string serializeCarry(const ChainCarry& carry) {
  CarryWriter w;
  for (const char c : kMagic) w.number(static_cast<unsigned char>(c), 1);
  w.number(kVersion, 2);
  writeBlock(w, carry.block);
  writeScreen(w, carry.screen);
  w.flag(carry.capsLock);
  w.flag(carry.numLock);
  writeRecovery(w, carry.recovery);
  w.text(carry.terminalState);
  // Taken before the checksum is appended, so it covers the magic, the version and every part but
  // not itself.
  const std::uint64_t sum = checksum(w.bytes());
  w.number(sum, kChecksumBytes);
  return w.take();
}

std::optional<ChainCarry> deserializeCarry(std::string_view bytes) {
  // The shortest length let through is 9 + 2 + 8 = 19 bytes; without that test the subtraction
  // below would wrap for a short input.
  if (bytes.size() < kMagic.size() + 2 + kChecksumBytes || !bytes.starts_with(kMagic)) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  CarryReader tail(bytes.substr(body.size()));
  std::uint64_t expected;
  if (!tail.number(expected, kChecksumBytes) || expected != checksum(body)) return std::nullopt;

  CarryReader r(body.substr(kMagic.size()));
  std::uint64_t version;
  if (!r.number(version, 2) || version != kVersion) return std::nullopt;
  ChainCarry carry;
  // The same order as in serializeCarry; done() refuses a carry with bytes left over, even if
  // every part was read.
  if (!readBlock(r, carry.block) || !readScreen(r, carry.screen) || !r.flag(carry.capsLock) ||
      !r.flag(carry.numLock) || !readRecovery(r, carry.recovery) || !r.text(carry.terminalState) || !r.done())
    return std::nullopt;
  return carry;
}

}  // namespace quil
