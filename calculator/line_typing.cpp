// Typing a line on the tape. Every character is taken as typed; what the
// line means is decided when Enter ends it.

#include "calculator/calculator_program.h"
#include "common/keys.h"

namespace quil {

void Calculator::typeLine() {
  Screen& s = p_.screen;
  for (;;) {
    if (column_ <= Screen::kColumns) s.locate(row_, column_);
    s.showCursor(true);
    const Key key = p_.keyboard.waitKey();
    // A cursor or function key is no character of a line.
    if (!key.isCharacter()) {
      p_.speaker.shortBeep();
      continue;
    }
    switch (key.character()) {
      case key::kEsc:
        leave();
      case key::kEnter:
        return evaluateLine();
      case key::kBackspace:
        rubOut();
        break;
      default:
        typeCharacter(key.character());
    }
  }
}

void Calculator::typeCharacter(char character) {
  // The row has no column left: the field is erased and the line begins
  // again there.
  if (column_ > Screen::kColumns) return startLineAgain();
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.write(std::string(1, character));
  typedLine_ += character;
  ++column_;
}

void Calculator::rubOut() {
  if (column_ == tape::kFieldColumn) return p_.speaker.shortBeep();
  typedLine_.pop_back();
  --column_;
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.writeAt(row_, tape::kFieldColumn, typedLine_ + " ");
}

}  // namespace quil
