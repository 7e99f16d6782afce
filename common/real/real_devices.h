#pragma once
// The devices of the real machine: the system clock, the printer named by
// QUIL_PRINTER, the modem's serial port named by QUIL_MODEM and the sibling
// programs beside the running executable.

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/devices.h"

namespace quil {

class SystemClock : public Clock {
 public:
  LocalTime now() override;
  void sleep(std::chrono::milliseconds duration) override;
};

// Where printing goes: a file or device path (appended to), or "|command"
// to pipe each print job to a command. Default PRINTER.PRN.
//
// A printer that takes nothing, or a command that never ends, is a timeout
// (24) after `patience`, not a hang; the command is then stopped. What the
// command says on its output and error goes to the log file, not over the
// screen.
class RealPrinter : public PrinterDevice {
 public:
  static constexpr std::chrono::milliseconds kPatience{10000};
  explicit RealPrinter(std::string target, std::chrono::milliseconds patience = kPatience,
                       std::filesystem::path log = "PRINTER.LOG");
  ~RealPrinter() override;
  RealPrinter(const RealPrinter&) = delete;
  RealPrinter& operator=(const RealPrinter&) = delete;
  // A command started for the job gets the form in QUIL_PRINT_FORM.
  void setForm(PrintForm form) override { form_ = form; }
  void send(std::string_view bytes) override;
  void close() override;

  static std::string targetFromEnvironment();

 private:
  void openTarget();
  void startCommand();
  void endCommand();
  void checkPortStatus();

  std::string target_;
  std::chrono::milliseconds patience_;
  std::filesystem::path log_;
  int fd_ = -1;
  pid_t command_ = -1;  // the printer command, while a job runs
  bool isDevice_ = false;
  PrintForm form_ = PrintForm::Page;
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
  // A lock on another folder than the default one, for a tool that is told
  // which folder the organizer keeps its files in. No chain hands it on.
  explicit RealFolderLock(std::filesystem::path folder);
  ~RealFolderLock() override;
  bool acquire() override;
  void goOnWithout() override { wentOn_ = true; }
  bool heldHere() const override { return fd_ >= 0; }
  // Tells the next program of a chain about the lock.
  void handOn() const;

 private:
  std::filesystem::path folder_ = ".";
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
