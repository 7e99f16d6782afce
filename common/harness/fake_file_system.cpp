#include "common/harness/fake_file_system.h"

#include "common/failure.h"

namespace quil::test {

// Every fault is raised here, so a report of one names this line.
void FakeFileSystem::fail(int code) {
  lastFault_ = Failure(code);
  throw *lastFault_;
}

FakeFileSystem::~FakeFileSystem() {
  try {
    closeAll();
  } catch (...) {
    // A destructor cannot report; the files that failed were left as they were.
  }
}

void FakeFileSystem::failIfTheOpenFails() {
  if (!faults_.nextOpenFails) return;
  const int code = *faults_.nextOpenFails;
  faults_.nextOpenFails.reset();
  fail(code);
}

void FakeFileSystem::open(int number, std::string_view name, Mode mode) {
  failIfTheOpenFails();
  if (mode == Mode::Append) takeAppendedFileRead(name);
  real_.open(number, name, mode);
  if (mode != Mode::Input) written_[number] = Written{};
}

bool FakeFileSystem::create(std::string_view name) {
  failIfTheOpenFails();
  if (real_.find(name)) return false;
  takeRoom(0, 1);  // the end mark
  return real_.create(name);
}

void FakeFileSystem::replaceOwnFile(std::string_view name, std::string_view bytes) {
  takeRoom(0, static_cast<long long>(bytes.size()));
  real_.replaceOwnFile(name, bytes);
}

std::string FakeFileSystem::readLine(int number) {
  // Every line costs at least its line end, so nothing more can be read.
  if (faults_.readBytesLeft && *faults_.readBytesLeft <= 0 && real_.isOpen(number)) fail(faults_.readFailure);
  std::string line = real_.readLine(number);
  if (faults_.readBytesLeft) {
    const auto bytes = static_cast<long long>(line.size()) + 2;
    if (bytes > *faults_.readBytesLeft) {
      *faults_.readBytesLeft = 0;
      fail(faults_.readFailure);
    }
    *faults_.readBytesLeft -= bytes;
  }
  return line;
}

// An append reads the old content whole before anything is written, so a
// bad sector in it fails the open.
void FakeFileSystem::takeAppendedFileRead(std::string_view name) {
  if (!faults_.readBytesLeft) return;
  const auto existing = real_.find(name);
  if (!existing) return;
  std::error_code error;
  const auto size = static_cast<long long>(std::filesystem::file_size(directory() / *existing, error));
  if (error) return;
  if (size > *faults_.readBytesLeft) {
    *faults_.readBytesLeft = 0;
    fail(faults_.readFailure);
  }
  *faults_.readBytesLeft -= size;
}

void FakeFileSystem::takeRoom(int number, long long bytes) {
  if (!faults_.diskBytesLeft) return;
  if (bytes > *faults_.diskBytesLeft) {
    *faults_.diskBytesLeft = 0;
    const auto found = written_.find(number);
    if (found != written_.end()) found->second.failed = true;
    fail(failure::kDiskFull);
  }
  *faults_.diskBytesLeft -= bytes;
}

void FakeFileSystem::writeLine(int number, std::string_view text) {
  // The real file system decides first whether the file takes writing at all.
  if (!real_.isOpen(number) || !written_.count(number)) return real_.writeLine(number, text);
  takeRoom(number, static_cast<long long>(text.size()) + 2);
  real_.writeLine(number, text);
}

void FakeFileSystem::write(int number, std::string_view text) {
  if (!real_.isOpen(number) || !written_.count(number)) return real_.write(number, text);
  takeRoom(number, static_cast<long long>(text.size()));
  real_.write(number, text);
}

void FakeFileSystem::close(int number) {
  const auto found = written_.find(number);
  if (found == written_.end()) return real_.close(number);
  const bool failed = found->second.failed;
  written_.erase(found);
  if (failed) return real_.abandon(number);
  try {
    takeRoom(number, 1);  // the end mark
  } catch (const Failure&) {
    real_.abandon(number);
    throw;
  }
  real_.close(number);
}

void FakeFileSystem::closeAll() {
  std::optional<Failure> first;
  while (!written_.empty()) {
    try {
      close(written_.begin()->first);
    } catch (const Failure& failure) {
      if (!first) first = failure;
    }
  }
  try {
    real_.closeAll();
  } catch (const Failure& failure) {
    if (!first) first = failure;
  }
  if (first) throw *first;
}

}  // namespace quil::test
