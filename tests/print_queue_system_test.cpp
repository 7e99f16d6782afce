// Print runs of the main program through quil-print into a real print
// queue: a CUPS scheduler of the test's own, in a scratch folder, with a raw
// queue on a file device, so that the documents it spools are what is
// checked.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "tests/tmux_session.h"

namespace quil::system_test {
namespace {

const fs::path kPrograms = QUIL_PROGRAMS;

bool installed(const std::string& program) {
  int status = -1;
  runCommand("command -v " + program + " >/dev/null", &status);
  return status == 0;
}

// A scheduler that lives as long as this object: everything it keeps (its
// configuration, spool, state, logs and the socket it listens on) is in the
// folder given, and it is stopped, with any process it started, however
// the test ends.
class Scheduler {
 public:
  explicit Scheduler(const fs::path& folder) : folder_(folder) {
    for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log"})
      fs::create_directories(folder / sub);
    // The scheduler hands the spool to its own user: the way there must be open.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(folder / "cupsd.conf")
        << "Listen " << socket().string() << "\n"
        << "LogLevel warn\n"
           "PreserveJobFiles Yes\n"
           "PreserveJobHistory Yes\n"
           "WebInterface No\n"
           "Browsing No\n"
           "DefaultAuthType None\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
           "</Policy>\n";
    std::ofstream(folder / "cups-files.conf") << "ServerRoot " << (folder / "root").string() << "\n"
                                              << "RequestRoot " << spool().string() << "\n"
                                              << "CacheDir " << (folder / "cache").string() << "\n"
                                              << "StateDir " << (folder / "state").string() << "\n"
                                              << "TempDir " << (folder / "tmp").string() << "\n"
                                              << "AccessLog " << (folder / "log/access_log").string() << "\n"
                                              << "ErrorLog " << errorLog().string() << "\n"
                                              << "PageLog " << (folder / "log/page_log").string() << "\n"
                                              << "FileDevice Yes\n";
    const std::string conf = (folder / "cupsd.conf").string();
    const std::string files = (folder / "cups-files.conf").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ > 0) ::setpgid(pid_, pid_);
  }
  ~Scheduler() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  fs::path socket() const { return folder_ / "cups.sock"; }
  fs::path spool() const { return folder_ / "spool"; }
  fs::path errorLog() const { return folder_ / "log/error_log"; }
  // What a client needs in its environment to reach this scheduler alone.
  std::string clientEnvironment() const { return "CUPS_SERVER=" + shellQuoted(socket().string()); }
  std::string client(const std::string& command, int* status = nullptr) const {
    return runCommand(clientEnvironment() + " " + command, status);
  }

  bool running() const {
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      int status = -1;
      if (client("lpstat -r", &status).find("is running") != std::string::npos && status == 0) return true;
    }
    return false;
  }

  // The jobs done, one line each; waits until there are as many as asked.
  std::vector<std::string> completedJobs(std::size_t wanted) const {
    std::vector<std::string> jobs;
    for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(100))) {
      jobs.clear();
      std::stringstream lines(client("lpstat -W completed -o"));
      for (std::string line; std::getline(lines, line);)
        if (line.starts_with("quil-test-")) jobs.push_back(line);
      if (jobs.size() >= wanted) break;
    }
    return jobs;
  }

  // The document of job n as it was spooled.
  fs::path document(int job) const {
    const std::string number = std::to_string(job);
    return spool() / ("d" + std::string(5 - std::min<std::size_t>(5, number.size()), '0') + number + "-001");
  }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
};

struct PdfDocument {
  bool isPdf = false;
  int pages = 0;
  std::string pageSize;
  std::string text;
};

PdfDocument readPdf(const fs::path& path) {
  PdfDocument document;
  std::ifstream in(path, std::ios::binary);
  std::string magic(5, '\0');
  in.read(magic.data(), 5);
  document.isPdf = magic == "%PDF-";
  std::stringstream info(runCommand("pdfinfo " + shellQuoted(path.string())));
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("Pages:")) document.pages = std::stoi(line.substr(6));
    if (line.starts_with("Page size:")) document.pageSize = line.substr(line.find_first_not_of(' ', 10));
  }
  document.text = runCommand("pdftotext -layout " + shellQuoted(path.string()) + " -");
  return document;
}

// The first two records of the demo file: two envelopes, two labels.
constexpr const char* kFirstAddressee = "Alice M. Abernathy";
constexpr const char* kSecondAddressee = "Bernard Castellano";

class PrintQueue : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"tmux", "cupsd", "lpadmin", "lp", "lpstat", "pdfinfo", "pdftotext"})
      if (!installed(tool)) GTEST_SKIP() << tool << " is not installed (scripts/install-deps test)";
    // 15 lines a record.
    std::ifstream demo(fs::path(QUIL_DEMO) / "CLIENTS.DAT", std::ios::binary);
    std::string records;
    std::string line;
    for (int read = 0; read < 30 && std::getline(demo, line); ++read) records += line + "\n";
    folder.put("TEST.DAT", records + "\x1a");
    scheduler.emplace(folder.path() / "cups");
    ASSERT_TRUE(scheduler->running()) << runCommand("cat " + shellQuoted(scheduler->errorLog().string()));
    int status = -1;
    const std::string added = scheduler->client("lpadmin -p quil-test -E -v file:/dev/null -m raw", &status);
    ASSERT_EQ(status, 0) << added;
  }

  // QUIL11 on TEST.DAT with the printer command given, in a terminal.
  std::unique_ptr<TmuxSession> mainProgram(const std::string& printerCommand) {
    auto session = std::make_unique<TmuxSession>(
        kPrograms / "QUIL11", folder.path(),
        scheduler->clientEnvironment() + " PATH=" + shellQuoted(kPrograms.string()) + ":\"$PATH\"" +
            " PAPERSIZE=letter QUIL_PRINTER=" + shellQuoted(printerCommand));
    EXPECT_TRUE(session->started());
    EXPECT_TRUE(session->waitFor({"Which Data File would you like to use today"})) << session->screen();
    session->type("TEST");
    session->press("Enter");
    EXPECT_TRUE(session->waitFor({"FILE IN USE: TEST.DAT"})) << session->screen();
    return session;
  }

  // Envelopes without return address for all records, one print job.
  static void printEnvelopes(const TmuxSession& session) {
    session.press("5");
    ASSERT_SHOWS(session, "Print Menu");
    session.press("2");
    ASSERT_SHOWS(session, "1  Print ALL Records");
    session.press("1");
    ASSERT_SHOWS(session, "Do you want a return address printed?");
    session.press("n");
    ASSERT_SHOWS(session, "Prepare printer and strike any key when ready");
    session.press("g");
    ASSERT_SHOWS(session, "Load next Envelope--");
    session.press("g");
    ASSERT_SHOWS(session, "FILE IN USE: TEST.DAT");
  }

  static void printLabels(const TmuxSession& session) {
    session.press("5");
    ASSERT_SHOWS(session, "Print Menu");
    session.press("5");
    ASSERT_SHOWS(session, "1  Print ALL Records");
    session.press("1");
    ASSERT_SHOWS(session, "<S> for Sample Label to align Printer");
    session.press("g");
    ASSERT_SHOWS(session, "FILE IN USE: TEST.DAT");
  }

  // Each document a PDF with both addresses in it.
  static void expectBothAddresses(const PdfDocument& document, const std::string& what) {
    EXPECT_TRUE(document.isPdf) << what;
    EXPECT_NE(document.text.find(kFirstAddressee), std::string::npos) << what << ":\n" << document.text;
    EXPECT_NE(document.text.find(kSecondAddressee), std::string::npos) << what << ":\n" << document.text;
    for (const char* line : {"Springfield, IL", "62704", "Dayton, OH", "45402"})
      EXPECT_NE(document.text.find(line), std::string::npos) << what << ": " << line << "\n" << document.text;
  }

  ScratchFolder folder{"system"};
  // Stopped before the folder goes.
  std::optional<Scheduler> scheduler;
};

// On its own paper each address takes a page: an envelope or a label.
void expectPaper(const PdfDocument& document, const std::string& size, const std::string& what) {
  EXPECT_EQ(document.pageSize, size) << what;
  EXPECT_EQ(document.pages, 2) << what;
}

constexpr const char* kEnvelopeSize = "684 x 297 pts";
constexpr const char* kLabelSize = "252 x 67.5 pts";

TEST_F(PrintQueue, EnvelopesAndLabelsFromTheMainProgramAreSpooledAsPdfs) {
  const auto session = mainProgram("|quil-print | lp -d quil-test");
  printEnvelopes(*session);
  printLabels(*session);
  const auto jobs = scheduler->completedJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << runCommand("cat " + shellQuoted(scheduler->errorLog().string())) << "\n"
                             << folder.get("PRINTER.LOG");
  const PdfDocument envelopes = readPdf(scheduler->document(1));
  const PdfDocument labels = readPdf(scheduler->document(2));
  expectBothAddresses(envelopes, "envelopes");
  expectBothAddresses(labels, "labels");
  // The page sizes follow the form the main program names for each run.
  expectPaper(envelopes, kEnvelopeSize, "envelopes");
  expectPaper(labels, kLabelSize, "labels");
}

}  // namespace
}  // namespace quil::system_test
