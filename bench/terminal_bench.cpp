// Figures for the platform layer, run by hand:
//   1. the processor share and wake-ups per second of QUIL11 idling at its
//      main menu (its clock runs);
//   2. the time from starting QUIL9 alone to QUIL11's file prompt on screen
//      (QUIL9 finds no block and chains at once), beside the time to start
//      a trivial program in the same way;
//   3. the bytes the terminal layer sends to draw the main menu on a blank
//      terminal, beside the bytes of its visible characters, on a terminal
//      that erases in its background (bce) and on one that does not;
//   4. the bytes of entering the record list and of turning one page.
//
//   bench/terminal_bench [programs folder]   (default: beside this program)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_program.h"
#include "common/cp437.h"
#include "common/platform.h"
#include "common/real/terminal_writer.h"
#include "main/main_program.h"

namespace fs = std::filesystem;
using quil::bench::Clock;
using quil::bench::PtyProgram;
using namespace std::chrono_literals;

namespace {

void idleMainMenu(const fs::path& programs) {
  const quil::test::ScratchFolder folder("bench");
  quil::bench::putOneRecordFile(folder, "BENCH.DAT");
  PtyProgram menu({programs / "QUIL11", folder.path()});
  if (!menu.readUntil("Which")) {
    std::printf("idle main menu: QUIL11 did not show its file prompt\n");
    return;
  }
  menu.type("BENCH\r");
  if (!menu.readUntil("FILE")) {
    std::printf("idle main menu: no main menu\n");
    return;
  }
  menu.drain(1s);
  // The main program's own process, not the guardian asleep in wait.
  const pid_t process = menu.programPid();
  const double before = processorSeconds(process);
  const long wakeUpsBefore = wakeUps(process);
  const auto start = Clock::now();
  const std::size_t bytesBefore = menu.bytesRead();
  menu.drain(10s);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double used = processorSeconds(process) - before;
  const double wakeUpsPerSecond = static_cast<double>(wakeUps(process) - wakeUpsBefore) / seconds;
  std::printf(
      "idle main menu: %.3f%% of a processor over %.1f s (%.2f s used, process %d), %.1f wake-ups/s, %.0f "
      "bytes/s sent for the clock\n",
      100.0 * used / seconds, seconds, used, static_cast<int>(process), wakeUpsPerSecond,
      static_cast<double>(menu.bytesRead() - bytesBefore) / seconds);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void chainToFilePrompt(const fs::path& programs) {
  const quil::test::ScratchFolder folder("bench");
  std::vector<double> chained, trivial;
  for (int run = 0; run < 21; ++run) {
    {
      const auto start = Clock::now();
      PtyProgram tool({programs / "QUIL9", folder.path()});
      if (!tool.readUntil("Which")) {
        std::printf("chain: no file prompt after %zu bytes\n", tool.bytesRead());
        return;
      }
      chained.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    {
      const auto start = Clock::now();
      PtyProgram echo({"/bin/echo", folder.path()});
      echo.readUntil("\n");
      trivial.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  std::printf(
      "QUIL9 started alone to QUIL11's file prompt drawn: %.2f ms (median of %zu); /bin/echo to its output: "
      "%.2f ms\n",
      median(chained), chained.size(), median(trivial));
}

// What the terminal description offers the writer, as in three common ones.
struct TerminalTraits {
  const char* name;
  bool backgroundErase;  // bce
  bool repeat;           // rep
};
constexpr TerminalTraits kTerminals[] = {
    {"tmux (screen: no bce, no rep)", false, false},
    {"Linux console (bce, no rep)", true, false},
    {"xterm (bce and rep)", true, true},
};

// A terminal that only counts what the writer would send. It hands the
// program the keys it is given, presenting at every wait as the real one
// does (the program works faster than a frame, so nothing goes out in
// between), and ends the program at the wait after the last key.
class CountingTerminal : public quil::Terminal {
 public:
  struct Done {};
  class Sink : public quil::OutputSink {
   public:
    void write(std::string_view bytes) override { sent += bytes.size(); }
    std::size_t sent = 0;
  };

  CountingTerminal(const TerminalTraits& traits, std::vector<quil::KeyEvent> keys) : keys_(std::move(keys)) {
    writer_.setBackgroundErase(traits.backgroundErase);
    writer_.setRepeat(traits.repeat);
  }

  void present(const quil::Screen& screen) override { writer_.update(screen); }
  std::optional<quil::KeyEvent> readKey(const quil::Screen& screen,
                                        std::optional<std::chrono::milliseconds>) override {
    present(screen);
    sentAtWait.push_back(sink.sent);
    if (next_ == keys_.size()) throw Done{};
    return keys_[next_++];
  }
  void discardTypeAhead() override {}
  bool altHeld() override { return false; }
  void bell() override {}
  quil::DisplayType displayType() const override { return quil::DisplayType::Colour; }

  Sink sink;
  // The bytes sent in all up to each wait for a key.
  std::vector<std::size_t> sentAtWait;

 private:
  quil::TerminalWriter writer_{sink, quil::ColourMode::Colour};
  std::vector<quil::KeyEvent> keys_;
  std::size_t next_ = 0;
};

class StillClock : public quil::Clock {
 public:
  quil::LocalTime now() override {
    using namespace std::chrono;
    return local_days{year{2026} / 12 / 20} + hours{14} + minutes{5} + seconds{9};
  }
  void sleep(std::chrono::milliseconds) override {}
};

class NoPrinter : public quil::PrinterDevice {
 public:
  void send(std::string_view) override {}
  void close() override {}
};

class NoSerial : public quil::SerialPort {
 public:
  void open(std::string_view) override {}
  void send(std::string_view) override {}
  void close() override {}
};

class AllPrograms : public quil::ProgramFinder {
 public:
  bool exists(const std::string&) override { return true; }
};

class NoLock : public quil::FolderLock {
 public:
  bool acquire() override { return true; }
  void goOnWithout() override {}
};

// The main program on the counting terminal with a table of records, typing
// the keys; the terminal as it stands when the program waits after them.
struct MainProgramRun {
  std::size_t visibleBytes = 0;
  std::vector<std::size_t> sentAtWait;
};

MainProgramRun runMainProgramWith(const TerminalTraits& traits, int records,
                                  std::vector<quil::KeyEvent> keys) {
  CountingTerminal terminal(traits, std::move(keys));
  StillClock clock;
  NoPrinter printer;
  NoSerial serial;
  AllPrograms programs;
  NoLock lock;
  const quil::test::ScratchFolder folder("bench");
  quil::RealFileSystem files(folder.path());
  quil::Platform platform(quil::Devices{terminal, clock, printer, serial, programs, lock, files});
  platform.block.recordCount = static_cast<float>(records);
  platform.block.fileName = "BENCH.DAT";
  static const char* const kNames[] = {"Abernathy", "Baker", "Castillo", "Dunbar", "Eastwood", "Fairbanks"};
  for (int position = 1; position <= records; ++position) {
    platform.block.field(position, 1) = std::to_string(position);
    platform.block.field(position, 3) = "Pat";
    platform.block.field(position, 4) = kNames[position % 6];
    platform.block.field(position, 5) = "Acme Widgets";
    platform.block.field(position, 7) = "Springfield, IL";
  }
  try {
    quil::runMainProgram(platform);
  } catch (const CountingTerminal::Done&) {
  }
  MainProgramRun run;
  run.sentAtWait = terminal.sentAtWait;
  for (int row = 1; row <= quil::Screen::kRows; ++row)
    for (int column = 1; column <= quil::Screen::kColumns; ++column) {
      const std::uint8_t c = platform.screen.characterAt(row, column);
      if (c != ' ') run.visibleBytes += quil::toUtf8(std::string(1, static_cast<char>(c))).size();
    }
  return run;
}

void mainMenuBytes() {
  for (const TerminalTraits& traits : kTerminals) {
    const MainProgramRun run = runMainProgramWith(traits, 1, {});
    const std::size_t sent = run.sentAtWait.front();
    std::printf("main menu drawn on a blank %s: %zu bytes sent for %zu bytes of visible characters (%.2fx)\n",
                traits.name, sent, run.visibleBytes,
                static_cast<double>(sent) / static_cast<double>(run.visibleBytes));
  }
}

// Display menu, list of all records, then one page on.
void recordListPageTurn() {
  const std::vector<quil::KeyEvent> keys = {quil::KeyEvent::character('2'), quil::KeyEvent::character('1'),
                                            quil::KeyEvent::character('+')};
  for (const TerminalTraits& traits : kTerminals) {
    const MainProgramRun run = runMainProgramWith(traits, 120, keys);
    if (run.sentAtWait.size() < 4) {
      std::printf("record list: the main program stopped after %zu waits\n", run.sentAtWait.size());
      return;
    }
    const auto waits = run.sentAtWait.size();
    std::printf("record list on %s: entering it sends %zu bytes, a page turn %zu bytes\n", traits.name,
                run.sentAtWait[waits - 2] - run.sentAtWait[waits - 3],
                run.sentAtWait[waits - 1] - run.sentAtWait[waits - 2]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path programs =
      fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::read_symlink("/proc/self/exe").parent_path());
  mainMenuBytes();
  recordListPageTurn();
  chainToFilePrompt(programs);
  idleMainMenu(programs);
}
