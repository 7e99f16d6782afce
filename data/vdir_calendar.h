#pragma once
// Reminders and renewals as a vdir calendar: one .ics file per event, named
// by its UID, for vdirsyncer to carry to a CalDAV server. Only the events of
// this system (UIDs ending in "@quil-data") are written or removed; whatever
// else the folder holds is left alone.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <vector>

#include "data/icalendar.h"

namespace quil::data {

struct CalendarFolderChanges {
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t unchanged = 0;
  std::size_t removed = 0;
};

// An event whose file already says the same (the same day, text and
// repetition; a yearly one may have started in an earlier year) is not
// rewritten, so that a re-run gives vdirsyncer nothing to send. Throws
// FileError when a file cannot be written or removed.
CalendarFolderChanges writeCalendarFolder(const std::filesystem::path& folder,
                                          const std::vector<CalendarEvent>& events, std::time_t stamp);

}  // namespace quil::data
