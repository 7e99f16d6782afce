#pragma once
// What the calculator computes, apart from its screen and its printer: the
// running total, the memory register, the operator in force and the number
// of decimal places the numbers are shown with.

#include <string>
#include <string_view>

#include "calculator/decimal.h"

namespace quil {

class AddingMachine {
 public:
  AddingMachine();

  const Decimal& total() const { return total_; }
  const Decimal& memory() const { return memory_; }
  // "+", "-", "*", "/" or empty; a plain number repeats it.
  const std::string& currentOperator() const { return operator_; }
  void setOperator(std::string_view symbol) { operator_ = symbol; }

  // Clear: total, memory and operator emptied; the decimal places stay.
  void clear();
  // A new tape after the memory keys: total and operator emptied.
  void startNewTape();

  // The operand with the operator in force: empty or "+" adds, "-"
  // subtracts, "*" multiplies, "/" divides. Division by 0 changes nothing
  // and gives false. A total out of the number range fails with code 6 and
  // leaves the total as it was.
  bool apply(const Decimal& operand);

  // Memory plus and memory minus: the total added to or taken from the
  // memory (code 6 beyond the range, the memory unchanged).
  void addTotalToMemory();
  void subtractTotalFromMemory();
  void emptyMemory() { memory_ = 0; }

  // D1 to D9 (either case) choose the decimal places; false for any other
  // text, which changes nothing.
  bool chooseDecimals(std::string_view command);
  // A number as the tape, the total field and the printer show it: rounded
  // to the decimal places, in the mask that goes with them.
  std::string shown(const Decimal& value) const;

 private:
  Decimal total_ = 0;
  Decimal memory_ = 0;
  std::string operator_;
  std::string_view mask_;
};

}  // namespace quil
