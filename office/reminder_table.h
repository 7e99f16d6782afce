#pragma once
// The reminders in memory: up to five one-line texts for each month and
// day. Day 0 of a month holds what was typed on a cell of the grid that
// shows no day; it is kept while the program runs and never filed.

#include <array>
#include <string>

namespace quil {

class ReminderTable {
 public:
  static constexpr int kMonths = 12;
  static constexpr int kLastDay = 31;
  static constexpr int kSlots = 5;

  static bool holds(int month, int day, int slot) {
    return month >= 1 && month <= kMonths && day >= 0 && day <= kLastDay && slot >= 1 && slot <= kSlots;
  }

  // Empty for a slot outside the table.
  const std::string& text(int month, int day, int slot) const;
  // Ignored for a slot outside the table.
  void set(int month, int day, int slot, std::string text);
  void erase(int month, int day);

  // A day counts as having reminders when its first slot is filled; the
  // slots that follow count only up to the first empty one.
  bool hasReminders(int month, int day) const { return !text(month, day, 1).empty(); }
  int filledSlots(int month, int day) const;

 private:
  using Day = std::array<std::string, kSlots>;
  using Month = std::array<Day, kLastDay + 1>;
  std::array<Month, kMonths> texts_{};
};

}  // namespace quil
