#pragma once
// A temporary default directory for the tests of code that works on files:
// made empty, removed with everything in it at the end.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quil::test {

class ScratchFolder {
 public:
  // `purpose` names the folder (quil-<purpose>-XXXXXX), to tell leftovers apart.
  explicit ScratchFolder(const std::string& purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  void put(const std::string& name, const std::string& bytes) const;
  std::string get(const std::string& name) const;
  // The names in the folder, temporary files included, in name order.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path path_;
};

// The code of the failure the action raises; 0 when it raises none.
int failureCodeOf(const std::function<void()>& action);

}  // namespace quil::test
