/*
 * Gives a test a uniquely named temporary folder, reads and writes files in it byte for byte, and
 * turns a raised Failure into its code.
 */
#include "common/harness/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/failure.h"

namespace quil::test {

ScratchFolder::ScratchFolder(const std::string& purpose) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("quil-" + purpose + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside pattern itself, so path_ can be set only after it.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, error);
}

void ScratchFolder::put(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchFolder::get(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> ScratchFolder::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Exceptions other than Failure pass through to the caller.
int failureCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

}  // namespace quil::test
