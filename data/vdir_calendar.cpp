/*
 * Brings a folder of one-event files in line with a list of events in two passes. The first
 * compares each event with the file of its name and writes those that differ, noting every name.
 * The second removes own files whose names were not noted, so it has to come last. A failure
 * throws midway and leaves the earlier changes in place.
 */
#include "data/vdir_calendar.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "data/address_book.h"
#include "data/file_replace.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOwnUidEnd = "@quil-data";
constexpr std::string_view kEventFileExtension = ".ics";

// The name must be longer than the ending, so a bare "@quil-data.ics" does not count.
bool isOwnEventFile(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string end = std::string(kOwnUidEnd) + std::string(kEventFileExtension);
  return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// A yearly event filed from 2020 matches one from 2024, but not one from 2019, which needs the
// earlier start.
bool saysTheSame(const CalendarEvent& old, const CalendarEvent& event) {
  if (old.uid != event.uid || old.summary != event.summary || old.yearly != event.yearly) return false;
  if (old.date.month != event.date.month || old.date.day != event.date.day) return false;
  return event.yearly ? old.date.year <= event.date.year : old.date.year == event.date.year;
}

// Nothing unless the file reads as exactly one event; the caller then writes it anew.
std::optional<CalendarEvent> eventInFile(const fs::path& path) {
  const std::optional<std::string> text = readWholeFile(path);
  if (!text) return std::nullopt;
  const std::vector<CalendarEvent> events = readCalendarEvents(*text);
  if (events.size() != 1) return std::nullopt;
  return events.front();
}

}  // namespace

CalendarFolderChanges writeCalendarFolder(const fs::path& folder, const std::vector<CalendarEvent>& events,
                                          std::time_t stamp) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw FileError(folder.string() + " is no folder: give the folder of one calendar of the vdir");
  CalendarFolderChanges changes;
  std::set<std::string> written;
  for (const CalendarEvent& event : events) {
    const std::string name = event.uid + std::string(kEventFileExtension);
    // Noted before the comparison, or the second pass would remove unchanged files.
    written.insert(name);
    const fs::path path = folder / name;
    const std::optional<CalendarEvent> old = eventInFile(path);
    if (old && saysTheSame(*old, event)) {
      ++changes.unchanged;
      continue;
    }
    // Asked before the write, which creates the file.
    const bool existed = fs::exists(path, error);
    if (const int failure = replaceFile(path, calendarText({event}, stamp), {name + ".", ".tmp"});
        failure != 0)
      throw FileError("cannot write " + path.string() + ": " + std::strerror(failure));
    ++(existed ? changes.changed : changes.added);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    // An empty event list thus removes every own file.
    if (!isOwnEventFile(entry.path()) || written.count(entry.path().filename().string())) continue;
    if (std::remove(entry.path().c_str()) != 0)
      throw FileError("cannot remove " + entry.path().string() + ": " + std::strerror(errno));
    ++changes.removed;
  }
  // A folder that cannot be opened gives an empty loop, so the error shows only here.
  if (error) throw FileError("cannot read " + folder.string() + ": " + error.message());
  return changes;
}

}  // namespace quil::data
