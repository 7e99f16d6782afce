#pragma once
// A temporary default directory with its file system, for the tests of the
// letter files and the form-letter runs.

#include <filesystem>
#include <string>

#include "common/harness/fake_file_system.h"
#include "common/harness/scratch_folder.h"

namespace quil::test {

struct LetterTestFolder {
  void write(const std::string& name, const std::string& bytes) const { folder.put(name, bytes); }

  const ScratchFolder folder{"letters"};
  const std::filesystem::path& path = folder.path();
  FakeFileSystem files{path};
};

}  // namespace quil::test
