#pragma once
// Test doubles of the devices: a clock that never sleeps, a printer and a
// serial port that keep what is sent and fail when told to.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/devices.h"

namespace quil::test {

// A clock set by the test. Sleeping only moves it on (and is recorded), so
// long pauses cost nothing.
class FakeClock : public Clock {
 public:
  FakeClock();
  LocalTime now() override;
  void sleep(std::chrono::milliseconds duration) override;

  void set(int year, int month, int day, int hour = 9, int minute = 0, int second = 0);
  void advance(std::chrono::milliseconds duration);
  std::chrono::milliseconds slept() const { return slept_; }

 private:
  std::chrono::sys_time<std::chrono::milliseconds> now_;
  std::chrono::milliseconds slept_{0};
};

// Any send or close may keep the program waiting on a real printer, so the
// fake says it waits at each: the screen the user would see then is recorded
// with the job.
class CapturePrinter : public PrinterDevice {
 public:
  void setForm(PrintForm form) override { current.form = printFormName(form); }
  void send(std::string_view bytes) override;
  void close() override;

  // One job as the printer got it.
  struct Job {
    std::string bytes;
    // Its paper, as a printer command gets it in QUIL_PRINT_FORM.
    std::string form;
    // The screen on the terminal when its first bytes were sent, and while
    // the printer finished it.
    std::string shownAtStart;
    std::string shownAtEnd;
  };

  std::string output;
  int jobs = 0;
  // The jobs ended so far, and the one under way (empty until bytes come).
  std::vector<Job> printed;
  Job current;
  // What the terminal shows; set by the session.
  std::function<std::string()> shownScreen;
  // Runs once at the next send or close: what the user does while the
  // printer is at work.
  std::function<void()> whilePrinting;
  // The next close fails with this code (a printer command that never ends).
  std::optional<int> closeFailure;
  // Every send fails with this code while it is set.
  std::optional<int> failure;
  // The next sends succeed this many times before the failure applies.
  int sendsBeforeFailure = 0;
};

class CaptureSerial : public SerialPort {
 public:
  void open(std::string_view settings) override;
  void send(std::string_view bytes) override;
  void close() override { isOpen = false; }

  std::string settings;
  std::string output;
  bool isOpen = false;
  std::optional<int> openFailure;
  std::optional<int> sendFailure;
};

class FakeFolderLock : public FolderLock {
 public:
  bool acquire() override { return !heldElsewhere || wentOn; }
  void goOnWithout() override { wentOn = true; }
  bool heldHere() const override { return !heldElsewhere; }
  bool heldElsewhere = false;
  bool wentOn = false;
};

// Every program of the system exists unless a test takes it away.
class FakePrograms : public ProgramFinder {
 public:
  bool exists(const std::string& program) override { return missing.count(program) == 0; }
  std::set<std::string> missing;
};

}  // namespace quil::test
