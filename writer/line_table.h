#pragma once
// The lines of the text: 500 slots chained by successor and predecessor
// numbers, the slots not in the text kept as a free pool. New lines are only
// ever appended after the last one and the pool hands slots out in
// increasing order, so a line's number is also its slot number.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace quil {

class LineTable {
 public:
  // Slots 1-500 can hold lines; slot 0 is never part of the text.
  static constexpr int kLastSlot = 500;

  LineTable() { reset({}); }

  // A text of one line holding `firstLine`; every other slot empty and back
  // in the pool, in increasing order.
  void reset(std::string firstLine);

  // The number of the text's last line, found by following the successors
  // from line 1.
  int lastLine() const;
  // 0 when there is none.
  int successor(int line) const { return successors_[index(line)]; }
  int predecessor(int line) const { return predecessors_[index(line)]; }
  bool inText(int line) const;
  bool poolEmpty() const { return pool_.empty(); }

  // Takes the next slot of the pool, makes it hold `text` and appends it
  // after the last line; nothing when the pool is empty.
  std::optional<int> append(std::string text);

  // Slot 0 and slots of the pool read as empty texts.
  const std::string& text(int line) const { return texts_[index(line)]; }
  void setText(int line, std::string text) {
    std::string& slot = texts_[index(line)];
    if (slot == text) return;
    slot = std::move(text);
    ++revision_;
  }

  // Goes up with every change of the lines, so that what was worked out
  // for the text as it stood (the copy kept of it) need not be worked out
  // again while it stands.
  std::uint64_t revision() const { return revision_; }

 private:
  static std::size_t index(int line);

  std::array<std::string, kLastSlot + 1> texts_;
  std::array<int, kLastSlot + 1> successors_{};
  std::array<int, kLastSlot + 1> predecessors_{};
  std::deque<int> pool_;
  std::uint64_t revision_ = 0;
};

}  // namespace quil
