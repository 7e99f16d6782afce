/*
 * Reads the printer stream and writes the finished document, with an empty name standing for
 * standard input or output. writeDocument picks one of three ways: straight to standard output, to
 * the first free number when the name holds "%n", or in place of the named file. Errors of the
 * system calls become a FileError that carries the text for errno, so errno has to be read before
 * another call can change it.
 */
#include "print/print_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/descriptor_io.h"

namespace quil::print {
namespace {

constexpr int kMostNumbers = 99999;

std::string reason() { return std::strerror(errno); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Leaves the standard descriptors 0 to 2 open and skips -1, which stands for a failed open or a
  // descriptor already closed.
  ~Descriptor() {
    if (fd_ > 2) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a late write error (a full disk over NFS).
  bool close() {
    const int fd = fd_;
    // Cleared before closing, so that the destructor does not close the same number again, even
    // when this close fails.
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string readAll(int fd, const std::string& shownName) {
  std::string stream;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError("cannot read " + shownName + ": " + reason());
    }
    if (got == 0) return stream;
    // Checked before appending, so the string never grows past the limit.
    if (stream.size() + static_cast<std::size_t>(got) > kLargestStream)
      throw FileError(shownName + " is larger than 64 MiB; that is no printer stream of this system");
    stream.append(buffer, static_cast<std::size_t>(got));
  }
}

// The mask can only be read by setting it, hence the second call that puts it back. A mask of 022
// gives 0644.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void cannotWrite(const std::string& name, const std::string& why) {
  throw FileError("cannot write " + name + ": " + why);
}

std::string writeNumbered(const std::string& pattern, std::string_view document) {
  for (int number = 1; number <= kMostNumbers; ++number) {
    std::string name = numberedName(pattern, number);
    // O_EXCL makes testing and claiming a name one step, so two runs cannot take the same number.
    // With "page%n.pdf" and page1.pdf present, the first open fails with EEXIST and the second
    // creates page2.pdf.
    Descriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0) {
      if (errno == EEXIST) continue;
      cannotWrite(name, reason());
    }
    if (!writeWhole(file.get(), document) || !file.close()) {
      // Saved first, since unlink may overwrite errno.
      const std::string why = reason();
      ::unlink(name.c_str());
      cannotWrite(name, why);
    }
    return name;
  }
  throw FileError("cannot write " + pattern + ": every number up to 99999 is taken");
}

// A device or a named pipe is written straight; a regular file is replaced
// by a complete temporary file beside it.
std::string writeReplacing(const std::string& name, std::string_view document) {
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    Descriptor file(::open(name.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.get() < 0 || !writeWhole(file.get(), document) || !file.close())
      throw FileError("cannot write " + name + ": " + reason());
    return name;
  }
  // Being in the same directory, the temporary file is on the same file system, which rename
  // requires. mkostemp replaces the six X's in the string itself.
  std::string temporary = name + ".XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) throw FileError("cannot write " + name + ": " + reason());
  // The order matters: mkostemp creates the file with mode 0600, so the usual mode is set first,
  // and the data is synced and closed before rename puts it under the final name. The chain stops
  // at the first failure, leaving an existing file untouched.
  const bool written = ::fchmod(file.get(), newFileMode()) == 0 && writeWhole(file.get(), document) &&
                       ::fsync(file.get()) == 0 && file.close() &&
                       ::rename(temporary.c_str(), name.c_str()) == 0;
  if (!written) {
    const std::string why = reason();
    ::unlink(temporary.c_str());
    throw FileError("cannot write " + name + ": " + why);
  }
  return name;
}

}  // namespace

std::string readStream(const std::string& name) {
  if (name.empty()) return readAll(STDIN_FILENO, "standard input");
  Descriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw FileError("cannot read " + name + ": " + reason());
  return readAll(file.get(), name);
}

std::string numberedName(std::string_view pattern, int number) {
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Each "%n" is replaced, so "a%n-%n" with 7 becomes "a7-7". At the last character substr
    // yields one character, so a trailing "%" is kept.
    if (pattern.substr(i, 2) == "%n") {
      name += std::to_string(number);
      ++i;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

std::string writeDocument(const std::string& name, std::string_view document) {
  if (name.empty()) {
    if (!writeWhole(STDOUT_FILENO, document)) throw FileError("cannot write standard output: " + reason());
    return "standard output";
  }
  if (name.find("%n") != std::string::npos) return writeNumbered(name, document);
  return writeReplacing(name, document);
}

}  // namespace quil::print
