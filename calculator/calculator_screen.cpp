// The calculator's screen: the title, the paper tape with its entry field,
// the total field and the key legend.

#include "calculator/calculator_program.h"
#include "common/cp437.h"
#include "common/text.h"

namespace quil {

// Clear: a new tape on a fresh screen with total, memory and operator
// emptied. Keys typed ahead belong to the tape that is gone.
void CalculatorProgram::clearAll() {
  machine_.clear();
  drawScreen();
  p_.keyboard.discardTypeAhead();
  row_ = tape::kFirstRow;
  typedLine_.clear();
  column_ = tape::kFieldColumn;
}

void CalculatorProgram::drawScreen() {
  Screen& s = p_.screen;
  s.setColours(colour::kWhite, colour::kBlack, colour::kDarkGrey);
  s.clear();
  s.setColours(palette_.lightMagenta, colour::kBlack);
  s.locate(1, 35);
  s.writeLine("CALCULATOR");
  drawTapeAndLegend();
}

// Drawn again over a used tape, this empties the tape rows and the total
// field and brings back the bar a written operator covered.
void CalculatorProgram::drawTapeAndLegend() {
  Screen& s = p_.screen;
  s.setColours(palette_.brown, colour::kBlack);
  for (int row = tape::kFirstRow; row <= tape::kLastRow; ++row) {
    s.locate(row, tape::kFieldColumn);
    s.writeLine(repeat(cp("░"), tape::kFieldWidth) + cp("█"));
  }
  s.locate(16, 27);
  s.writeLine("____________________________");
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.locate(tape::kTotalRow, tape::kFieldColumn);
  s.writeLine(repeat(cp("░"), tape::kFieldWidth));

  s.setColours(palette_.lightGreen, colour::kBlack);
  s.locate(21, 17);
  s.writeLine("<+>Add   <->Subtract  <*>Multiply   </>Divide");
  s.locate(22, 11);
  s.writeLine("<C>lear    <CE>Clear Entry   <M>emory+  <S>ubtract Memory");
  s.locate(23, 8);
  s.writeLine("<RM> Recall Memory   <P>rinter  <T>otal    <ESC>ape to Main Menu ");
  s.locate(24, 27);
  s.writeLine("<D#> Sets Decimal # Places");
}

// The row's field shaded again for a new line on the same row.
void CalculatorProgram::eraseField() {
  Screen& s = p_.screen;
  s.setColours(palette_.brown, colour::kBlack);
  s.locate(row_, tape::kFieldColumn);
  s.writeLine(repeat(cp("░"), tape::kFieldWidth));
  column_ = tape::kFieldColumn;
}

// What was typed is dropped with the field, so that the line the user types
// next is exactly what the row shows.
void CalculatorProgram::startLineAgain() {
  typedLine_.clear();
  eraseField();
}

void CalculatorProgram::blankFrom(int row, int column, int blanks) {
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.locate(row, column);
  p_.screen.writeLine(std::string(static_cast<std::size_t>(blanks), ' '));
}

void CalculatorProgram::writeInMask(int row, int column, const Decimal& value, int foreground,
                                    int background) {
  p_.screen.setColours(foreground, background);
  p_.screen.locate(row, column);
  p_.screen.writeLine(machine_.shown(value));
}

}  // namespace quil
