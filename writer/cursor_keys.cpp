// The cursor and editing keys: Enter, Up, the paging keys, the arrows,
// Home, End, Tab, Backspace, Del and Ins.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::newLine() {
  column_ = leftMargin();
  text_.store();
  nextLine();
}

// Up, PgUp, TOP and BOT throw away the keys typed ahead, so that a held key
// does not run on after the view moved.
void WriterProgram::up() {
  p_.keyboard.discardTypeAhead();
  if (currentLine() == 1) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  if (row_ > 1) {
    insertMode_ = false;
    text_.setCurrent(text_.lines().predecessor(currentLine()));
    --row_;
    text_.load();
    showStatus();
    p_.keyboard.discardTypeAhead();
    return;
  }
  if (currentLine() < 1 + kUpScrollLines) {
    p_.speaker.shortBeep();
    return;
  }
  top_ -= kUpScrollLines;
  drawText();
  text_.setCurrent(top_);
  row_ = 1;
  column_ = leftMargin();
  text_.load();
  showStatus();
}

void WriterProgram::pageUp() {
  p_.keyboard.discardTypeAhead();
  text_.store();
  if (top_ <= 1) {
    p_.speaker.shortBeep();
    return;
  }
  top_ = top_ <= kScrollLines ? 1 : top_ - kScrollLines;
  drawText();
  text_.setCurrent(top_);
  row_ = 1;
  column_ = leftMargin();
  showStatus();
  text_.load();
}

void WriterProgram::pageDown() {
  text_.store();
  if (top_ + kTextRows - 1 >= text_.lastLine()) {
    p_.speaker.shortBeep();
    return;
  }
  top_ += kScrollLines;
  drawText();
  text_.setCurrent(top_);
  row_ = 1;
  column_ = leftMargin();
  showStatus();
  text_.load();
}

void WriterProgram::right() {
  if (column_ == rightMargin()) {
    newLine();
    return;
  }
  ++column_;
  showStatus();
  insertMode_ = false;
}

void WriterProgram::left() {
  if (column_ == leftMargin()) return;
  --column_;
  insertMode_ = false;
  showStatus();
}

void WriterProgram::home() {
  column_ = leftMargin();
  showStatus();
  insertMode_ = false;
}

void WriterProgram::end() {
  text_.load();
  column_ = leftMargin() + usedLength(text_.work());
  if (column_ > rightMargin()) column_ = rightMargin();
  insertMode_ = false;
  showStatus();
}

// To the column after the next multiple of 4, when it is within the margins.
void WriterProgram::tab() {
  const int stop = (column_ + 4) / 4 * 4 + 1;
  if (stop >= leftMargin() && stop <= rightMargin()) column_ = stop;
  showStatus();
  insertMode_ = false;
}

void WriterProgram::rubOut() {
  if (column_ <= leftMargin()) {
    p_.speaker.shortBeep();
    return;
  }
  text_.store();
  text_.overtype(cursorPosition() - 1, ' ');
  writeText(row_, column_ - 1, " ");
  text_.store();
  --column_;
  insertMode_ = false;
}

void WriterProgram::deleteCharacter() {
  text_.store();
  const std::string moved = text_.remove(cursorPosition());
  hideCursor();
  // On the margin column there is no character to remove; the column is
  // written blank all the same.
  writeText(row_, column_, moved.empty() ? std::string(" ") : moved);
  text_.store();
  insertMode_ = false;
}

void WriterProgram::toggleInsertMode() {
  insertMode_ = !insertMode_;
  insertions_ = usedLength(text_.work());
}

}  // namespace quil
