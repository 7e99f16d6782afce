#pragma once
// quil-data: contacts into address files from vCard and CSV, address files
// out to CSV and vCard, and reminders and renewal dates out as iCalendar.

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "common/devices.h"

namespace quil::data {

struct DataContext {
  // The folder of the address files and QUIL2; other paths are taken from
  // here too when they are not absolute.
  std::filesystem::path folder;
  FolderLock& folderLock;
  std::istream& input;
  std::ostream& output;
  std::ostream& errors;
  int thisYear = 0;
  std::time_t now = 0;
};

// The arguments after the program's name; returns the exit status: 0 done,
// 1 refused or failed (nothing changed), 2 not understood.
int runDataProgram(const std::vector<std::string>& arguments, DataContext& context);

}  // namespace quil::data
