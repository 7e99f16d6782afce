/*
 * Turns what a chain carries into one byte string and back: a magic mark, the record table, the
 * count, the other texts, the screen, the key locks and the terminal state, closed by a checksum.
 * Nothing in the bytes names a field, so serializeCarry() and deserializeCarry() must go through
 * the same items in the same order and widths. Reader consumes its input as it goes and reports
 * failure by returning false, on which the whole carry is dropped.
 */
#include "common/shared_block.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quil {
namespace {

constexpr std::string_view kMagic = "QUILCARRY2";
constexpr std::uint32_t kLongestText = 1u << 20;

// Each byte is mixed in by xor and the result multiplied, modulo 2^64, so order counts as well as
// content. The cast to unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

class Writer {
 public:
  // Lowest byte first, whatever the machine's own order: 300 in 4 bytes is 2C 01 00 00.
  void number(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  void text(std::string_view value) {
    number(value.size(), 4);
    out.append(value);
  }
  void real(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    number(bits, 4);
  }
  std::string out;
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool number(std::uint64_t& value, int bytes) {
    if (in_.size() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[i])) << (8 * i);
    in_.remove_prefix(static_cast<std::size_t>(bytes));
    return true;
  }
  bool small(int& value, int bytes, int low, int high) {
    std::uint64_t raw;
    if (!number(raw, bytes)) return false;
    value = static_cast<int>(raw);
    return raw <= static_cast<std::uint64_t>(high) && value >= low;
  }
  bool flag(bool& value) {
    int raw;
    if (!small(raw, 1, 0, 1)) return false;
    value = raw == 1;
    return true;
  }
  bool text(std::string& value) {
    std::uint64_t size;
    // The length is checked against the bytes left before anything is copied, so a false length
    // cannot read past the end.
    if (!number(size, 4) || size > kLongestText || size > in_.size()) return false;
    value.assign(in_.substr(0, size));
    in_.remove_prefix(size);
    return true;
  }
  bool real(float& value) {
    std::uint64_t bits;
    if (!number(bits, 4)) return false;
    const auto narrow = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &narrow, sizeof value);
    // A NaN would pass the range check on recordCount, as both comparisons with it are false.
    return value == value;  // not a NaN
  }
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

// The block's texts besides the record table, in their order in the block.
template <typename Block>
auto textSlots(Block& block) {
  // This order is the byte layout for both directions; the template lets the const block of the
  // writer and the changeable one of the reader share it.
  return std::array{&block.menuChoice, &block.bottomBorder,   &block.topBorder, &block.spareText,
                    &block.shadeBar,   &block.panelBlank,     &block.lineBlank, &block.date,
                    &block.fileName,   &block.fieldBackground};
}

}  // namespace

std::string serializeCarry(const ChainCarry& carry) {
  Writer w;
  w.out.append(kMagic);
  const SharedBlock& block = carry.block;
  for (const Record& record : block.recordTable)
    for (const Field f : kFileOrder) w.text(record[f]);
  w.real(block.recordCount);
  for (const std::string* slot : textSlots(block)) w.text(*slot);
  const Screen::State& s = carry.screen;
  for (const auto& line : s.cells)
    for (const Cell& cell : line) {
      w.number(cell.character, 1);
      w.number(cell.attribute, 1);
    }
  w.number(static_cast<std::uint64_t>(s.row), 1);
  w.number(static_cast<std::uint64_t>(s.column), 1);
  w.number(s.pendingWrap, 1);
  w.number(s.cursorVisible, 1);
  w.number(static_cast<std::uint64_t>(s.cursorStart), 1);
  w.number(static_cast<std::uint64_t>(s.cursorEnd), 1);
  w.number(static_cast<std::uint64_t>(s.foreground), 1);
  w.number(static_cast<std::uint64_t>(s.background), 1);
  w.number(static_cast<std::uint64_t>(s.border), 1);
  w.number(carry.capsLock, 1);
  w.number(carry.numLock, 1);
  w.text(carry.terminalState);
  // The sum is worked out before its own 8 bytes are appended, so it covers everything from the
  // magic to terminalState.
  w.number(checksum(w.out), 8);
  return w.out;
}

std::optional<ChainCarry> deserializeCarry(std::string_view bytes) {
  // At least 18 bytes are needed, 10 of magic and 8 of checksum; a shorter input could make the
  // subtraction below wrap.
  if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  Reader tail(bytes.substr(bytes.size() - 8));
  std::uint64_t expected;
  if (!tail.number(expected, 8) || expected != checksum(body)) return std::nullopt;

  ChainCarry carry;
  Reader r(body.substr(kMagic.size()));
  for (Record& record : carry.block.recordTable)
    for (const Field f : kFileOrder)
      if (!r.text(record[f])) return std::nullopt;
  if (!r.real(carry.block.recordCount)) return std::nullopt;
  if (carry.block.recordCount < 0 || carry.block.recordCount > SharedBlock::kRecordCapacity)
    return std::nullopt;
  for (std::string* slot : textSlots(carry.block))
    if (!r.text(*slot)) return std::nullopt;
  Screen::State& s = carry.screen;
  for (auto& line : s.cells)
    for (Cell& cell : line) {
      int character, attribute;
      if (!r.small(character, 1, 0, 255) || !r.small(attribute, 1, 0, 255)) return std::nullopt;
      cell = Cell{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute)};
    }
  // The || chain runs from left to right, so the order of these calls is the order of the bytes.
  // done() comes last and refuses bytes left over.
  if (!r.small(s.row, 1, 1, Screen::kRows) || !r.small(s.column, 1, 1, Screen::kColumns) ||
      !r.flag(s.pendingWrap) || !r.flag(s.cursorVisible) || !r.small(s.cursorStart, 1, 0, 31) ||
      !r.small(s.cursorEnd, 1, 0, 31) || !r.small(s.foreground, 1, 0, 31) ||
      !r.small(s.background, 1, 0, 15) || !r.small(s.border, 1, 0, 15) || !r.flag(carry.capsLock) ||
      !r.flag(carry.numLock) || !r.text(carry.terminalState) || !r.done())
    return std::nullopt;
  return carry;
}

}  // namespace quil
