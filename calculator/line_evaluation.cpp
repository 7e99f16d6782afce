// Evaluating a typed line on Enter. The rules are tried in this order and
// the first that fits decides; commands that leave the total alone erase the
// field and the user types again on the same row.

#include <utility>

#include "calculator/calculator_program.h"

namespace quil {
namespace {

// A command is its letters in upper or in lower case, not mixed.
bool isCommand(const std::string& entry, std::string_view upper) {
  if (entry == upper) return true;
  std::string lower(upper);
  for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
  return entry == lower;
}

// Digits, signs, the point and the punctuation before them come before the
// colon; a letter or anything from the colon on cannot start a number.
bool canStartNumber(const std::string& entry) {
  return entry.empty() || static_cast<unsigned char>(entry.front()) < ':';
}

}  // namespace

void CalculatorProgram::evaluateLine() {
  std::string& entry = entries_[static_cast<std::size_t>(row_)];
  entry = std::exchange(typedLine_, {});
  column_ = tape::kFieldColumn;
  evaluate(entry);
}

void CalculatorProgram::evaluate(std::string& entry) {
  if (entry.starts_with('D') || entry.starts_with('d')) return chooseDecimals(entry);
  if (isCommand(entry, "RM")) return recallMemory(entry);
  if (isCommand(entry, "M")) return addToMemory();
  if (isCommand(entry, "S")) return subtractFromMemory();
  if (isCommand(entry, "P")) return switchPrinter();
  if (repeatsLineAbove(entry)) entry = entries_[static_cast<std::size_t>(row_ - 1)];
  if (isCommand(entry, "T")) return printSubtotal();
  if (entry.ends_with("CE") || entry.ends_with("ce")) return eraseField();
  if (entry.ends_with('C') || entry.starts_with('c')) return clearAll();
  if (entry.ends_with('+') || entry.starts_with('+')) {
    machine_.setOperator("+");
    return enterNumber(entry);
  }
  if (takeOperator(entry)) return;
  enterNumber(entry);
}

// D1 to D9; any other text beginning with D changes nothing.
void CalculatorProgram::chooseDecimals(const std::string& entry) {
  machine_.chooseDecimals(entry);
  eraseField();
}

// The memory is added as a number typed on this row. It is emptied only
// once its value is on the total, so that an entry the printer refused
// leaves it to be recalled again.
void CalculatorProgram::recallMemory(std::string& entry) {
  entry = plainText(machine_.memory());
  blankFrom(tape::kCarriedTotalRow, 27, 20);
  machine_.setOperator("+");
  enterNumber(entry);
  machine_.emptyMemory();
  blankFrom(3, 50, 30);
  blankFrom(5, 50, 30);
}

void CalculatorProgram::addToMemory() {
  machine_.addTotalToMemory();
  showMemory(true);
  startNewTape();
}

// As memory plus, but the recall line is not written: one an earlier memory
// plus wrote stays.
void CalculatorProgram::subtractFromMemory() {
  machine_.subtractTotalFromMemory();
  showMemory(false);
  startNewTape();
}

void CalculatorProgram::showMemory(bool withRecallLine) {
  Screen& s = p_.screen;
  blankFrom(tape::kCarriedTotalRow, 27, 21);
  s.setColours(colour::kBlack, palette_.lightRed);
  s.writeAt(3, 50, "   MEMORY =  ");
  writeInMask(3, 63, machine_.memory(), colour::kBlack, palette_.lightRed);
  if (withRecallLine) {
    s.setColours(palette_.yellow, colour::kBlack);
    s.locate(5, 50);
    s.writeLine("    <RM>  RECALL MEMORY     ");
  }
}

void CalculatorProgram::startNewTape() {
  machine_.startNewTape();
  drawTapeAndLegend();
  row_ = tape::kFirstRow;
}

void CalculatorProgram::switchPrinter() {
  eraseField();
  printerOn_ = !printerOn_;
  p_.screen.setColours(colour::kBlack, palette_.lightRed);
  p_.screen.locate(row_, 2);
  p_.screen.writeLine(std::string("  PRINTER IS ") + (printerOn_ ? "ON" : "OFF") + "  ");
}

// An empty line, one led by a blank or by punctuation before the closing
// parenthesis, or a closing parenthesis alone repeats the line above.
bool CalculatorProgram::repeatsLineAbove(const std::string& entry) const {
  return entry.empty() || static_cast<unsigned char>(entry.front()) < ')' || entry == ")";
}

// The subtotal is printed whether or not the tape is being printed.
void CalculatorProgram::printSubtotal() {
  eraseField();
  LinePrinter& printer = p_.printer;
  printer.printLine();
  printer.printLine(machine_.shown(machine_.total()) + " ST");
  printer.printLine();
  printer.printLine();
  printer.printLine();
}

// "-", "*" or "/" at the end of the entry, or else at its start, is the
// operator, so 25- and -25 both subtract 25. When it ends the entry, a
// leading sign belongs to the number: -5* multiplies by -5.
bool CalculatorProgram::takeOperator(const std::string& entry) {
  for (const char* symbol : {"-", "*", "/"})
    if (entry.ends_with(symbol)) {
      machine_.setOperator(symbol);
      apply(decimalFromText(entry));
      return true;
    }
  for (const char* symbol : {"-", "*", "/"})
    if (entry.starts_with(symbol)) {
      machine_.setOperator(symbol);
      apply(decimalFromText(std::string_view(entry).substr(1)));
      return true;
    }
  return false;
}

void CalculatorProgram::enterNumber(const std::string& entry) {
  if (!canStartNumber(entry)) {
    p_.speaker.shortBeep();
    return eraseField();
  }
  apply(decimalFromText(entry));
}

// The entry goes on the tape (and the printer) before the total changes, so
// an entry the printer refused has not changed the total.
void CalculatorProgram::apply(const Decimal& operand) {
  const std::string& symbol = machine_.currentOperator();
  writeInMask(row_, tape::kFieldColumn, operand, colour::kWhite);
  if (printerOn_) p_.printer.printLine(machine_.shown(operand) + symbol);
  if (!symbol.empty()) {
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.locate(row_, tape::kOperatorColumn);
    p_.screen.writeLine(symbol);
  }
  if (!machine_.apply(operand)) {
    // Division by 0: the total stays, the operator stays written.
    p_.speaker.shortBeep();
    return eraseField();
  }
  showTotal();
  nextRow();
}

void CalculatorProgram::showTotal() {
  writeInMask(tape::kTotalRow, tape::kFieldColumn, machine_.total(), colour::kBrightWhite);
}

// After the last row the total is carried to the top and a new tape begins,
// keeping total and operator.
void CalculatorProgram::nextRow() {
  if (row_ < tape::kLastRow) {
    ++row_;
    return;
  }
  writeInMask(tape::kCarriedTotalRow, tape::kFieldColumn, machine_.total(), colour::kBrightWhite);
  drawTapeAndLegend();
  row_ = tape::kFirstRow;
}

}  // namespace quil
