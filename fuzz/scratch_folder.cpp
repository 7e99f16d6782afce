#include "fuzz/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace quil::fuzz {
namespace {

namespace fs = std::filesystem;

struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quil-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("quil fuzz: no scratch folder");
      std::abort();
    }
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

FileSystem& folderHolding(std::string_view fileName, std::string_view bytes) {
  static ScratchFolder folder;
  static std::unique_ptr<FileSystem> files;
  files.reset();  // closes whatever the last input left open
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path)) fs::remove_all(entry.path());
  std::ofstream(folder.path / fs::path(fileName), std::ios::binary)
      .write(bytes.data(), std::streamsize(bytes.size()));
  files = std::make_unique<RealFileSystem>(folder.path);
  return *files;
}

}  // namespace quil::fuzz
