// quil-data: the time to import 300 vCards into a new address file, beside
// the time abook's converter takes to read the same cards and write them out
// again, each the median of several runs of the real programs. The cards
// are made here: names, companies, work and home addresses, several
// telephones and e-mail addresses, notes and characters outside ASCII, as
// phones and mail programs export them.
//
//   bench/data_bench [programs folder]   (default: beside this program)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/harness/scratch_folder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCards = 300;
constexpr int kRuns = 25;

const char* const kGiven[] = {"Ann", "Renée", "Bob", "Chidi", "Dora", "Émile", "Farah", "Günter"};
const char* const kFamily[] = {"Lee", "Núñez", "Okonkwo", "Dunn", "Whitfield", "Sørensen", "Łukasz"};
const char* const kCities[] = {"Springfield", "Decatur", "Peoria", "Chatham", "Köln"};

std::string card(int n) {
  const std::string given = kGiven[n % 8], family = kFamily[n % 7], city = kCities[n % 5];
  const std::string phone = "217-555-" + std::to_string(1000 + n);
  std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  text += "N:" + family + ";" + given + ";Q.;Dr.;\r\n";
  text += "FN:Dr. " + given + " Q. " + family + "\r\n";
  text += "ORG:" + family + " & Sons;Sales\r\n";
  text += "TITLE:Partner\r\n";
  text += "EMAIL;TYPE=INTERNET,pref:" + std::to_string(n) + "@example.com\r\n";
  text += "EMAIL;TYPE=INTERNET:home" + std::to_string(n) + "@example.net\r\n";
  text += "TEL;TYPE=CELL:" + phone + "1\r\n";
  text += "TEL;TYPE=WORK,FAX:" + phone + "2\r\n";
  text += "TEL;TYPE=WORK,VOICE:" + phone + "\r\n";
  text += "ADR;TYPE=HOME:;;" + std::to_string(n) + " Orchard Lane;" + city + ";IL;62675;USA\r\n";
  text += "ADR;TYPE=WORK:;Suite " + std::to_string(n % 9) + ";2200 County Road " + std::to_string(n) + ";" +
          city + ";IL;62704;USA\r\n";
  text += "NOTE:Met at the “Harvest Fair”\\, asks about the spring clinic\\; bring the\r\n";
  text += "  flyer and the price list of " + std::to_string(2000 + n % 30) + ".\r\n";
  text += "END:VCARD\r\n";
  return text;
}

struct Timing {
  double wallSeconds = 0;
  double processorSeconds = 0;
  bool failed = false;
};

// Runs a command in a folder with its output thrown away.
Timing timed(const std::vector<std::string>& command, const fs::path& folder) {
  std::fflush(nullptr);  // or the child's copy of the buffer is written again
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Timing timing;
  timing.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  timing.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  timing.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  return timing;
}

// A command and the file it makes, which goes before each run so that
// every run makes it anew.
struct Measured {
  Measured(std::vector<std::string> command, fs::path made)
      : command(std::move(command)), made(std::move(made)) {}

  std::vector<std::string> command;
  fs::path made;
  std::vector<Timing> runs;
  bool failed = false;

  void run(const fs::path& folder) {
    if (failed) return;
    fs::remove(made);
    runs.push_back(timed(command, folder));
    failed = runs.back().failed;
  }

  // The medians of wall and processor time, each on its own.
  Timing median() const {
    std::vector<double> wall, processor;
    for (const Timing& t : runs) {
      wall.push_back(t.wallSeconds);
      processor.push_back(t.processorSeconds);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(processor.begin(), processor.end());
    return {wall[wall.size() / 2], processor[processor.size() / 2], failed};
  }
};

bool abookInstalled() { return std::system("command -v abook >/dev/null 2>&1") == 0; }

}  // namespace

int main(int argc, char** argv) {
  const fs::path programs = argc > 1 ? fs::path(argv[1]) : fs::path(argv[0]).parent_path();
  const quil::test::ScratchFolder scratch("data-bench");
  const fs::path& folder = scratch.path();
  {
    std::ofstream cards(folder / "cards.vcf", std::ios::binary);
    for (int n = 1; n <= kCards; ++n) cards << card(n);
  }
  std::printf("quil-data: %d vCards imported, median of %d runs taken in turn with abook's\n", kCards, kRuns);
  // --folder: the scratch folder holds no address file, and the import would
  // go to the organizer's own folder.
  Measured ours{
      {fs::absolute(programs / "quil-data").string(), "import", "cards.vcf", "BENCH", "--folder", "."},
      folder / "BENCH.DAT"};
  Measured theirs{{"abook", "--convert", "--informat", "vcard", "--infile", "cards.vcf", "--outformat", "csv",
                   "--outfile", "abook.csv"},
                  folder / "abook.csv"};
  const bool withAbook = abookInstalled();
  // abook reads its configuration from the home folder; a fresh one keeps
  // the user's own out of the figure.
  ::setenv("HOME", folder.c_str(), 1);
  // In turn, so that a machine busy for a while slows both alike.
  for (int run = 0; run < kRuns; ++run) {
    ours.run(folder);
    if (withAbook) theirs.run(folder);
  }
  const Timing quil = ours.median();
  if (ours.failed)
    std::printf("  quil-data import        failed\n");
  else
    std::printf("  quil-data import        %8.4f s wall  %8.4f s processor\n", quil.wallSeconds,
                quil.processorSeconds);
  if (!withAbook) {
    std::printf("  abook --convert         not installed (scripts/install-deps bench)\n");
  } else if (theirs.failed) {
    std::printf("  abook --convert         failed\n");
  } else {
    const Timing abook = theirs.median();
    std::printf("  abook --convert         %8.4f s wall  %8.4f s processor\n", abook.wallSeconds,
                abook.processorSeconds);
    if (!ours.failed)
      std::printf("  ratio (wall)            %8.2f  (the goal is at most 3)\n",
                  quil.wallSeconds / abook.wallSeconds);
  }
  return 0;
}
