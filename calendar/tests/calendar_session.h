#pragma once
// Sessions of the calendar for tests: started as the main program starts
// it, on a date the test sets, with the reminder file the test gives.

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "common/cp437.h"
#include "common/harness/session.h"

namespace quil::test {

// The bytes of a reminder file holding these lines.
inline std::string reminderFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + '\x1A';
}

struct CalendarSession : Session {
  CalendarSession() {
    add("QUIL8", runCalendar);
    // As the main program leaves it: the decoration texts are there.
    block().topBorder = cp("╔═══════════════════════════════════╗");
  }
  void startOn(int year, int month, int day) {
    clock.set(year, month, day);
    start("QUIL8");
  }

  // The cell the cursor stands on while the calendar waits for a key.
  std::pair<int, int> cursor() { return {screen().row(), screen().column()}; }
  int calendarBeeps() const {
    return static_cast<int>(std::count(tones.begin(), tones.end(), Tone{3760, 1}));
  }
  // How often the panel sounded its two tones.
  int panelChimes() const {
    int chimes = 0;
    for (std::size_t i = 0; i + 1 < tones.size(); ++i)
      if (tones[i] == Tone{659, 1} && tones[i + 1] == Tone{440, 2}) ++chimes;
    return chimes;
  }
  // The day numbers shown in the grid, week row by week row, with the cell
  // of each.
  struct ShownDay {
    int day, row, column;
    bool operator==(const ShownDay&) const = default;
  };
  std::vector<ShownDay> shownDays() {
    std::vector<ShownDay> days;
    for (int row = 8; row <= 18; row += 2)
      for (int column = 24; column <= 48; column += 4) {
        const std::string cell = screen().text(row, column, 2);
        if (cell[0] < '0' || cell[0] > '9') continue;
        int day = cell[0] - '0';
        if (cell[1] >= '0' && cell[1] <= '9') day = day * 10 + (cell[1] - '0');
        days.push_back({day, row, column});
      }
    return days;
  }
  // The panel rows 1-6 from column 55.
  std::vector<std::string> panel() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 6; ++row) rows.push_back(text(row, 55, 26));
    return rows;
  }
};

// Blank-padded to the panel's width.
inline std::string panelRow(const std::string& text) { return text + std::string(26 - text.size(), ' '); }

}  // namespace quil::test
