#pragma once
// The file system of a test: the real one on the session's folder, with the
// faults a test asks for put in front of it, so that the programs meet a
// full disk or a bad sector exactly where the real machine would fail.

#include <map>
#include <optional>

#include "common/failure.h"
#include "common/files.h"

namespace quil::test {

struct FileFaults {
  // The disk fills up once this many more bytes are written (the end mark
  // of a file counts too).
  std::optional<long long> diskBytesLeft;
  // The next open fails with this code, whatever the file.
  std::optional<int> nextOpenFails;
  // Reading fails with readFailure once this many more bytes are read (a
  // line counts as its text and its CR LF; an append reads the whole old
  // file when it is opened).
  std::optional<long long> readBytesLeft;
  int readFailure = failure::kDiskMediaError;  // what a bad sector gives
};

class FakeFileSystem final : public FileSystem {
 public:
  explicit FakeFileSystem(std::filesystem::path directory) : real_(std::move(directory)) {}
  // Files still open are closed as the real machine would close them, a
  // write that did not fit put nowhere.
  ~FakeFileSystem() override;
  FakeFileSystem(const FakeFileSystem&) = delete;
  FakeFileSystem& operator=(const FakeFileSystem&) = delete;

  void open(int number, std::string_view name, Mode mode) override;
  std::string readLine(int number) override;
  bool atEnd(int number) override { return real_.atEnd(number); }
  void writeLine(int number, std::string_view text) override;
  void write(int number, std::string_view text) override;
  long long length(int number) override { return real_.length(number); }
  void close(int number) override;
  void closeAll() override;
  bool isOpen(int number) const override { return real_.isOpen(number); }
  bool create(std::string_view name) override;
  // Its bytes take room on the disk as a data file's do.
  void replaceOwnFile(std::string_view name, std::string_view bytes) override;
  std::vector<std::string> list(std::string_view pattern) const override { return real_.list(pattern); }
  std::optional<std::string> find(std::string_view name) const override { return real_.find(name); }
  const std::filesystem::path& directory() const override { return real_.directory(); }
  void removeTemporaryFiles() override { real_.removeTemporaryFiles(); }

  FileFaults& faults() { return faults_; }
  // The last fault raised, for a test that checks where a report says it
  // happened.
  const std::optional<Failure>& lastFault() const { return lastFault_; }

 private:
  struct Written {
    bool failed = false;  // a write did not fit: nothing is put in place
  };
  void takeRoom(int number, long long bytes);
  // The fault asked of the next open, once.
  void failIfTheOpenFails();
  void takeAppendedFileRead(std::string_view name);
  [[noreturn]] void fail(int code);

  RealFileSystem real_;
  FileFaults faults_;
  std::optional<Failure> lastFault_;
  // The files open for writing or appending.
  std::map<int, Written> written_;
};

}  // namespace quil::test
