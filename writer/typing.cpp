// Typing a character in overtype and insert mode, the word wrap at the
// right margin, and the move to the next line that Enter, Down and the
// commands share.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::type(char character) {
  // A character that reaches the margin wraps the word onto the next line,
  // which it replaces, and one that fills an inserted line splits it: Ctrl-Z
  // can take either back.
  const bool movesLines = column_ + 1 >= rightMargin() || (insertMode_ && text_.width() <= insertions_ + 3);
  if (movesLines) text_.rememberBeforeChange(place());
  const bool typedInInsertMode = insertMode_;
  // The cursor stands on the margin column itself, past the line's last
  // character (End or Right put it there): the wrap goes first and the
  // character lands after the moved text, never outside the line. When the
  // moved word brought the line's end with it, the character goes in before
  // that end rather than over it.
  bool before = false;
  if (column_ >= rightMargin()) {
    text_.load();
    if (!wordWrap()) {
      p_.speaker.shortBeep();
      return;
    }
    before = usedLength(text_.work()) > cursorPosition() - 1;
  }
  std::string shown(1, character);
  ++column_;
  if (before) {
    shown = text_.insert(cursorPosition() - 1, character);
    text_.store();
  } else if (!insertMode_) {
    text_.load();
    text_.overtype(cursorPosition() - 1, character);
    text_.store();
  } else {
    shown = text_.insert(cursorPosition() - 1, character);
    text_.store();
    ++insertions_;
    if (text_.width() <= insertions_ + 2) {
      splitCurrentLine();
      shown = std::string(1, character);
    }
  }
  writeText(row_, column_ - 1, shown);
  if (column_ == rightMargin() && !wordWrap()) p_.speaker.shortBeep();
  if (character == ' ' && column_ >= rightMargin() - 5) {
    newLine();
    if (typedInInsertMode) insertMode_ = true;
  }
  showStatus();
}

// The insertions have pushed the line's end near the margin: what follows
// the cursor goes to a new line below, and typing goes on in this one.
void WriterProgram::splitCurrentLine() {
  const int line = currentLine();
  const std::string work = text_.work();
  if (!insertLine()) return;
  text_.setCurrent(line);
  text_.setWork(work);
  text_.splitAfter(column_ - leftMargin());
  --row_;
  drawRow(row_);
  drawRow(row_ + 1);
  insertMode_ = true;
  insertions_ = 0;
}

bool WriterProgram::wordWrap() {
  // With all 500 lines in use there is nowhere to move the word to: the
  // line stays as it is (the caller beeps).
  if (!text_.lineCanFollow()) return false;
  const bool scrolls = row_ == kTextRows;
  const auto wrapped = text_.wrap();
  if (!wrapped) return false;
  if (scrolls) {
    top_ += kScrollLines;
    row_ -= kScrollLines;
    drawText();
  }
  hideCursor();
  const int moved = text_.width() - wrapped->point;
  writeText(row_, leftMargin() + wrapped->point, std::string(static_cast<std::size_t>(moved), ' '));
  // The whole next row, not only the moved characters: the line that was
  // there has been replaced by them.
  drawRow(row_ + 1);
  insertMode_ = false;
  ++row_;
  column_ = leftMargin() + moved;
  return true;
}

void WriterProgram::nextLine() {
  if (currentLine() == TextBuffer::kLastLineToGrowFrom) {
    noMoreFreeLines();
    return;
  }
  insertMode_ = false;
  hideCursor();
  text_.store();
  if (!text_.moveToNextLine()) return;
  ++row_;
  text_.load();
  showStatus();
  if (row_ > kTextRows) scrollDown();
}

// The cursor ran off the bottom row: the line it is on comes to row 6.
void WriterProgram::scrollDown() {
  top_ += kScrollLines;
  drawText();
  row_ -= kScrollLines;
  text_.load();
  showStatus();
}

}  // namespace quil
