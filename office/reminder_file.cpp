#include "office/reminder_file.h"

#include <vector>

#include "common/numbers.h"

namespace quil {
namespace {

std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// The text item: quoted (a doubled quote stands for one; an unclosed quote
// runs to the end of the line), or bare up to the next comma.
std::string textItem(std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (rest.empty() || rest.front() != '"') {
    std::string_view bare = rest.substr(0, rest.find(','));
    while (!bare.empty() && bare.back() == ' ') bare.remove_suffix(1);
    return std::string(bare);
  }
  std::string text;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] != '"') {
      text += rest[i];
    } else if (i + 1 < rest.size() && rest[i + 1] == '"') {
      text += '"';
      ++i;
    } else {
      break;
    }
  }
  return text;
}

// A number item as the value it names, or nothing when it could not be a
// place in the table at all (so that a wild value is never cast).
std::optional<int> numberItem(std::string_view item) {
  const double value = roundToWhole(textToNumber(item));
  if (value < -1000 || value > 1000) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::string formatReminderLine(const ReminderLine& line) {
  return std::to_string(line.month) + "," + std::to_string(line.day) + "," + std::to_string(line.slot) + "," +
         quotedText(line.text);
}

std::optional<ReminderLine> parseReminderLine(std::string_view line) {
  std::vector<int> numbers;
  while (numbers.size() < 3) {
    const std::size_t comma = line.find(',');
    const std::optional<int> number = numberItem(line.substr(0, comma));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  }
  ReminderLine reminder{numbers[0], numbers[1], numbers[2], textItem(line)};
  if (!ReminderTable::holds(reminder.month, reminder.day, reminder.slot)) return std::nullopt;
  return reminder;
}

ReminderTable readReminderFile(FileSystem& files) {
  ReminderTable reminders;
  std::optional<FileReader> file = files.openIfThere(kReminderFileName);
  if (!file) return reminders;
  while (!file->atEnd()) {
    if (const auto line = parseReminderLine(file->readLine()))
      reminders.set(line->month, line->day, line->slot, line->text);
  }
  return reminders;
}

void writeReminderFile(FileSystem& files, const ReminderTable& reminders) {
  FileWriter file = files.openToWrite(kReminderFileName);
  for (int month = 1; month <= ReminderTable::kMonths; ++month)
    for (int day = 1; day <= ReminderTable::kLastDay; ++day)
      for (int slot = 1; slot <= reminders.filledSlots(month, day); ++slot)
        file.writeLine(formatReminderLine({month, day, slot, reminders.text(month, day, slot)}));
  file.close();
}

}  // namespace quil
