#pragma once
// The one object through which a program touches the outside world. Each
// process makes one, on the real machine or on the test doubles, so that
// every program runs the same against either.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/chain_carry.h"
#include "common/devices.h"
#include "common/failure.h"
#include "common/files.h"
#include "common/keyboard.h"
#include "common/line_printer.h"
#include "common/palette.h"
#include "common/recovery_copy.h"
#include "common/screen.h"
#include "common/shared_block.h"
#include "common/speaker.h"
#include "common/terminal.h"

namespace quil {

// Thrown by chain() once the next program is known to exist: it unwinds the
// running program (closing what it holds) up to the runner, which starts the
// next one.
struct ChainRequest {
  std::string program;
};

// Thrown to end the system from wherever the user leaves it.
struct EndProgram {};

struct Devices {
  Terminal& terminal;
  Clock& clock;
  PrinterDevice& printer;
  SerialPort& serial;
  ProgramFinder& programs;
  FolderLock& folderLock;
  FileSystem& files;
};

class Platform {
 public:
  explicit Platform(const Devices& devices);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Terminal& terminal;
  Clock& clock;
  SerialPort& serial;
  FolderLock& folderLock;
  Screen screen;
  Speaker speaker;
  Keyboard keyboard;
  LinePrinter printer;
  FileSystem& files;
  SharedBlock block;
  // Kept while this run holds the folder lock: a second copy that went on
  // beside the first must not write over the first one's copy.
  RecoveryCopy recovery;

  DisplayType display() const { return terminal.displayType(); }
  // Waits, with the screen shown as it stands: a message written just before
  // a pause is seen during it.
  void pause(std::chrono::milliseconds duration) {
    terminal.present(screen);
    clock.sleep(duration);
  }
  Palette palette() const { return Palette::forDisplay(display()); }

  // Ends this program and starts the named one ("QUIL11" or "QUIL11.EXE")
  // with the shared block as it stands. A program that cannot be found fails
  // with code 53 here, and this program goes on; the failure is located
  // where the program asked for the chain.
  [[noreturn]] void chain(std::string_view program, SourceLocation where = SourceLocation::current());
  [[noreturn]] void end() { throw EndProgram{}; }

  // The screen, block and lock states as a chain carries them.
  ChainCarry carry(std::string terminalState) const;
  void takeOver(const ChainCarry& carry);

 private:
  void tellRecoveryTrouble(int code);

  ProgramFinder& programs_;
  PrinterDevice& printerDevice_;
};

using ProgramEntry = std::function<void(Platform&)>;

// The program's own name as chaining uses it: upper case, without ".EXE".
std::string programName(std::string_view name);

}  // namespace quil
