#include "common/real/run_program.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "common/descriptor_io.h"
#include "common/failure.h"
#include "common/real/real_devices.h"
#include "common/real/terminal_guardian.h"
#include "common/real/tty_terminal.h"

namespace quil {
namespace {

constexpr std::size_t kLargestCarry = 64u << 20;

bool readAll(int fd, std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(got));
    if (out.size() > kLargestCarry) return false;
  }
}

void writeAll(int fd, std::string_view bytes) {
  if (!writeWhole(fd, bytes)) throw Failure(failure::kOutOfMemory);
}

// The carry lives in an anonymous memory file that only this process and the
// program it execs can reach; sealed, so nothing changes it on the way.
int carryFile(std::string_view bytes) {
  const int fd = ::memfd_create("quil-carry", MFD_ALLOW_SEALING);
  if (fd < 0) throw Failure(failure::kOutOfMemory);
  try {
    writeAll(fd, bytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

std::optional<ChainCarry> takeCarryFromEnvironment() {
  const char* variable = std::getenv(kCarryVariable);
  if (!variable) return std::nullopt;
  char* end = nullptr;
  const long number = std::strtol(variable, &end, 10);
  ::unsetenv(kCarryVariable);
  if (*end != '\0' || number <= 2 || number > 65535) return std::nullopt;
  const int fd = static_cast<int>(number);
  // Only a sealed memory file is a carry; any other descriptor is left alone.
  const int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals < 0 || !(seals & F_SEAL_WRITE)) return std::nullopt;
  std::string bytes;
  const bool complete = readAll(fd, bytes);
  ::close(fd);
  if (!complete) return std::nullopt;
  return deserializeCarry(bytes);
}

int runProgram(std::string_view name, const ProgramEntry& entry) {
  // A chain that left a carry this program cannot read still left the
  // terminal in raw mode: the terminal must not take that for the settings
  // to restore at the end.
  const bool chainedTo = std::getenv(kCarryVariable) != nullptr;
  // The first program of a run leaves a guardian behind that puts the
  // terminal back should one of the chain die without doing so.
  if (!chainedTo) {
    if (const std::optional<int> status = guardTerminal()) return *status;
  }
  const std::optional<ChainCarry> carried = takeCarryFromEnvironment();
  std::string terminalState;
  if (carried)
    terminalState = carried->terminalState;
  else if (chainedTo)
    terminalState = TtyTerminal::kLostState;
  std::unique_ptr<TtyTerminal> terminal;
  try {
    terminal = TtyTerminal::open(terminalState);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), error.what());
    return 1;
  }
  SystemClock clock;
  RealPrinter printer(RealPrinter::targetFromEnvironment());
  RealSerialPort serial(RealSerialPort::deviceFromEnvironment());
  SiblingPrograms programs(SiblingPrograms::ownFolder());
  RealFolderLock folderLock;
  RealFileSystem files(std::filesystem::current_path());
  Platform platform(Devices{*terminal, clock, printer, serial, programs, folderLock, files});
  if (carried) platform.takeOver(*carried);
  terminal->observe(platform.screen);
  // The terminal outlives the platform and its screen (the platform uses
  // the terminal to the end), so it lets go of the screen before that goes.
  struct ReleaseScreen {
    TtyTerminal& terminal;
    ~ReleaseScreen() { terminal.stopObserving(); }
  } releaseScreen{*terminal};

  const ProgramOutcome outcome = runOneProgram(platform, entry);
  const std::optional<std::string>& next = outcome.next;
  const std::optional<Failure>& stoppedBy = outcome.failure;

  if (next) {
    terminal->present(platform.screen);
    const std::string state = terminal->exportState();
    try {
      const int fd = carryFile(serializeCarry(platform.carry(state)));
      ::setenv(kCarryVariable, std::to_string(fd).c_str(), 1);
      folderLock.handOn();
      const std::string path = programs.pathOf(*next).string();
      char* const arguments[] = {const_cast<char*>(next->c_str()), nullptr};
      ::execv(path.c_str(), arguments);
      ::close(fd);
    } catch (const Failure&) {
    }
    terminal->restore();
    std::fprintf(stderr, "Cannot start %s: %s\n", next->c_str(), std::strerror(errno));
    return 1;
  }
  terminal->restore();
  if (stoppedBy) {
    std::fprintf(stderr, "%.*s stopped: failure %d at location %d\n", static_cast<int>(name.size()),
                 name.data(), stoppedBy->code(), stoppedBy->location());
    return 1;
  }
  return 0;
}

}  // namespace quil
