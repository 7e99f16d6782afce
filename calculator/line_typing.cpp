// The keys of the calculator: Esc, Enter and Backspace in one table, every
// other character typed into the line on the tape as it is. What the line
// means is decided when Enter ends it.

#include "calculator/calculator_program.h"
#include "common/keys.h"

namespace quil {

using C = CalculatorProgram;

const C::Binding C::kBindings[] = {
    {Key::typed(key::kEsc), &C::leave},
    {Key::typed(key::kEnter), &C::evaluateLine},
    {Key::typed(key::kBackspace), &C::rubOut},
};

void CalculatorProgram::keyLoop() {
  Screen& s = p_.screen;
  for (;;) {
    if (column_ <= Screen::kColumns) s.locate(row_, column_);
    s.showCursor(true);
    obey(p_.keyboard.waitKey());
  }
}

void CalculatorProgram::obey(const Key& key) {
  // A cursor or function key is no character of a line.
  if (!key.isCharacter()) return p_.speaker.shortBeep();
  for (const Binding& binding : kBindings)
    if (binding.key == key) return (this->*binding.command)();
  typeCharacter(key.character());
}

void CalculatorProgram::typeCharacter(char character) {
  // The row has no column left: the field is erased and the line begins
  // again there.
  if (column_ > Screen::kColumns) return startLineAgain();
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.write(std::string(1, character));
  typedLine_ += character;
  ++column_;
}

void CalculatorProgram::rubOut() {
  if (column_ == tape::kFieldColumn) return p_.speaker.shortBeep();
  typedLine_.pop_back();
  --column_;
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.writeAt(row_, tape::kFieldColumn, typedLine_ + " ");
}

}  // namespace quil
