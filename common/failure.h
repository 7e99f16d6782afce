#pragma once
// Failures of the console-and-device layer. An operation that fails throws
// a Failure with its code; a program's error handler is the catch at the
// point where the program resumes.

#include <stdexcept>
#include <string>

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

class Failure : public std::runtime_error {
 public:
  Failure(int code, int location = 0)
      : std::runtime_error("failure " + std::to_string(code)), code_(code), location_(location) {}
  int code() const { return code_; }
  int location() const { return location_; }

 private:
  int code_;
  int location_;
};

// Maps an errno value of a file operation to the failure code the programs
// know. Disk full, write protection and a missing folder keep their own codes;
// anything else unexpected is a media error.
int fileFailureCode(int errnoValue);

}  // namespace quil
