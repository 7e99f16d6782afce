#include "writer/line_table.h"

#include "common/failure.h"

namespace quil {

std::size_t LineTable::index(int line) {
  // A line number outside the table is a fault of the caller; it fails the
  // way an out-of-range argument does rather than reading past the table.
  if (line < 0 || line > kLastSlot) throw Failure(failure::kArgumentOutOfRange);
  return static_cast<std::size_t>(line);
}

void LineTable::reset(std::string firstLine) {
  for (std::string& text : texts_) text.clear();
  successors_.fill(0);
  predecessors_.fill(0);
  texts_[1] = std::move(firstLine);
  pool_.clear();
  for (int slot = 2; slot <= kLastSlot; ++slot) pool_.push_back(slot);
  ++revision_;
}

int LineTable::lastLine() const {
  int line = 1;
  while (successors_[index(line)] != 0) line = successors_[index(line)];
  return line;
}

bool LineTable::inText(int line) const {
  if (line < 1 || line > kLastSlot) return false;
  return line == 1 || predecessors_[index(line)] != 0;
}

std::optional<int> LineTable::append(std::string text) {
  if (pool_.empty()) return std::nullopt;
  const int slot = pool_.front();
  pool_.pop_front();
  const int last = lastLine();
  successors_[index(last)] = slot;
  predecessors_[index(slot)] = last;
  successors_[index(slot)] = 0;
  texts_[index(slot)] = std::move(text);
  ++revision_;
  return slot;
}

}  // namespace quil
