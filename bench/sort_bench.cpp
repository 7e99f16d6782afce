// Times whole runs of the sort program QUIL5 on the real terminal output
// layer. Each run hands QUIL5 a record table the way a chain from the main
// program does (the carry in a sealed memory file, the screen with the
// "OK--Sorting" message), runs it in a pseudo-terminal of 80 x 25 and ends
// when it chains back to QUIL11, here a stand-in that exits at once. It
// prints the wall time of each run up to DONE! on the terminal (a key then
// cuts its showing short) and the bytes the terminal received.
//
//   sort_bench [path of QUIL5]     (default: QUIL5 beside this program)
//
// The run with no records shows what starting and handing over cost on
// their own; the difference to the others is what sorting and its counter
// line cost.

#include <fcntl.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/address_file.h"
#include "common/chain_carry.h"
#include "common/numbers.h"

namespace {

namespace fs = std::filesystem;
using quil::ChainCarry;
using quil::SharedBlock;

constexpr int kRepetitions = 5;

struct Scenario {
  const char* name;
  int records;
  bool descending;
};

struct Measurement {
  double milliseconds = 0;
  long long bytes = 0;
  int exitStatus = -1;
};

// The block and screen as the main program leaves them when it chains to
// the sort on number.
ChainCarry carryFor(const Scenario& scenario) {
  ChainCarry carry;
  SharedBlock& block = carry.block;
  for (int position = 1; position <= scenario.records; ++position) {
    const int number = scenario.descending ? scenario.records + 1 - position : position;
    block.field(position, quil::field::kNumber) = std::to_string(number);
    block.field(position, quil::field::kFirstName) = "First" + std::to_string(number);
    block.field(position, quil::field::kLastName) = "Last" + std::to_string(number);
    block.field(position, quil::field::kZipCode) = "10001";
  }
  block.recordCount = static_cast<float>(scenario.records);
  block.menuChoice = "3";
  block.topBorder = "x";
  block.fileName = "BENCH.DAT";

  quil::Screen screen;
  screen.locate(12, 29);
  screen.write("OK--Sorting " + quil::screenNumber(scenario.records) + " Records");
  screen.locate(13, 24);
  screen.write(
      "This should take about " +
      quil::screenNumber(quil::roundToWhole(static_cast<float>(scenario.records) * 2.0523f / 180.0f)) +
      " minutes.");
  carry.screen = screen.state();
  return carry;
}

// A sealed memory file, as the program runner accepts a carry.
int carryFile(const std::string& bytes) {
  const int fd = ::memfd_create("sort-bench-carry", MFD_ALLOW_SEALING);
  if (fd < 0) throw std::runtime_error("memfd_create failed");
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) throw std::runtime_error("cannot write the carry");
    written += static_cast<std::size_t>(n);
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// A folder with a copy of QUIL5 and a QUIL11 that ends at once, so that the
// chain back ends the run.
fs::path prepareFolder(const fs::path& sortProgram) {
  std::string pattern = (fs::temp_directory_path() / "sort-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
  const fs::path folder = pattern;
  fs::copy_file(sortProgram, folder / "QUIL5");
  {
    std::ofstream standIn(folder / "QUIL11");
    standIn << "#!/bin/sh\nexit 0\n";
  }
  fs::permissions(folder / "QUIL11", fs::perms::owner_all);
  return folder;
}

Measurement runOnce(const fs::path& folder, const Scenario& scenario) {
  const int carry = carryFile(quil::serializeCarry(carryFor(scenario)));
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) throw std::runtime_error("forkpty failed");
  if (child == 0) {
    ::setenv("QUIL_CARRY_FD", std::to_string(carry).c_str(), 1);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("NO_COLOR");
    // A sort started in another folder would measure nothing of its own.
    if (::chdir(folder.c_str()) != 0) std::_Exit(127);
    const std::string program = (folder / "QUIL5").string();
    char* const arguments[] = {const_cast<char*>("QUIL5"), nullptr};
    ::execv(program.c_str(), arguments);
    std::_Exit(127);
  }
  ::close(carry);

  Measurement measurement;
  char buffer[65536];
  std::string output;
  bool done = false;
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      measurement.bytes += n;
      if (!done) {
        output.append(buffer, static_cast<std::size_t>(n));
        // DONE! stays until a key: the sort's work ends when it is shown.
        if (output.find("DONE!") != std::string::npos) {
          done = true;
          measurement.milliseconds =
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
          (void)!::write(master, " ", 1);
        }
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EIO once every process on the terminal has ended
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  measurement.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::close(master);
  return measurement;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // The sort program itself, or the folder of the programs.
  fs::path sortProgram = fs::absolute(argc > 1 ? fs::path(argv[1]) : self.parent_path());
  if (fs::is_directory(sortProgram)) sortProgram /= "QUIL5";
  if (!fs::exists(sortProgram)) {
    std::fprintf(stderr, "no sort program at %s\n", sortProgram.c_str());
    return 1;
  }
  const fs::path folder = prepareFolder(sortProgram);
  const std::vector<Scenario> scenarios = {
      {"no records (start and hand-over only)", 0, false},
      {"300 records in reverse order", 300, true},
      {"300 records in order (the slow case)", 300, false},
  };
  std::printf("QUIL5 in an 80 x 25 pseudo-terminal, %d runs each: %s\n", kRepetitions, sortProgram.c_str());
  std::printf("%-40s %12s %12s %14s\n", "run", "best ms", "median ms", "bytes sent");
  bool allEnded = true;
  for (const Scenario& scenario : scenarios) {
    std::vector<Measurement> runs;
    for (int i = 0; i < kRepetitions; ++i) runs.push_back(runOnce(folder, scenario));
    std::sort(runs.begin(), runs.end(),
              [](const Measurement& a, const Measurement& b) { return a.milliseconds < b.milliseconds; });
    for (const Measurement& run : runs) allEnded = allEnded && run.exitStatus == 0;
    const Measurement& median = runs[runs.size() / 2];
    std::printf("%-40s %12.1f %12.1f %14lld\n", scenario.name, runs.front().milliseconds, median.milliseconds,
                median.bytes);
  }
  fs::remove_all(folder, error);
  if (!allEnded) {
    std::fprintf(stderr, "a run did not chain back to QUIL11\n");
    return 1;
  }
  return 0;
}
