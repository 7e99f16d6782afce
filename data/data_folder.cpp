/*
 * Picks the folder a command works on by trying its sources in a fixed order and stopping at the
 * first that gives one. The environment is read into plain strings beforehand, so the choice rests
 * on the arguments and the file system alone.
 */
#include "data/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "common/files.h"

namespace quil::data {
namespace {

std::string variable(const char* name) {
  // getenv gives null for an unset variable, and a std::string cannot be built from null.
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path absoluteFrom(const std::filesystem::path& workingFolder, const std::string& name) {
  // An absolute name replaces the working folder here, while ../a taken from /home/x gives
  // /home/a.
  return (workingFolder / name).lexically_normal();
}

bool holdsAddressFile(const std::filesystem::path& folder) {
  return !RealFileSystem(folder).list("*.DAT").empty();
}

}  // namespace

FolderSettings folderSettingsFromEnvironment() {
  return {variable("QUIL_HOME"), variable("XDG_DATA_HOME"), variable("HOME")};
}

DataFolder dataFolder(const std::optional<std::string>& given, const std::filesystem::path& workingFolder,
                      const FolderSettings& settings) {
  if (given) {
    const std::filesystem::path folder = absoluteFrom(workingFolder, *given);
    std::error_code error;
    // An empty name would resolve to the working folder itself, so it is refused on its own.
    if (given->empty() || !std::filesystem::is_directory(folder, error))
      throw FolderError("--folder " + *given + ": there is no such folder");
    return {folder, false};
  }
  if (holdsAddressFile(workingFolder)) return {workingFolder.lexically_normal(), false};
  if (!settings.quilHome.empty()) return {absoluteFrom(workingFolder, settings.quilHome), true};
  if (!settings.xdgDataHome.empty())
    return {absoluteFrom(workingFolder, settings.xdgDataHome) / "quil", true};
  if (settings.home.empty())
    throw FolderError(
        "this folder holds no address file and HOME is not set, so the organizer's folder is unknown; "
        "give --folder");
  return {absoluteFrom(workingFolder, settings.home) / ".local/share/quil", true};
}

}  // namespace quil::data
