#pragma once
// The folder whose address files, letters and reminders a command works on:
// the one named with --folder; else the folder the command is given in, when
// it holds an address file; else the folder the organizer's launcher uses,
// so that a contact file imported from anywhere lands where quil looks.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/devices.h"

namespace quil::data {

// The environment as the launcher reads it; an empty text is unset.
struct FolderSettings {
  std::string quilHome;     // $QUIL_HOME
  std::string xdgDataHome;  // $XDG_DATA_HOME
  std::string home;         // $HOME
};
FolderSettings folderSettingsFromEnvironment();

// No folder can be told: --folder names no folder, or HOME is not set.
class FolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DataFolder {
  std::filesystem::path path;  // absolute
  // The launcher's folder, taken because the folder given in holds no
  // address file; it may not be there yet.
  bool launchers = false;
};

// Relative names are taken from `workingFolder`, as the launcher takes them
// from the folder it is started in.
DataFolder dataFolder(const std::optional<std::string>& given, const std::filesystem::path& workingFolder,
                      const FolderSettings& settings);

// The organizer's lock on the data folder, which is known only once the
// options are read; the lock is taken when a command is about to change
// the folder's files.
class DataFolderLock final : public FolderLock {
 public:
  using Take = std::function<bool(const std::filesystem::path&)>;
  explicit DataFolderLock(Take take) : take_(std::move(take)) {}

  void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  bool acquire() override {
    if (!held_) held_ = take_(folder_);
    return held_;
  }
  void goOnWithout() override { held_ = true; }

 private:
  Take take_;
  std::filesystem::path folder_;
  bool held_ = false;
};

}  // namespace quil::data
