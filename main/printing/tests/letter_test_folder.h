#pragma once
// A temporary default directory with its file system, for the tests of the
// letter files and the form-letter runs.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "common/files.h"
#include "common/harness/fake_file_system.h"

namespace quil::test {

inline std::filesystem::path makeLetterTestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quil-letters-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}

struct LetterTestFolder {
  LetterTestFolder() : path(makeLetterTestFolder()), files(path) {}
  ~LetterTestFolder() {
    std::error_code error;
    std::filesystem::remove_all(path, error);
  }
  LetterTestFolder(const LetterTestFolder&) = delete;
  LetterTestFolder& operator=(const LetterTestFolder&) = delete;

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path / name, std::ios::binary) << bytes;
  }

  const std::filesystem::path path;
  FakeFileSystem files;
};

}  // namespace quil::test
