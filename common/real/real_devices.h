#pragma once
// The devices of the real machine: the system clock, the printer named by
// QUIL_PRINTER, the modem's serial port named by QUIL_MODEM and the sibling
// programs beside the running executable.

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/devices.h"

namespace quil {

class SystemClock : public Clock {
 public:
  std::string date() override;
  std::string time() override;
  std::chrono::sys_time<std::chrono::milliseconds> now() override;
  void sleep(std::chrono::milliseconds duration) override;
};

// Where printing goes: a file or device path (appended to), or "|command"
// to pipe each print job to a command. Default PRINTER.PRN.
class RealPrinter : public PrinterDevice {
 public:
  explicit RealPrinter(std::string target);
  ~RealPrinter() override;
  void send(std::string_view bytes) override;
  void close() override;

  static std::string targetFromEnvironment();

 private:
  void openTarget();
  void checkPortStatus();

  std::string target_;
  int fd_ = -1;
  std::FILE* pipe_ = nullptr;
  bool isDevice_ = false;
};

class RealSerialPort : public SerialPort {
 public:
  explicit RealSerialPort(std::string device);
  ~RealSerialPort() override;
  void open(std::string_view settings) override;
  void send(std::string_view bytes) override;
  void close() override;

  static std::string deviceFromEnvironment();

 private:
  std::string device_;
  int fd_ = -1;
};

// An exclusive lock on the default folder itself. Its descriptor is handed to
// the next program of a chain, which keeps the lock for the whole run.
class RealFolderLock : public FolderLock {
 public:
  // Takes over the lock a chain handed on, if any.
  RealFolderLock();
  ~RealFolderLock() override;
  bool acquire() override;
  void goOnWithout() override { wentOn_ = true; }
  // Tells the next program of a chain about the lock.
  void handOn() const;

 private:
  int fd_ = -1;
  bool wentOn_ = false;
};

class SiblingPrograms : public ProgramFinder {
 public:
  explicit SiblingPrograms(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool exists(const std::string& program) override;
  std::filesystem::path pathOf(const std::string& program) const { return folder_ / program; }

  // The folder of the running executable.
  static std::filesystem::path ownFolder();

 private:
  std::filesystem::path folder_;
};

}  // namespace quil
