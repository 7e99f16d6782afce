// Start-up, the one error handler, and leaving for the main program.

#include "calculator/calculator.h"

#include <chrono>

#include "calculator/calculator_program.h"

namespace quil {
namespace {

// Long enough to read a one-line message before the calculator goes on.
constexpr std::chrono::milliseconds kMessagePause{1000};

bool isPrinterFailure(int code) {
  return code == failure::kDeviceTimeout || code == failure::kDeviceFault || code == failure::kOutOfPaper ||
         code == failure::kDeviceUnavailable;
}

}  // namespace

void runCalculator(Platform& platform) {
  // Started on its own (not through the main program) the block is empty:
  // go to the main program at once.
  if (platform.block.topBorder.empty()) platform.chain("QUIL11");
  CalculatorProgram(platform).run();
}

CalculatorProgram::CalculatorProgram(Platform& platform) : p_(platform), palette_(platform.palette()) {}

void CalculatorProgram::run() {
  startUp();
  for (;;) {
    try {
      keyLoop();
    } catch (const Failure& failure) {
      recoverFrom(failure);
    }
  }
}

void CalculatorProgram::startUp() {
  // The main program makes the panel blank again at its every start, so the
  // calculator may keep its own there meanwhile.
  p_.block.panelBlank = std::string(32, ' ');
  // Num Lock makes the keypad an adding-machine keyboard; Caps Lock makes the
  // letter commands upper case as typed.
  locksBefore_ = p_.keyboard.locks();
  p_.keyboard.setNumLock(true);
  p_.keyboard.setCapsLock(true);
  clearAll();
}

void CalculatorProgram::recoverFrom(const Failure& failure) {
  if (isPrinterFailure(failure.code())) {
    // The entry never reached the total: the user types it again.
    showBriefly("CHECK PRINTER!");
    startLineAgain();
  } else if (failure.code() == failure::kOverflow) {
    // A total out of range means nothing any more: start from nothing.
    showBriefly("NUMBER TOO LARGE!");
    clearAll();
  } else {
    startLineAgain();
  }
}

// The message goes where the cursor stands after the last thing written.
void CalculatorProgram::showBriefly(std::string_view message) {
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.write(message);
  p_.pause(kMessagePause);
}

// A terminal shows no lights for the locks: left on, Caps Lock would
// silently turn the case of every name typed in the main program.
void CalculatorProgram::leave() {
  // The tape's end reaches the printer here, while the calculator can still
  // say that it did not (a printer command that never finishes times out).
  p_.printer.close();
  p_.keyboard.restoreLocks(locksBefore_);
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.clear();
  p_.chain("QUIL11");
}

}  // namespace quil
