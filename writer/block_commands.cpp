// MARK, COPY, MOVE and -BLOCK on the screen: the text of the block is the
// TextBuffer's; here the marks are shown and the rows drawn again.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::mark() {
  text_.store();
  text_.load();
  const BlockEnd here{currentLine(), column_};
  if (!text_.markStarted()) {
    p_.screen.setColours(colour::kBlack, palette_.yellow);
    // On the margin column the cursor stands past the line's last character.
    const auto under = static_cast<std::size_t>(cursorPosition() - 1);
    writeText(row_, column_,
              under < static_cast<std::size_t>(text_.width()) ? text_.work().substr(under, 1) : " ");
    brightWhiteOnBlack();
    text_.startMark(here);
    return;
  }
  const BlockEnd start = *text_.markStarted();
  if (text_.endMark(here) == TextBuffer::MarkEnd::TooLong) {
    // Left started, the mark would end at some later press the user no
    // longer means as its end.
    p_.speaker.shortBeep();
    const int startRow = start.line - top_ + 1;
    if (startRow >= 1 && startRow <= kTextRows) drawRow(startRow);
    help_.note("  A BLOCK CAN HOLD 25 LINES AT MOST: THE MARK IS CANCELLED");
    return;
  }
  showBlock();
  showStatus();
}

// The block in brown where it stands on the screen, the last line as far
// as the mark went.
void WriterProgram::showBlock() {
  const Block& block = text_.block();
  p_.screen.setColours(palette_.brown, colour::kBlack);
  const auto count = static_cast<int>(block.lines.size());
  for (int index = 0; index < count; ++index) {
    const int row = block.start.line + index - top_ + 1;
    if (row < 1 || row > kTextRows) continue;
    const int column = index == 0 ? block.start.column : leftMargin();
    const std::string& text = block.lines[static_cast<std::size_t>(index)];
    writeInLine(row, column,
                index == count - 1 ? text.substr(0, static_cast<std::size_t>(block.lastLength)) : text);
  }
  brightWhiteOnBlack();
}

void WriterProgram::copyBlock() {
  if (!text_.blockMarked()) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  const int firstRow = row_;
  const int firstLine = currentLine();
  const int written = text_.copyBlock();
  insertMode_ = false;
  for (int index = 0; index < written; ++index) {
    const int row = firstRow + index;
    if (row > 0 && row <= kTextRows) writeText(row, leftMargin(), text_.shown(text_.line(firstLine + index)));
  }
  keepCursorOnScreen();
  text_.load();
  showStatus();
}

// After a copy past the bottom row the view scrolls as it does when the
// cursor runs off it.
void WriterProgram::keepCursorOnScreen() {
  row_ = currentLine() - top_ + 1;
  if (row_ <= kTextRows) return;
  while (row_ > kTextRows) {
    top_ += kScrollLines;
    row_ -= kScrollLines;
  }
  drawText();
}

void WriterProgram::deleteBlock() {
  if (!text_.blockMarked()) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  const int rememberedLine = currentLine();
  const int rememberedRow = row_;
  text_.deleteBlock();
  drawText();
  text_.setCurrent(rememberedLine);
  row_ = rememberedRow;
  showStatus();
  text_.load();
}

// The copy lands over the lines at the cursor before the block, as marked,
// is taken out.
void WriterProgram::moveBlock() {
  if (!text_.blockMarked()) {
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
