/*
 * Hands the data program its surroundings (streams, clock, folders, a real folder lock) as one
 * context and returns its result as the exit status.
 */
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

#include "common/real/real_devices.h"
#include "data/data_folder.h"
#include "data/data_program.h"

int main(int argc, char** argv) {
  // Declared outside the callback so that a lock taken there outlives the call.
  std::optional<quil::RealFolderLock> held;
  quil::data::DataFolderLock lock([&](const std::filesystem::path& folder) {
    held.emplace(folder);
    return held->acquire();
  });
  std::error_code error;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 95 gives 1995; a failed current_path gives an empty path, not an
  // exception.
  quil::data::DataContext context{{},
                                  lock,
                                  std::cin,
                                  std::cout,
                                  std::cerr,
                                  local.tm_year + 1900,
                                  now,
                                  std::filesystem::current_path(error),
                                  quil::data::folderSettingsFromEnvironment()};
  return quil::data::runDataProgram({argv + 1, argv + argc}, context);
}
