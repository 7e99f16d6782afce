#pragma once
// Failures of the console-and-device layer. An operation that fails throws
// a Failure with its code; a program's error handler is the catch at the
// point where the program resumes.

#include <stdexcept>
#include <string>
#include <version>
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace quil {

namespace failure {
constexpr int kArgumentOutOfRange = 5;
constexpr int kOverflow = 6;
constexpr int kOutOfMemory = 7;
constexpr int kDivisionByZero = 11;
constexpr int kOutOfStringSpace = 14;
constexpr int kTextTooLong = 15;
constexpr int kLineTooLong = 23;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIoError = 57;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kDeviceUnavailable = 68;
constexpr int kDiskWriteProtected = 70;
constexpr int kDiskNotReady = 71;
constexpr int kDiskMediaError = 72;
constexpr int kPathNotFound = 76;
}  // namespace failure

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// The same for a compiler whose library lacks std::source_location (clang
// before 15 with the GNU library): the compiler's own builtins, taken at the
// call site like the standard one.
class SourceLocation {
 public:
  static constexpr SourceLocation current(unsigned line = __builtin_LINE(),
                                          const char* file = __builtin_FILE()) {
    return SourceLocation(line, file);
  }
  constexpr unsigned line() const { return line_; }
  constexpr const char* file_name() const { return file_; }

 private:
  constexpr SourceLocation(unsigned line, const char* file) : line_(line), file_(file) {}
  unsigned line_;
  const char* file_;
};
#endif

// A failure knows where it was raised: the line is the location number of
// the failure reports, the file tells a developer which line is meant.
class Failure : public std::runtime_error {
 public:
  explicit Failure(int code, SourceLocation where = SourceLocation::current())
      : std::runtime_error("failure " + std::to_string(code)), code_(code), where_(where) {}
  int code() const { return code_; }
  int location() const { return static_cast<int>(where_.line()); }
  const char* file() const { return where_.file_name(); }

 private:
  int code_;
  SourceLocation where_;
};

// Maps an errno value of a file operation to the failure code the programs
// know. Disk full, write protection and a missing folder keep their own codes;
// anything else unexpected is a media error.
int fileFailureCode(int errnoValue);

}  // namespace quil
