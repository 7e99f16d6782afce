/*
 * Reads and changes the reminder texts behind one gate: text and set ask holds before they touch
 * the array, and erase and filledSlots go through those two.
 */
#include "office/reminder_table.h"

namespace quil {

const std::string& ReminderTable::text(int month, int day, int slot) const {
  // Static, because the caller gets a reference that must outlive the call.
  static const std::string kEmpty;
  if (!holds(month, day, slot)) return kEmpty;
  // Months and slots count from 1 and are shifted; days are not, since day 0 has a place of its
  // own.
  return texts_[month - 1][day][slot - 1];
}

void ReminderTable::set(int month, int day, int slot, std::string text) {
  if (holds(month, day, slot)) texts_[month - 1][day][slot - 1] = std::move(text);
}

void ReminderTable::erase(int month, int day) {
  for (int slot = 1; slot <= kSlots; ++slot) set(month, day, slot, {});
}

int ReminderTable::filledSlots(int month, int day) const {
  int filled = 0;
  while (filled < kSlots && !text(month, day, filled + 1).empty()) ++filled;
  return filled;
}

}  // namespace quil
