/*
 * Folds each operand into a running total by the operator in force, with a separate memory that
 * takes or gives up the whole total. Each computed total or memory value passes the range check
 * before it is stored, so a failure leaves the old value standing. The mask affects display alone.
 */
#include "calculator/adding_machine.h"

#include "calculator/display_masks.h"
#include "common/numbers.h"

namespace quil {

AddingMachine::AddingMachine() : mask_(kStartMask) {}

void AddingMachine::clear() {
  memory_ = 0;
  startNewTape();
}

void AddingMachine::startNewTape() {
  total_ = 0;
  operator_.clear();
}

bool AddingMachine::apply(const Decimal& operand) {
  inNumberRange(operand);
  if (operator_ == "/" && operand == 0) return false;
  Decimal result;
  // An empty operator falls through to addition, so the first number on a fresh tape becomes the
  // total: 0 + 100 = 100.
  if (operator_ == "-")
    result = total_ - operand;
  else if (operator_ == "*")
    result = operand * total_;
  else if (operator_ == "/")
    result = total_ / operand;
  else
    result = operand + total_;
  total_ = inNumberRange(result);
  return true;
}

void AddingMachine::addTotalToMemory() { memory_ = inNumberRange(memory_ + total_); }

void AddingMachine::subtractTotalFromMemory() { memory_ = inNumberRange(memory_ - total_); }

bool AddingMachine::chooseDecimals(std::string_view command) {
  const auto mask = maskForDecimalsCommand(command);
  if (mask) mask_ = *mask;
  return mask.has_value();
}

std::string AddingMachine::shown(const Decimal& value) const {
  return formatDecimalWithMask(plainText(value), mask_);
}

}  // namespace quil
