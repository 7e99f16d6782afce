// Figures for the word processor, run by hand:
//   1. the processor share and the wake-ups a second of QUIL9 idling in its
//      key loop over 10 s (its own process, the guardian's child), on a
//      terminal that cannot report a held Alt key and on one that speaks the
//      kitty keyboard protocol, with the Alt help shown and hidden there by
//      Alt going down and up;
//   2. the time from a key sent to its effect on screen, and the bytes sent
//      for it: typing a letter, a word wrap, the scroll by 18 lines and PgDn
//      through a text of 500 lines.
//
//   bench/writer_bench [programs folder]   (default: beside this program)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/pty_program.h"

namespace fs = std::filesystem;
using quil::bench::Clock;
using quil::bench::PtyProgram;
using namespace std::chrono_literals;

namespace {

// The word processor as the main program starts it: its menu key 6.
bool startWriter(PtyProgram& program) {
  if (!program.readUntil("Which")) return false;
  program.type("BENCH\r");
  if (!program.readUntil("FILE")) return false;
  program.type("6");
  if (!program.readUntil("REFORM")) return false;
  program.settle();
  return true;
}

void idleShare(const fs::path& programs, bool kitty) {
  const quil::test::ScratchFolder folder("bench");
  quil::bench::putOneRecordFile(folder, "BENCH.DAT");
  PtyProgram writer({.program = programs / "QUIL11", .folder = folder.path(), .kitty = kitty});
  const char* terminal = kitty ? "kitty keyboard protocol" : "no Alt reports";
  if (!startWriter(writer)) {
    std::printf("idle key loop (%s): the word processor did not start\n", terminal);
    return;
  }
  writer.settle(1s);
  // The writer's own process, not the guardian asleep in wait.
  const pid_t process = writer.programPid();
  const double before = processorSeconds(process);
  const long wokenBefore = wakeUps(process);
  const auto start = Clock::now();
  const std::size_t bytesBefore = writer.bytesRead();
  writer.settle(10s);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double used = processorSeconds(process) - before;
  const long woken = wakeUps(process) - wokenBefore;
  std::printf(
      "idle key loop (%s): %.3f%% of a processor, %.1f wake-ups a second over %.1f s (%.2f s used, "
      "process %d), %zu bytes sent\n",
      terminal, 100.0 * used / seconds, static_cast<double>(woken) / seconds, seconds, used,
      static_cast<int>(process), writer.bytesRead() - bytesBefore);
  if (kitty) {
    // Left Alt down, then up, as the protocol reports them.
    auto at = Clock::now();
    writer.type("\x1b[57443;3u");
    const bool shown = writer.readUntil("ALT+F1", 2s);
    const double down = std::chrono::duration<double, std::milli>(Clock::now() - at).count();
    at = Clock::now();
    writer.type("\x1b[57443;1:3u");
    const bool hidden = writer.readUntil("TOP", 2s);
    const double up = std::chrono::duration<double, std::milli>(Clock::now() - at).count();
    std::printf("  Alt held: Alt help %s after %.2f ms; Alt let go: normal help %s after %.2f ms\n",
                shown ? "shown" : "NOT shown", down, hidden ? "back" : "NOT back", up);
  }
}

struct Sample {
  double milliseconds = 0;
  std::size_t bytes = 0;
};

// Sends the keys and times them to the last byte of what the terminal was
// sent for them (the changed cells only, so the text itself may not show
// whole), then counts those bytes.
Sample measure(PtyProgram& program, const std::string& keys) {
  program.settle(60ms);
  const std::size_t before = program.bytesRead();
  const auto start = Clock::now();
  program.type(keys);
  program.settle(100ms);
  if (program.bytesRead() == before) std::printf("  (nothing was sent)\n");
  return {std::chrono::duration<double, std::milli>(program.lastByte() - start).count(),
          program.bytesRead() - before};
}

void report(const char* what, std::vector<Sample> samples) {
  std::sort(samples.begin(), samples.end(), [](auto& a, auto& b) { return a.milliseconds < b.milliseconds; });
  std::size_t bytes = 0;
  for (const Sample& sample : samples) bytes += sample.bytes;
  std::printf("%-34s median %.2f ms, worst %.2f ms over %zu; %.0f bytes sent each\n", what,
              samples[samples.size() / 2].milliseconds, samples.back().milliseconds, samples.size(),
              static_cast<double>(bytes) / static_cast<double>(samples.size()));
}

std::string numbered(int line) {
  char text[16];
  std::snprintf(text, sizeof text, "N%04d", line);
  return text;
}

void keyLatency(const fs::path& programs) {
  const quil::test::ScratchFolder folder("bench");
  quil::bench::putOneRecordFile(folder, "BENCH.DAT");
  PtyProgram writer({programs / "QUIL11", folder.path()});
  if (!startWriter(writer)) {
    std::printf("key latency: the word processor did not start\n");
    return;
  }
  std::vector<Sample> typing, wraps;
  for (int line = 0; line < 8; ++line) {
    for (int letter = 0; letter < 63; ++letter)
      typing.push_back(measure(writer, std::string(1, static_cast<char>('a' + letter % 26))));
    // The 70th character wraps the word that crosses the margin.
    writer.type(" wrap-");
    wraps.push_back(measure(writer, std::string(1, static_cast<char>('0' + line))));
    writer.type("\r");
  }
  report("typing a letter:", typing);
  report("word wrap at the margin:", wraps);

  // A text of 500 lines, each holding its number; the lines past 499 come
  // from the last wraps.
  writer.type("\x1b[20~");  // CLEAR (F9)
  writer.settle();
  std::string text;
  for (int line = 1; line <= 499; ++line) text += numbered(line) + (line < 499 ? "\r" : "");
  writer.type(text);
  writer.settle(500ms);
  writer.type(std::string(64, 'x') + " wrap9");  // wraps onto line 500
  writer.settle(300ms);

  std::vector<Sample> scrolls;
  for (int round = 0; round < 10; ++round) {
    writer.type("\x1bOP");  // TOP
    writer.settle();
    const int down = 22 + round * 18;
    for (int i = 0; i < down; ++i) writer.type("\x1b[B");
    writer.settle();
    // Down on row 23: the view moves by 18 lines.
    scrolls.push_back(measure(writer, "\x1b[B"));
  }
  report("Down on row 23 (scroll by 18):", scrolls);

  writer.type("\x1bOP");
  writer.settle();
  std::vector<Sample> pages;
  // From line 1 on row 1 to line 487, the last time the view can move.
  for (int top = 19; top <= 487; top += 18) pages.push_back(measure(writer, "\x1b[6~"));
  report("PgDn through 500 lines:", pages);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path programs =
      fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::read_symlink("/proc/self/exe").parent_path());
  idleShare(programs, false);
  idleShare(programs, true);
  keyLatency(programs);
}
