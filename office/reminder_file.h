#pragma once
// The reminder file QUIL2: one line a reminder, month, day, slot and the
// quoted text separated by commas ("3,15,1,\"DENTIST\""), in order of
// month, day and slot, then the end mark.

#include <optional>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/system_files.h"
#include "office/reminder_table.h"

namespace quil {

struct ReminderLine {
  int month = 0;
  int day = 0;
  int slot = 0;
  std::string text;
  bool operator==(const ReminderLine&) const = default;
};

// A double quote inside the text is written twice, so that the text ends
// at the one quote that stands alone and reads back as it was typed.
std::string formatReminderLine(const ReminderLine& line);
// Nothing when the month, day or slot lies outside the table.
std::optional<ReminderLine> parseReminderLine(std::string_view line);

// A missing file means no reminders yet.
ReminderTable readReminderFile(FileSystem& files);
// Replaces the file with the filed days: days 1 to 31 of each month, slot 1
// and the slots after it up to the first empty one.
void writeReminderFile(FileSystem& files, const ReminderTable& reminders);

}  // namespace quil
