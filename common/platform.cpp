#include "common/platform.h"

#include "common/failure.h"

namespace quil {

Platform::Platform(const Devices& devices)
    : terminal(devices.terminal),
      clock(devices.clock),
      serial(devices.serial),
      folderLock(devices.folderLock),
      speaker(devices.terminal, [this](std::chrono::milliseconds duration) { pause(duration); }),
      keyboard(devices.terminal, screen, speaker),
      printer(devices.printer),
      files(devices.files),
      recovery(devices.files, devices.clock),
      programs_(devices.programs),
      printerDevice_(devices.printer) {
  keyboard.setBeforeWait([this] {
    // A prompt inside a print run (load the next envelope, a new sheet)
    // answers a key pressed for it, not one typed while the run printed.
    if (printer.runPrinting()) keyboard.discardTypeAhead();
    if (!folderLock.heldHere()) return;
    if (const std::optional<int> trouble = recovery.keepIfChanged(block)) tellRecoveryTrouble(*trouble);
  });
  // Nor does a key typed during a run act on the screen after it: a "d"
  // meant for nothing would delete the record the view shows again.
  printer.afterRun([this] { keyboard.discardTypeAhead(); });
  // Whatever the program wrote before a printer or modem keeps it waiting
  // (the pause notice of a print run, the number being dialed) is what the
  // user looks at during the wait; pending changes would otherwise go out
  // only at the next wait for a key.
  const auto present = [this] { terminal.present(screen); };
  printerDevice_.whileWaiting(present);
  serial.whileWaiting(present);
}

// The devices outlive the platform (a printer command is still ended as
// the process winds down), and must not present a screen that is gone.
Platform::~Platform() {
  printerDevice_.whileWaiting({});
  serial.whileWaiting({});
}

// Said on the last row of whatever screen is in view, which the user is
// looking at; the cursor and the colours stay as the program left them.
void Platform::tellRecoveryTrouble(int code) {
  const std::string message = std::string(code == failure::kDiskFull ? "DISK FULL" : "DISK ERROR") +
                              " -- RECORDS NOT FILED ARE NO LONGER KEPT FOR RECOVERY";
  const Screen::State before = screen.state();
  screen.writeAt(Screen::kRows, (Screen::kColumns - static_cast<int>(message.size())) / 2 + 1, message);
  Screen::State after = screen.state();
  after.row = before.row;
  after.column = before.column;
  after.pendingWrap = before.pendingWrap;
  screen.restore(after);
}

std::string programName(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (result.size() > 4 && result.substr(result.size() - 4) == ".EXE") result.resize(result.size() - 4);
  return result;
}

void Platform::chain(std::string_view program, SourceLocation where) {
  const std::string name = programName(program);
  if (!programs_.exists(name)) throw Failure(failure::kFileNotFound, where);
  // The next program may never come back (a crash, a closed terminal).
  if (folderLock.heldHere()) recovery.keepBeforeChain(block);
  throw ChainRequest{name};
}

ChainCarry Platform::carry(std::string terminalState) const {
  ChainCarry carry;
  carry.block = block;
  carry.screen = screen.state();
  carry.capsLock = keyboard.capsLock();
  carry.numLock = keyboard.numLock();
  carry.recovery = recovery.state(block);
  carry.terminalState = std::move(terminalState);
  return carry;
}

void Platform::takeOver(const ChainCarry& carry) {
  block = carry.block;
  screen.restore(carry.screen);
  keyboard.setCapsLock(carry.capsLock);
  keyboard.setNumLock(carry.numLock);
  recovery.takeOver(carry.recovery, block);
}

}  // namespace quil
