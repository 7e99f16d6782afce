#pragma once
// quil-data: contacts into address files from vCard and CSV, address files
// out to CSV and vCard, and reminders and renewal dates out as iCalendar.

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "data/data_folder.h"

namespace quil::data {

struct DataContext {
  // The folder of the address files, QUIL2 and the letters: runDataProgram
  // finds it (dataFolder()) before any command runs.
  std::filesystem::path folder;
  DataFolderLock& folderLock;
  std::istream& input;
  std::ostream& output;
  std::ostream& errors;
  int thisYear = 0;
  std::time_t now = 0;
  // The folder the command was given in: SOURCE and OUT paths that are not
  // absolute are taken from here.
  std::filesystem::path workingFolder;
  FolderSettings settings;
};

// The arguments after the program's name; returns the exit status: 0 done,
// 1 refused or failed (nothing changed), 2 not understood.
int runDataProgram(const std::vector<std::string>& arguments, DataContext& context);

}  // namespace quil::data
