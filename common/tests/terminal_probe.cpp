// A small program on the real terminal, driven by the end-to-end test: it
// draws box characters in colours, shows every key it reads, and on
// certain keys ends, crashes, counts or hands the terminal to a copy of
// itself.
//
//   q  ends normally   a  aborts   s  crashes (SIGSEGV)   t  gets SIGTERM
//   n  counts to 45000, one screen write a step
//   c  execs itself with the terminal's state (generation + 1)
//
// QUIL_PROBE_STATE carries the state to a new generation,
// QUIL_PROBE_GENERATION its number.

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/cp437.h"
#include "common/real/tty_terminal.h"

namespace {

using quil::KeyEvent;
using quil::Screen;

std::string describe(const KeyEvent& key) {
  static const char* const kKinds[] = {"Character", "Extended", "Keypad", "Refused"};
  return std::string(kKinds[static_cast<int>(key.kind)]) + ' ' + std::to_string(key.code);
}

void writeAt(Screen& screen, int row, int column, const std::string& cp437Text) {
  screen.locate(row, column);
  screen.write(cp437Text);
}

// Clears to the end of the row so that shorter text leaves no remains.
void writeLineAt(Screen& screen, int row, const std::string& text) {
  writeAt(screen, row, 1, text + std::string(Screen::kColumns - text.size(), ' '));
}

void drawFrame(Screen& screen, int generation, quil::DisplayType display) {
  screen.setColours(14, 1);
  writeAt(screen, 1, 1, quil::cp("╔══════════════════╗"));
  writeAt(screen, 2, 1, quil::cp("║  Terminal probe  ║"));
  writeAt(screen, 3, 1, quil::cp("╚══════════════════╝"));
  screen.setColours(4, 0);
  writeAt(screen, 5, 1, quil::cp("░▒▓█"));
  screen.setColours(15, 3);
  writeAt(screen, 5, 6, quil::cp("┌─┬─┐"));
  screen.setColours(7, 0);
  writeLineAt(screen, 7, "Generation " + std::to_string(generation));
  writeLineAt(screen, 8, display == quil::DisplayType::Colour ? "Display: colour" : "Display: monochrome");
  writeLineAt(screen, 10, "Key: none");
  writeLineAt(screen, 11, "Keys read: 0");
  writeLineAt(screen, 20, "Probe ready");
}

void count(Screen& screen) {
  for (int step = 1; step <= 45000; ++step) writeAt(screen, 13, 1, "Count: " + std::to_string(step));
}

[[noreturn]] void chain(quil::TtyTerminal& terminal, int generation, char** argv) {
  const std::string state = terminal.exportState();
  // A mark drawn behind the terminal's back: a next generation that sent
  // only changes leaves it standing, a full redraw would wipe it.
  if (const int fd = ::open("/dev/tty", O_WRONLY | O_CLOEXEC); fd >= 0) {
    const std::string mark =
        "\x1b"
        "7\x1b[25;1HMARK\x1b"
        "8";
    [[maybe_unused]] const ssize_t written = ::write(fd, mark.data(), mark.size());
    ::close(fd);
  }
  ::setenv("QUIL_PROBE_STATE", state.c_str(), 1);
  ::setenv("QUIL_PROBE_GENERATION", std::to_string(generation + 1).c_str(), 1);
  ::execv("/proc/self/exe", argv);
  std::perror("exec");
  std::_Exit(3);
}

}  // namespace

int main(int, char** argv) {
  const char* state = std::getenv("QUIL_PROBE_STATE");
  const char* generationText = std::getenv("QUIL_PROBE_GENERATION");
  const int generation = generationText != nullptr ? std::atoi(generationText) : 1;
  try {
    quil::TtyTerminal terminal(state != nullptr ? state : "");
    Screen screen;
    terminal.observe(screen);
    drawFrame(screen, generation, terminal.displayType());
    int keysRead = 0;
    for (;;) {
      const auto key = terminal.readKey(screen, std::nullopt);
      if (!key) continue;
      ++keysRead;
      if (*key == KeyEvent::character('q')) {
        terminal.restore();
        return 0;
      }
      if (*key == KeyEvent::character('a')) std::abort();
      if (*key == KeyEvent::character('s')) std::raise(SIGSEGV);
      if (*key == KeyEvent::character('t')) std::raise(SIGTERM);
      if (*key == KeyEvent::character('c')) chain(terminal, generation, argv);
      if (*key == KeyEvent::character('n')) count(screen);
      writeLineAt(screen, 10, "Key: " + describe(*key));
      writeLineAt(screen, 11, "Keys read: " + std::to_string(keysRead));
      writeLineAt(screen, 12, std::string("Alt held: ") + (terminal.altHeld() ? "yes" : "no"));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "terminal probe: %s\n", error.what());
    return 2;
  }
}
