// MARK, COPY, MOVE and -BLOCK: a block of up to 25 lines marked from one
// cursor position to another, copied over the lines at the cursor, and
// deleted from the text. The block stays marked until the next one is.

#include <algorithm>
#include <utility>

#include "writer/editor.h"

namespace quil {

void Editor::mark() {
  text_.store();
  text_.load();
  if (!marking_) {
    p_.screen.setColours(colour::kBlack, palette_.yellow);
    // On the margin column the cursor stands past the line's last character.
    const auto under = static_cast<std::size_t>(cursorPosition() - 1);
    writeText(row_, column_, under < text_.work().size() ? text_.work().substr(under, 1) : " ");
    brightWhiteOnBlack();
    blockStart_ = {currentLine(), column_};
    marking_ = true;
    return;
  }
  BlockEnd start = blockStart_;
  BlockEnd end{currentLine(), column_};
  // Marked from the end back to the start: the same block.
  if (end.line < start.line || (end.line == start.line && end.column < start.column)) std::swap(start, end);
  if (end.line - start.line + 1 > kBlockCapacity) {
    // The block buffer holds 25 lines; the mark stays started, waiting for
    // an end within reach.
    p_.speaker.shortBeep();
    return;
  }
  blockStart_ = start;
  blockEnd_ = end;
  blockLines_ = end.line - start.line + 1;
  const auto startAt = static_cast<std::size_t>(std::clamp(start.column - leftMargin(), 0, text_.width()));
  const auto endAt = static_cast<std::size_t>(std::clamp(end.column - leftMargin(), 0, text_.width()));
  if (blockLines_ == 1) {
    block_[0] = text_.fitted(text_.line(start.line)).substr(startAt, endAt - startAt + 1);
  } else {
    block_[0] = text_.fitted(text_.line(start.line)).substr(startAt);
    for (int line = start.line + 1; line < end.line; ++line)
      block_[static_cast<std::size_t>(line - start.line)] = text_.fitted(text_.line(line));
    block_[static_cast<std::size_t>(blockLines_ - 1)] =
        text_.fitted(text_.line(end.line)).substr(0, endAt + 1);
  }
  showBlock();
  std::string& lastBlockLine = block_[static_cast<std::size_t>(blockLines_ - 1)];
  lastBlockLine = text_.fitted(lastBlockLine);
  marking_ = false;
  showStatus();
}

// The block in brown where it stands on the screen.
void Editor::showBlock() {
  p_.screen.setColours(palette_.brown, colour::kBlack);
  for (int index = 0; index < blockLines_; ++index) {
    const int row = blockStart_.line + index - top_ + 1;
    if (row < 1 || row > kTextRows) continue;
    const int column = index == 0 ? blockStart_.column : leftMargin();
    writeText(row, column, block_[static_cast<std::size_t>(index)]);
  }
  brightWhiteOnBlack();
}

void Editor::copyBlock() {
  if (!blockMarked()) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  for (int index = 0; index < blockLines_; ++index) {
    const std::string& blockLine = block_[static_cast<std::size_t>(index)];
    if (row_ > 0 && row_ <= kTextRows) {
      writeText(row_, leftMargin(), text_.fitted(blockLine));
      ++row_;
    }
    text_.setLine(currentLine(), blockLine);
    insertMode_ = false;
    // With all 500 lines in use the copy ends on the last one rather than
    // writing the rest of the block over it.
    if (!text_.moveToNextLine()) break;
  }
  keepCursorOnScreen();
  text_.load();
  showStatus();
}

// After a copy past the bottom row the view scrolls as it does when the
// cursor runs off it.
void Editor::keepCursorOnScreen() {
  row_ = currentLine() - top_ + 1;
  if (row_ <= kTextRows) return;
  while (row_ > kTextRows) {
    top_ += kScrollLines;
    row_ -= kScrollLines;
  }
  drawText();
}

void Editor::deleteBlock() {
  if (!blockMarked()) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  const int rememberedLine = currentLine();
  const int rememberedRow = row_;
  const int width = text_.width();
  const auto startAt = static_cast<std::size_t>(std::clamp(blockStart_.column - leftMargin(), 0, width));
  const auto afterEnd = static_cast<std::size_t>(std::clamp(blockEnd_.column - leftMargin() + 1, 0, width));
  const int startLine = blockStart_.line;
  const int endLine = blockEnd_.line;
  std::string kept = text_.fitted(text_.line(startLine)).substr(0, startAt);
  if (startLine == endLine) {
    kept += text_.fitted(text_.line(startLine)).substr(afterEnd);
    text_.setLine(startLine, kept);
    if (usedLength(kept) == 0) text_.deleteLine(startLine);
  } else {
    text_.setLine(startLine, kept);
    const std::string endRest = text_.fitted(text_.line(endLine)).substr(afterEnd);
    text_.setLine(endLine, endRest);
    int first = startLine + 1;
    int last = endLine - 1;
    if (usedLength(endRest) == 0) last = endLine;
    if (startAt == 0) first = startLine;
    for (int removed = first; removed <= last; ++removed) text_.deleteLine(first);
  }
  drawText();
  text_.setCurrent(rememberedLine);
  row_ = rememberedRow;
  showStatus();
  text_.load();
}

// The copy lands over the lines at the cursor before the block, as marked,
// is taken out.
void Editor::moveBlock() {
  if (!blockMarked()) {
    p_.speaker.shortBeep();
    return;
  }
  const int rememberedLine = currentLine();
  const int rememberedRow = row_;
  const int rememberedTop = top_;
  copyBlock();
  top_ = rememberedTop;
  text_.setCurrent(rememberedLine);
  row_ = rememberedRow;
  text_.load();
  deleteBlock();
  text_.setCurrent(rememberedLine);
  row_ = rememberedRow;
  text_.load();
}

}  // namespace quil
