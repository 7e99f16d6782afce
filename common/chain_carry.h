#pragma once
// Everything that crosses a chain, and the one format it crosses in: the
// shared block, the screen as the last program left it, the lock states,
// what the recovery copy knows of the records and what the terminal layer
// needs to go on without redrawing.
//
// The format is versioned and checked: a magic text, a version number, the
// parts in a fixed order and a checksum of it all. Every value is read back
// within its range, so a damaged or foreign carry gives nothing, never a
// crash and never a half-filled block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/recovery_copy.h"
#include "common/screen.h"
#include "common/shared_block.h"

namespace quil {

struct ChainCarry {
  SharedBlock block;
  Screen::State screen;
  bool capsLock = false;
  bool numLock = false;
  // What the recovery copy knows of the records in the block.
  RecoveryState recovery;
  // The terminal layer's own part, written with the same CarryWriter.
  std::string terminalState;
};

std::string serializeCarry(const ChainCarry& carry);
std::optional<ChainCarry> deserializeCarry(std::string_view bytes);

// The encoding of every part: little-endian whole numbers of a fixed width,
// texts with their length in front.
class CarryWriter {
 public:
  void number(std::uint64_t value, int bytes);
  void integer(int value) { number(static_cast<std::uint32_t>(value), 4); }
  void flag(bool value) { number(value ? 1 : 0, 1); }
  void text(std::string_view value);
  void real(float value);
  void cells(const Screen::Cells& cells);

  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Each read is false when the bytes run out or the value is outside the
// range the part allows; the caller then gives up on the whole carry.
class CarryReader {
 public:
  explicit CarryReader(std::string_view in) : in_(in) {}
  bool number(std::uint64_t& value, int bytes);
  bool small(int& value, int bytes, int lowest, int highest);
  bool integer(int& value, int lowest, int highest);
  bool flag(bool& value);
  bool text(std::string& value);
  bool real(float& value);
  bool cells(Screen::Cells& cells);
  // Exactly this many bytes, as they were written.
  bool raw(std::string& value, std::size_t size);
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

}  // namespace quil
