// quil-data sync and calendar --vdir against the real thing: a Radicale
// server of the test's own on 127.0.0.1, vdirsyncer and khard as they are
// installed, and the checks made through the server itself. Nothing here
// reaches past the loopback, and everything the test starts is stopped when
// it ends, however it ends.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <regex>
#include <thread>

#include "data/address_book.h"
#include "data/icalendar.h"
#include "data/vdir_card.h"
#include "tests/tmux_session.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;
using system_test::runCommand;
using system_test::ScratchFolder;
using system_test::shellQuoted;

const fs::path kPrograms = QUIL_PROGRAMS;
const fs::path kDemo = QUIL_DEMO;
const fs::path kExamples = QUIL_EXAMPLES;
constexpr const char* kUser = "office";
constexpr const char* kPassword = "test-only-secret";

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool installed(const std::string& command) {
  int status = -1;
  runCommand("command -v " + command + " >/dev/null", &status);
  return status == 0;
}

// A port the kernel has just handed out and taken back: free for the server.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// A service in a process group of its own, ended with the whole group when
// the guard goes: at the end of the test, after a failed assertion, and (by
// the parent-death signal) when the test process itself dies.
class ServiceGuard {
 public:
  ServiceGuard(const std::vector<std::string>& arguments, const fs::path& log) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int in = ::open("/dev/null", O_RDONLY);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(out, 2);
      std::vector<char*> argv;
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    if (pid_ > 0) ::setpgid(pid_, pid_);
  }
  ~ServiceGuard() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    for (int i = 0; i < 200; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ServiceGuard(const ServiceGuard&) = delete;
  ServiceGuard& operator=(const ServiceGuard&) = delete;

  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// A CardDAV and CalDAV server for one user, its storage in the scratch folder.
class Server {
 public:
  explicit Server(const fs::path& root)
      : root_(root), port_(freePort()), guard_(arguments(root, port_), root / "radicale.log") {}

  // Up and answering, or the reason it is not.
  std::string start() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!accepts(port_)) {
      if (!guard_.running() || std::chrono::steady_clock::now() > deadline)
        return "radicale did not start: " + readBytes(root_ / "radicale.log");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
  }
  int port() const { return port_; }
  std::string url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  // curl with the user's login; its output, the HTTP status last.
  std::string curl(const std::string& arguments) const {
    return runCommand("curl -sS --noproxy '*' -u " + std::string(kUser) + ":" + kPassword +
                      " -w '\\n%{http_code}' " + arguments);
  }

 private:
  static std::vector<std::string> arguments(const fs::path& root, int port) {
    fs::create_directories(root / "storage");
    // The test's own plain htpasswd file: a user of the test alone.
    std::ofstream(root / "users") << kUser << ":" << kPassword << "\n";
    // No configuration file: the one the package installs expects a front-end
    // server to log the user in.
    return {"radicale",
            "--config",
            "",
            "--server-hosts",
            "127.0.0.1:" + std::to_string(port),
            "--auth-type",
            "htpasswd",
            "--auth-htpasswd-filename",
            (root / "users").string(),
            "--auth-htpasswd-encryption",
            "plain",
            "--rights-type",
            "owner_only",
            "--storage-filesystem-folder",
            (root / "storage").string(),
            "--logging-level",
            "warning"};
  }

  fs::path root_;
  int port_;
  ServiceGuard guard_;
};

std::string httpStatus(const std::string& curlOutput) {
  return curlOutput.substr(curlOutput.rfind('\n') + 1);
}
std::string httpBody(const std::string& curlOutput) { return curlOutput.substr(0, curlOutput.rfind('\n')); }

// The tools run in a folder with the scratch folder as home, quil-data on
// the path, no proxy and a time limit, so that a hang fails the test instead
// of stalling it.
std::string tool(const fs::path& home, const std::string& command, int* status,
                 const fs::path& folder = ".") {
  const char* path = std::getenv("PATH");
  return runCommand(
      "cd " + shellQuoted(folder.string()) +
          " && env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY -u all_proxy -u ALL_PROXY "
          "HOME=" +
          shellQuoted(home.string()) +
          " PATH=" + shellQuoted(kPrograms.string() + ":" + (path ? path : "/usr/bin:/bin")) +
          " LANG=C.UTF-8 LC_ALL=C.UTF-8 timeout 300 " + command,
      status);
}

// The configuration the package ships, pointed at the test's server and
// its password file.
std::string shippedConfig(const Server& server, const fs::path& passwordFile) {
  std::string text = readBytes(kExamples / "vdirsyncer.config");
  text = std::regex_replace(text, std::regex("https://dav\\.example\\.com/"), server.url());
  text = std::regex_replace(text, std::regex("username = \"office\""),
                            "username = \"" + std::string(kUser) + "\"");
  return std::regex_replace(text, std::regex("password\\.fetch = [^\n]*"),
                            "password.fetch = [\"command\", \"cat\", \"" + passwordFile.string() + "\"]");
}

// What the shipped service runs, for a home folder.
std::string shippedRecipe(const fs::path& home) {
  const std::string unit = readBytes(kExamples / "quil-sync.service");
  std::smatch command;
  if (!std::regex_search(unit, command, std::regex("ExecStart=/bin/sh -c '([^'\n]*)'"))) return "";
  return std::regex_replace(command[1].str(), std::regex("%h"), home.string());
}

// One vdirsyncer set-up: contacts and calendars under `local`, the status
// beside them, the password read by a command as the recipe has it.
class Vdirsyncer {
 public:
  Vdirsyncer(const fs::path& home, const fs::path& local, const Server& server, const char* collections)
      : home_(home), config_(local / "config") {
    fs::create_directories(local / "contacts");
    fs::create_directories(local / "calendars");
    std::ofstream(local / "password") << kPassword << "\n";
    std::ofstream config(config_);
    config << "[general]\nstatus_path = \"" << (local / "status").string() << "/\"\n";
    for (const auto& [kind, type, extension] :
         {std::tuple{"contacts", "carddav", ".vcf"}, std::tuple{"calendars", "caldav", ".ics"}}) {
      config << "\n[pair office_" << kind << "]\na = \"office_" << kind << "_local\"\nb = \"office_" << kind
             << "_remote\"\ncollections = " << collections << "\nconflict_resolution = \"a wins\"\n"
             << "\n[storage office_" << kind << "_local]\ntype = \"filesystem\"\npath = \""
             << (local / kind).string() << "/\"\nfileext = \"" << extension << "\"\n"
             << "\n[storage office_" << kind << "_remote]\ntype = \"" << type << "\"\nurl = \""
             << server.url() << "\"\nusername = \"" << kUser
             << "\"\npassword.fetch = [\"command\", \"cat\", \"" << (local / "password").string() << "\"]\n";
    }
  }
  // vdirsyncer asks before it makes a collection; the test has no one to answer.
  std::string discover(int* status) const {
    return tool(home_,
                "sh -c " + shellQuoted("yes | vdirsyncer -c " + shellQuoted(config_.string()) + " discover"),
                status);
  }
  std::string sync(int* status) const {
    return tool(home_, "vdirsyncer -c " + shellQuoted(config_.string()) + " sync", status);
  }

 private:
  fs::path home_;
  fs::path config_;
};

// The folder is named, so that a folder without an address file yet is the
// one written, never the user's own data folder.
std::string quilData(const fs::path& folder, const std::string& arguments, int* status) {
  return runCommand("cd " + shellQuoted(folder.string()) + " && " +
                        shellQuoted((kPrograms / "quil-data").string()) + " " + arguments + " --folder .",
                    status);
}

std::vector<RecordFields> liveRecords(const fs::path& folder, const std::string& name) {
  std::vector<RecordFields> live;
  if (const auto contents = readAddressFile(folder, name))
    for (const RecordFields& record : contents->records)
      if (isLiveRecord(record)) live.push_back(record);
  return live;
}

// The records' values without their numbers, in one order.
std::vector<RecordFields> contents(std::vector<RecordFields> records) {
  for (RecordFields& record : records) record[field::kNumber].clear();
  std::sort(records.begin(), records.end());
  return records;
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string uidOfCard(const fs::path& folder, const std::string& lastName) {
  for (const fs::path& file : filesIn(folder, ".vcf")) {
    const VdirCard card = readVdirCard(readBytes(file));
    if (card.fields && (*card.fields)[field::kLastName] == lastName) return card.uid;
  }
  return "";
}

#define ASSERT_RUNS(status, output) ASSERT_EQ(status, 0) << (output)

TEST(SyncWithAServer, TheDemoFileTravelsThroughRadicaleAndBack) {
  for (const char* command : {"radicale", "vdirsyncer", "curl", "timeout"})
    if (!installed(command))
      GTEST_SKIP() << command << " is not installed (scripts/install-deps test installs it)";
  ScratchFolder scratch{"sync-server"};
  const fs::path root = scratch.path();
  Server server(root / "server");
  const std::string trouble = server.start();
  ASSERT_EQ(trouble, "");

  // The office's address book, as an administrator would have made it.
  const std::string made = server.curl(
      "-X MKCOL -H 'Content-Type: application/xml' --data '<?xml version=\"1.0\"?><mkcol xmlns=\"DAV:\" "
      "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><set><prop><resourcetype><collection/><CR:addressbook/>"
      "</resourcetype></prop></set></mkcol>' " +
      server.url(std::string(kUser) + "/contacts/"));
  ASSERT_EQ(httpStatus(made), "201") << made;

  // This desk, as the README sets it up: the demo data and a few reminders
  // in the data folder, the shipped vdirsyncer configuration, a discover
  // that makes the reminders' calendar on the server, and the shipped
  // service's command run as the timer would run it.
  const fs::path home = root / "home";
  const fs::path data = home / ".local" / "share" / "quil";
  fs::create_directories(data);
  fs::copy_file(kDemo / "CLIENTS.DAT", data / "CLIENTS.DAT");
  std::ofstream(data / "QUIL2", std::ios::binary)
      << "3,15,1,\"DENTIST 9 AM\"\r\n3,15,2,\"CALL MOM\"\r\n12,24,1,\"OFFICE CLOSED\"\r\n\x1A";
  fs::create_directories(home / ".config" / "vdirsyncer");
  std::ofstream(home / ".config" / "password") << kPassword << "\n";
  std::ofstream(home / ".config" / "vdirsyncer" / "config")
      << shippedConfig(server, home / ".config" / "password");
  fs::create_directories(home / ".local" / "share" / "quil-calendars" / "reminders");
  const std::string recipe = shippedRecipe(home);
  ASSERT_NE(recipe, "");
  const auto runRecipe = [&](int* status) {
    return tool(home, "sh -c " + shellQuoted(recipe), status, data);
  };
  int status = -1;
  std::string output = tool(home, "sh -c 'yes | vdirsyncer discover'", &status);
  ASSERT_RUNS(status, output);
  const fs::path book = home / ".local" / "share" / "quil-contacts" / "contacts";
  ASSERT_TRUE(fs::is_directory(book)) << output;
  output = runRecipe(&status);
  ASSERT_RUNS(status, output);
  EXPECT_NE(output.find("Address book: 22 cards added, 0 changed, 0 removed."), std::string::npos) << output;

  // A timer's run while QUIL11 has the folder open (it holds the folder
  // locked) syncs nothing and fails, so the second vdirsyncer run is not made.
  {
    const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string before = readBytes(data / ".CLIENTS.sync");
    output = runRecipe(&status);
    ::close(held);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("QUIL11 or another program of the system has this folder open"), std::string::npos)
        << output;
    EXPECT_EQ(readBytes(data / ".CLIENTS.sync"), before);
  }

  // Through the server: a second desk starting from nothing gets a card
  // for every live record, and its address file the same records.
  const std::vector<RecordFields> demo = liveRecords(data, "CLIENTS.DAT");
  ASSERT_EQ(demo.size(), 22u);
  const fs::path other = root / "other";
  Vdirsyncer fresh(root, other, server, "[\"from b\"]");
  output = fresh.discover(&status);
  ASSERT_RUNS(status, output);
  output = fresh.sync(&status);
  ASSERT_RUNS(status, output);
  EXPECT_EQ(filesIn(other / "contacts" / "contacts", ".vcf").size(), demo.size());
  const fs::path freshData = root / "fresh";
  fs::create_directories(freshData);
  output =
      quilData(freshData, "sync FRESH " + shellQuoted((other / "contacts" / "contacts").string()), &status);
  ASSERT_RUNS(status, output);
  const std::vector<RecordFields> travelled = liveRecords(freshData, "FRESH.DAT");
  EXPECT_EQ(contents(travelled), contents(demo)) << "the records, field for field";
  for (std::size_t i = 0; i < travelled.size(); ++i)
    EXPECT_EQ(travelled[i][field::kNumber], std::to_string(i + 1));

  // The reminders reached the server's calendar too.
  std::set<std::string> summaries;
  for (const fs::path& file : filesIn(other / "calendars" / "reminders", ".ics"))
    for (const CalendarEvent& event : readCalendarEvents(readBytes(file))) summaries.insert(event.summary);
  for (const char* reminder :
       {"DENTIST 9 AM", "CALL MOM", "OFFICE CLOSED", "Renewal: Abernathy Floral Design"})
    EXPECT_EQ(summaries.count(reminder), 1u) << reminder;

  // On the server: one card changed (PUT), another deleted.
  const std::string changedUid = uidOfCard(book, "Abernathy");
  const std::string deletedUid = uidOfCard(book, "Castellano");
  ASSERT_FALSE(changedUid.empty());
  ASSERT_FALSE(deletedUid.empty());
  const std::string cardUrl = server.url(std::string(kUser) + "/contacts/" + changedUid + ".vcf");
  const std::string got = server.curl(cardUrl);
  ASSERT_EQ(httpStatus(got), "200") << got;
  const fs::path edited = root / "edited.vcf";
  std::ofstream(edited, std::ios::binary)
      << std::regex_replace(httpBody(got), std::regex("\\(217\\) 555-0142"), "(217) 555-0999");
  const std::string put =
      server.curl("-T " + shellQuoted(edited.string()) + " -H 'Content-Type: text/vcard' " + cardUrl);
  ASSERT_EQ(httpStatus(put).front(), '2') << put;
  const std::string deleted =
      server.curl("-X DELETE " + server.url(std::string(kUser) + "/contacts/" + deletedUid + ".vcf"));
  ASSERT_EQ(httpStatus(deleted).front(), '2') << deleted;

  output = runRecipe(&status);
  ASSERT_RUNS(status, output);
  EXPECT_NE(output.find("CLIENTS.DAT: 0 records added, 1 changed, 1 removed; it holds 21 of 300."),
            std::string::npos)
      << output;
  const std::vector<RecordFields> after = liveRecords(data, "CLIENTS.DAT");
  ASSERT_EQ(after.size(), 21u);
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i][field::kNumber], std::to_string(i + 1)) << "renumbered as filing numbers";
    EXPECT_NE(after[i][field::kLastName], "Castellano");
    if (after[i][field::kLastName] == "Abernathy") {
      EXPECT_EQ(after[i][field::kTelephone], "(217) 555-0999");
    }
  }

  // Both sides change one contact: the record wins on both, the card's
  // version is set aside.
  std::vector<RecordFields> file = readAddressFile(data, "CLIENTS.DAT")->records;
  for (RecordFields& record : file)
    if (record[field::kLastName] == "Abernathy") record[field::kNotes] = "Prefers e-mail";
  writeAddressFile(data, "CLIENTS.DAT", file);
  const std::string again = server.curl(cardUrl);
  ASSERT_EQ(httpStatus(again), "200") << again;
  std::ofstream(edited, std::ios::binary)
      << std::regex_replace(httpBody(again), std::regex("NOTE:[^\r\n]*"), "NOTE:Call after noon");
  ASSERT_EQ(httpStatus(server.curl("-T " + shellQuoted(edited.string()) + " " + cardUrl)).front(), '2');
  output = runRecipe(&status);
  ASSERT_RUNS(status, output);
  std::cout << "The recipe's run with one conflict:\n" << output;
  EXPECT_NE(output.find("Conflicts: 1,"), std::string::npos) << output;
  EXPECT_NE(readBytes(data / "CLIENTS-conflicts.vcf").find("NOTE:Call after noon"), std::string::npos);
  EXPECT_NE(httpBody(server.curl(cardUrl)).find("NOTE:Prefers e-mail"), std::string::npos);

  // khard, reading the same vdir, lists the contacts.
  if (!installed("khard")) return;
  std::ofstream(root / "khard.conf") << "[addressbooks]\n[[office]]\npath = " << book.string()
                                     << "/\n\n[general]\ndefault_action = list\neditor = /bin/false\n"
                                     << "merge_editor = /bin/false\n";
  output = tool(root, "khard -c " + shellQuoted((root / "khard.conf").string()) + " list", &status);
  ASSERT_RUNS(status, output);
  EXPECT_NE(output.find("Alice M. Abernathy"), std::string::npos) << output;
  EXPECT_EQ(output.find("Castellano"), std::string::npos) << output;
}

}  // namespace
}  // namespace quil::data
