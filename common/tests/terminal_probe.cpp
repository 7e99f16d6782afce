// A small program on the real terminal, driven by the end-to-end test: it
// draws box characters in colours, shows every key it reads, and on
// certain keys ends, crashes, counts or hands the terminal to a copy of
// itself.
//
//   q  ends normally   a  aborts   s  crashes (SIGSEGV)   t  gets SIGTERM
//   n  counts to 45000, one screen write a step
//   c  execs itself with the terminal's state (generation + 1)
//
// QUIL_PROBE_STATE carries the state to a new generation, inside a chain
// carry as the programs hand it on, written in hex for the environment;
// QUIL_PROBE_GENERATION its number.

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/chain_carry.h"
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

std::string toHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 0x0F];
  }
  return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    if (error != std::errc() || end != hex.data() + at + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

// The terminal's part of the carry that the previous generation left;
// nothing to start afresh, a lost state when the carry is damaged.
std::string takeOverState() {
  const char* hex = std::getenv("QUIL_PROBE_STATE");
  if (hex == nullptr) return {};
  const auto bytes = fromHex(hex);
  const auto carry = bytes ? quil::deserializeCarry(*bytes) : std::nullopt;
  return carry ? carry->terminalState : std::string(quil::TtyTerminal::kLostState);
}

[[noreturn]] void chain(quil::TtyTerminal& terminal, int generation, char** argv) {
  quil::ChainCarry carry;
  carry.terminalState = terminal.exportState();
  const std::string state = toHex(quil::serializeCarry(carry));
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
  const std::string state = takeOverState();
  const char* generationText = std::getenv("QUIL_PROBE_GENERATION");
  const int generation = generationText != nullptr ? std::atoi(generationText) : 1;
  try {
    // The screen outlives the terminal that watches it.
    Screen screen;
    quil::TtyTerminal terminal(state);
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
