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
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/pty_program.h"
#include "common/address_file.h"
#include "common/chain_carry.h"
#include "common/numbers.h"

namespace {

namespace fs = std::filesystem;
using quil::ChainCarry;
using quil::SharedBlock;
using quil::bench::PtyProgram;
using namespace std::chrono_literals;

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
void prepareFolder(const fs::path& folder, const fs::path& sortProgram) {
  fs::copy_file(sortProgram, folder / "QUIL5");
  {
    std::ofstream standIn(folder / "QUIL11");
    standIn << "#!/bin/sh\nexit 0\n";
  }
  fs::permissions(folder / "QUIL11", fs::perms::owner_all);
}

Measurement runOnce(const fs::path& folder, const Scenario& scenario) {
  const int carry = carryFile(quil::serializeCarry(carryFor(scenario)));
  const auto started = std::chrono::steady_clock::now();
  // A sort started in another folder would measure nothing of its own.
  PtyProgram sort({.program = folder / "QUIL5",
                   .folder = folder,
                   .name = "QUIL5",
                   .environment = {{"QUIL_CARRY_FD", std::to_string(carry)}}});
  ::close(carry);
  Measurement measurement;
  if (!sort.started()) return measurement;
  // DONE! stays until a key: the sort's work ends when it is shown.
  if (sort.readUntil("DONE!", 10min)) {
    measurement.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    sort.type(" ");
  }
  measurement.exitStatus = sort.waitForEnd();
  measurement.bytes = static_cast<long long>(sort.bytesRead());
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
  const quil::test::ScratchFolder scratch("sort-bench");
  const fs::path& folder = scratch.path();
  prepareFolder(folder, sortProgram);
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
  if (!allEnded) {
    std::fprintf(stderr, "a run did not chain back to QUIL11\n");
    return 1;
  }
  return 0;
}
