// The commands on whole lines and on the view: TOP, BOT, -LINE, +LINE,
// CLEAR, CENTER and PAGE.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::top() {
  p_.keyboard.discardTypeAhead();
  text_.store();
  text_.setCurrent(1);
  row_ = 1;
  top_ = 1;
  text_.load();
  drawText();
  column_ = leftMargin();
  showStatus();
}

void WriterProgram::bottom() {
  p_.keyboard.discardTypeAhead();
  text_.store();
  insertMode_ = false;
  hideCursor();
  const int last = text_.lastLine();
  if (top_ + kTextRows - 1 >= last) {
    text_.setCurrent(last);
    row_ = last - top_ + 1;
    text_.load();
    showStatus();
    return;
  }
  // The last line two rows above the bottom, the cursor's column kept.
  top_ = last - 20;
  drawText();
  text_.setCurrent(last);
  text_.load();
  // The row follows from the new top line: with 100 as the last line top_ is 80, and 100 - 80 + 1
  // gives 21.
  row_ = 21;
  showStatus();
}

void WriterProgram::deleteLine() {
  writeText(row_, leftMargin(), text_.blankLine());
  text_.deleteLine(currentLine());
  text_.load();
  drawRowsFrom(row_);
  text_.load();
}

bool WriterProgram::insertLine() {
  text_.store();
  const int target = currentLine() + 1;
  // Insert mode ends here even when the insertion is refused further down.
  insertMode_ = false;
  hideCursor();
  const int last = text_.lastLine();
  if (last >= TextBuffer::kLastLineToGrowFrom) {
    // The message appears only when the text stands exactly at the limit; beyond it the refusal is
    // silent.
    if (last == TextBuffer::kLastLineToGrowFrom) noMoreFreeLines();
    return false;
  }
  if (!text_.insertLineAfter(currentLine())) return false;
  ++row_;
  if (row_ > kTextRows) {
    // top_ grows by as much as row_ shrinks, so top_ + row_ - 1 still names the same line after
    // the scroll.
    top_ += kScrollLines;
    drawText();
    row_ -= kScrollLines;
  }
  text_.setCurrent(target);
  drawRowsFrom(row_);
  text_.load();
  showStatus();
  insertions_ = 0;
  return true;
}

void WriterProgram::clearText() { startWithEmptyText(); }

void WriterProgram::centreLine() {
  text_.load();
  // When nothing was centred the cursor stays on this line, as newLine() is not reached.
  if (!text_.centreWork()) return;
  text_.store();
  writeText(row_, leftMargin(), text_.shown(text_.work()));
  newLine();
}

void WriterProgram::pageBreak() {
  text_.markPageBreak();
  text_.store();
  p_.screen.setColours(palette_.magenta, colour::kBlack);
  writeText(row_, leftMargin(), text_.shown(text_.work()));
  brightWhiteOnBlack();
  newLine();
}

}  // namespace quil
