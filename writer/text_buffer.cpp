/*
 * Keeps the text as numbered lines in a line table, beside a work line, the editable copy of the
 * current one. Character edits and centring touch the work line alone until store puts it in the
 * table; wrap and splitAfter start from the work line and store their result. Deleting, inserting
 * and copying whole lines write to the table alone, so the work line can be out of date until load
 * is called. Text goes in through held, which makes it at least as long as the width, so that
 * character positions can index it directly.
 */
#include "writer/text_buffer.h"

#include <algorithm>
#include <utility>

namespace quil {
namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

bool isPageBreak(std::string_view text) { return text.find(kPageBreakMarker) != std::string_view::npos; }

int usedLength(std::string_view text) {
  for (std::size_t length = text.size(); length > 0; --length)
    if (!isBlank(text[length - 1])) return static_cast<int>(length);
  return 0;
}

void TextBuffer::clear() {
  blank_.assign(static_cast<std::size_t>(width()), ' ');
  lines_.reset(blank_);
  current_ = 1;
  work_ = blank_;
  markStart_.reset();
}

void TextBuffer::setText(const std::vector<std::string>& lines) {
  clear();
  if (lines.empty()) return;
  setLine(1, lines.front());
  for (std::size_t index = 1; index < lines.size(); ++index)
    if (!lines_.append(held(lines[index]))) break;
  work_ = held(line(current_));
}

// Reads the table, so changes of the work line not yet stored are missing from the result.
TextState TextBuffer::state() const {
  TextState state{margins_, {}};
  for (int number = 1; number != 0; number = lines_.successor(number)) state.lines.push_back(line(number));
  return state;
}

void TextBuffer::restore(const TextState& state, int current) {
  // The margins go in before the text, because setText holds each line at the current width. The
  // line number is clamped below in case it lies outside the text.
  margins_ = state.margins;
  blank_.assign(static_cast<std::size_t>(width()), ' ');
  setText(state.lines);
  current_ = std::clamp(current, 1, lastLine());
  work_ = held(line(current_));
}

std::optional<CursorPlace> TextBuffer::undo() {
  const auto step = undo_.takeBack(state());
  if (!step) return std::nullopt;
  restore(step->text, step->place.line);
  return step->place;
}

void TextBuffer::setMargins(Margins margins) {
  margins_ = margins;
  blank_.assign(static_cast<std::size_t>(width()), ' ');
  for (int number = 1; number != 0; number = lines_.successor(number)) setLine(number, line(number));
  // The work line is held again from itself, not loaded, so edits not yet stored survive.
  work_ = held(work_);
}

std::string TextBuffer::held(std::string_view text) const {
  const auto length = static_cast<std::size_t>(width());
  std::string line(text);
  if (line.size() < length) {
    line.append(length - line.size(), ' ');
  } else {
    // Only spaces are trimmed here, not control characters. Eighty blanks at a width of 70 find no
    // last character and come out as 70.
    const std::size_t last = line.find_last_not_of(' ');
    line.resize(std::max(length, last == std::string::npos ? 0 : last + 1));
  }
  return line;
}

std::string_view TextBuffer::shown(std::string_view line) const {
  const auto length = static_cast<std::size_t>(width());
  if (length < kPageBreakMarker.size() && isPageBreak(line)) return kPageBreakMarker;
  return line.substr(0, length);
}

void TextBuffer::overtype(int position, char character) {
  if (position < 1 || position > width()) return;
  work_[static_cast<std::size_t>(position - 1)] = character;
}

std::string TextBuffer::insert(int position, char character) {
  const int length = width();
  if (position < 1 || position > length) return {};
  const auto at = static_cast<std::size_t>(position - 1);
  work_.insert(at, 1, character);
  // A line of just the width that ended in a blank is trimmed back to the width here.
  work_ = held(work_);
  return work_.substr(at, static_cast<std::size_t>(length) - at);
}

std::string TextBuffer::remove(int position) {
  const int length = width();
  if (position < 1 || position > length) return {};
  const auto at = static_cast<std::size_t>(position - 1);
  work_.erase(at, 1);
  work_ = held(work_);
  return work_.substr(at, static_cast<std::size_t>(length) - at);
}

bool TextBuffer::moveToNextLine() {
  int next = lines_.successor(current_);
  if (next == 0) {
    const auto appended = lines_.append(blank_);
    if (!appended) return false;
    next = *appended;
  }
  // The work line still holds the old line's text after this; wrap fills it itself, other callers
  // need load.
  current_ = next;
  return true;
}

std::optional<TextBuffer::Wrap> TextBuffer::wrap() {
  // With every slot in use the moved word would have nowhere to go; the
  // line stays as it is rather than losing it.
  if (!lineCanFollow()) return std::nullopt;
  const int length = width();
  const std::string line = held(work_);
  int point = length - 5;
  // The position found equals the number of characters kept, the blank included. The scan starts
  // at the width, so blanks beyond it do not count.
  for (int position = length; position >= 1; --position)
    if (line[static_cast<std::size_t>(position - 1)] == ' ') {
      point = position;
      break;
    }
  Wrap wrapped{point, line.substr(static_cast<std::size_t>(point))};
  lines_.setText(current_, held(line.substr(0, static_cast<std::size_t>(point))));
  moveToNextLine();
  setWork(wrapped.moved);
  store();
  return wrapped;
}

void TextBuffer::splitAfter(int position) {
  const int next = lines_.successor(current_);
  if (next == 0 || position < 0) return;
  const std::string line = held(work_);
  const auto at = std::min(static_cast<std::size_t>(position), line.size());
  lines_.setText(next, held(line.substr(at)));
  setWork(line.substr(0, at));
  store();
}

void TextBuffer::deleteLine(int line) {
  const int last = lastLine();
  // Runs towards the last line, so each text is copied up before its own slot is overwritten.
  for (int number = line; number < last; ++number) lines_.setText(number, lines_.text(number + 1));
  lines_.setText(last, blank_);
}

bool TextBuffer::insertLineAfter(int line) {
  const auto appended = lines_.append(blank_);
  if (!appended) return false;
  for (int number = *appended; number > line + 1; --number) lines_.setText(number, lines_.text(number - 1));
  lines_.setText(line + 1, blank_);
  return true;
}

bool TextBuffer::centreWork() {
  const int used = usedLength(work_);
  // A blank line must leave here, or the search below would find no character to stop at.
  if (used == 0) return false;
  int first = 1;
  while (isBlank(work_[static_cast<std::size_t>(first - 1)])) ++first;
  const int length = used - first + 1;
  const int lead = std::max(0, (width() - length) / 2);
  setWork(std::string(static_cast<std::size_t>(lead), ' ') +
          work_.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(length)));
  return true;
}

TextBuffer::MarkEnd TextBuffer::endMark(BlockEnd at) {
  BlockEnd start = markStart_.value_or(at);
  BlockEnd end = at;
  // Marked from the end back to the start: the same block.
  if (end.line < start.line || (end.line == start.line && end.column < start.column)) std::swap(start, end);
  markStart_.reset();
  if (end.line - start.line + 1 > Block::kCapacity) return MarkEnd::TooLong;
  // A start on the margin column gives index 70 at a width of 70, one past the highest end index
  // of 69, so a block marked there alone has length 0.
  const auto startAt = static_cast<std::size_t>(std::clamp(start.column - margins_.left, 0, width()));
  // On the margin column the cursor stands past the width's last character.
  const auto endAt = static_cast<std::size_t>(std::clamp(end.column - margins_.left, 0, width() - 1));
  block_.start = start;
  block_.end = end;
  block_.lines.clear();
  if (start.line == end.line) {
    block_.lines.push_back(line(start.line).substr(startAt, endAt - startAt + 1));
  } else {
    block_.lines.push_back(line(start.line).substr(startAt));
    for (int number = start.line + 1; number < end.line; ++number) block_.lines.push_back(line(number));
    block_.lines.push_back(line(end.line).substr(0, endAt + 1));
  }
  // Taken before the padding, which hides how much was marked.
  block_.lastLength = static_cast<int>(block_.lines.back().size());
  block_.lines.back() = held(block_.lines.back());
  return MarkEnd::Marked;
}

int TextBuffer::copyBlock() {
  int written = 0;
  for (const std::string& blockLine : block_.lines) {
    setLine(current_, blockLine);
    ++written;
    // With all 500 lines in use the copy ends on the last one rather than
    // writing the rest of the block over it.
    if (!moveToNextLine()) break;
  }
  return written;
}

void TextBuffer::deleteBlock() {
  const auto startAt = static_cast<std::size_t>(std::clamp(block_.start.column - margins_.left, 0, width()));
  const auto afterEnd =
      static_cast<std::size_t>(std::clamp(block_.end.column - margins_.left + 1, 0, width()));
  const int startLine = block_.start.line;
  const int endLine = block_.end.line;
  std::string kept = line(startLine).substr(0, startAt);
  if (startLine == endLine) {
    kept += line(startLine).substr(afterEnd);
    setLine(startLine, kept);
    if (usedLength(kept) == 0) deleteLine(startLine);
    return;
  }
  // Both ends are cut while their line numbers still hold; the deletions shift what lies below.
  setLine(startLine, kept);
  const std::string endRest = line(endLine).substr(afterEnd);
  setLine(endLine, endRest);
  int first = startLine + 1;
  int last = endLine - 1;
  if (usedLength(endRest) == 0) last = endLine;
  if (startAt == 0) first = startLine;
  for (int removed = first; removed <= last; ++removed) deleteLine(first);
}

}  // namespace quil
