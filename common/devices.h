#pragma once
// The devices behind the platform object, each an interface with a real
// implementation and a test double: clock, printer, serial port, and the
// finder of sibling programs for chaining.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "common/clock_text.h"

namespace quil {

class Clock {
 public:
  virtual ~Clock() = default;
  // The local time, to the second.
  virtual LocalTime now() = 0;
  virtual void sleep(std::chrono::milliseconds duration) = 0;

  // The date as MM-DD-YYYY and the time as HH:MM:SS.
  std::string date() { return dateText(now()); }
  std::string time() { return timeText(now()); }
};

// A device that can keep the program waiting on the world outside (a
// printer that takes nothing yet, a printer command still at work, a slow
// modem line). It says so before it waits, and again every kNoticeInterval
// while it waits, so that the screen the user should see meanwhile is on the
// terminal and a resized terminal is drawn again.
class WaitingDevice {
 public:
  static constexpr std::chrono::milliseconds kNoticeInterval{100};

  void whileWaiting(std::function<void()> notice) { notice_ = std::move(notice); }
  void aboutToWait() const {
    if (notice_) notice_();
  }

 private:
  std::function<void()> notice_;
};

// The paper a print job is printed on. A printer command learns it from
// QUIL_PRINT_FORM, so that a renderer puts each run on the right page:
// envelopes with a return address or without, labels, stickers, rolodex
// cards, or sheets for everything else.
enum class PrintForm { Envelope, EnvelopePlain, Label, Sticker, Rolodex, Page };

// "envelope", "envelope-plain", "label", "sticker", "rolodex", "page".
std::string_view printFormName(PrintForm form);

// The printer as a character device. Failures are thrown as the printer
// failure codes (timeout 24, fault 25, out of paper 27, unavailable 68).
class PrinterDevice : public WaitingDevice {
 public:
  virtual ~PrinterDevice() = default;
  // The paper of the job that the next bytes begin; a device that prints
  // everything alike does without it.
  virtual void setForm(PrintForm /*form*/) {}
  virtual void send(std::string_view bytes) = 0;
  // Ends the print job (a piped printer command then gets its end of input).
  virtual void close() = 0;
};

class SerialPort : public WaitingDevice {
 public:
  virtual ~SerialPort() = default;
  // Settings as the programs give them, "COM1:300,N,8,1,CS0,DS0".
  virtual void open(std::string_view settings) = 0;
  virtual void send(std::string_view bytes) = 0;
  virtual void close() = 0;
};

class ProgramFinder {
 public:
  virtual ~ProgramFinder() = default;
  virtual bool exists(const std::string& program) = 0;
};

// The lock on the default folder that keeps a second copy of the system,
// started on the same folder, from filing over the first one's work. It
// lasts across chains until the system ends.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
  // Takes the lock, or finds it taken by this run already; false when another
  // copy of the system holds it and the user has not chosen to go on.
  virtual bool acquire() = 0;
  // The user goes on without the lock; acquire() is true from then on.
  virtual void goOnWithout() = 0;
  // Whether this run holds the lock itself, so that no other copy of the
  // system is working in the folder.
  virtual bool heldHere() const { return false; }
};

}  // namespace quil
