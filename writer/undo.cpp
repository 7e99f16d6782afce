// Ctrl-Z: the last change of whole lines taken back, the cursor where it
// stood before it.

#include <algorithm>

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::undo() {
  text_.store();
  const std::optional<CursorPlace> place = text_.undo();
  if (!place) {
    p_.speaker.shortBeep();
    return;
  }
  insertMode_ = false;
  top_ = place->top;
  column_ = place->column;
  // The text may be shorter than where the cursor stood (the lines it had
  // then were all there was): the cursor goes to its last line.
  row_ = currentLine() - top_ + 1;
  if (row_ < 1 || row_ > kTextRows) {
    top_ = currentLine();
    row_ = 1;
  }
  column_ = std::clamp(column_, leftMargin(), rightMargin());
  p_.screen.clear();
  drawText();
  help_.spoil();
  text_.load();
}

}  // namespace quil
