/*
 * Writes each input as the sole file of one reused folder and returns a file system on it, which
 * is valid until the next call.
 */
#include "fuzz/scratch_folder.h"

#include <filesystem>
#include <memory>
#include <string>

#include "common/harness/scratch_folder.h"

namespace quil::fuzz {

namespace fs = std::filesystem;

FileSystem& folderHolding(std::string_view fileName, std::string_view bytes) {
  static const test::ScratchFolder folder("fuzz");
  static std::unique_ptr<FileSystem> files;
  files.reset();  // closes whatever the last input left open
  // Clears the contents but keeps the folder, which serves every input.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
  folder.put(std::string(fileName), std::string(bytes));
  files = std::make_unique<RealFileSystem>(folder.path());
  return *files;
}

}  // namespace quil::fuzz
