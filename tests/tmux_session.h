#pragma once
// The real programs in a real terminal: a detached tmux session of its own
// (so tests can run side by side) runs a program in a folder, the test types
// with send-keys and reads the screen back with capture-pane.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/harness/scratch_folder.h"

namespace quil::system_test {

namespace fs = std::filesystem;

inline std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

inline std::string runCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  const int result = ::pclose(pipe);
  if (status) *status = result;
  return output;
}

inline bool tmuxInstalled() {
  int status = -1;
  runCommand("tmux -V", &status);
  return status == 0;
}

// The one process below `parent`, by its parent's id; -1 when there is none.
inline pid_t childOf(pid_t parent) {
  // Read from /proc, not through pgrep: the tests ask many times a second.
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
  pid_t child = -1;
  return children >> child && child > 0 ? child : -1;
}

// Records 1 to count with names of their number, as an address file.
inline std::string numberedAddressFile(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    bytes += n + "\r\n\r\nFirst" + n + "\r\nLast" + n + "\r\n";
    for (int line = 5; line <= 15; ++line) bytes += "\r\n";
  }
  return bytes + '\x1A';
}

using test::ScratchFolder;

class TmuxSession {
 public:
  // Runs `program` in `folder` with the extra environment; after the
  // program ends the pane shows "PROGRAM ENDED <status>" and stays.
  TmuxSession(const fs::path& program, const fs::path& folder, const std::string& environment = "",
              int columns = 80, int rows = 25) {
    static int sessions = 0;
    socket_ = "quil-system-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
    programFolder_ = program.parent_path();
    config_ = (folder / ".tmux.conf").string();
    std::ofstream(config_) << "set -g remain-on-exit on\nset -g status off\nset -g default-terminal screen\n";
    const std::string script = "cd " + shellQuoted(folder.string()) + " && env -u NO_COLOR " + environment +
                               " " + shellQuoted(program.string()) + "; echo \"PROGRAM ENDED $?\"; read line";
    int status = -1;
    tmux("-f " + shellQuoted(config_) + " new-session -d -s system -x " + std::to_string(columns) + " -y " +
             std::to_string(rows) + " " + shellQuoted("sh -c " + shellQuoted(script)),
         &status);
    started_ = status == 0;
  }
  // The server goes, and with it the terminal; whatever of the pane's
  // session is still there a while later is killed. A sanitized program
  // ending at the moment its terminal hangs up can stop for good: the leak
  // check stops the program's threads with SIGSTOP, and the SIGCONT of the
  // hang-up takes that stop away, so the check waits forever while the
  // program spins, and would go on taking a processor after the tests.
  ~TmuxSession() {
    std::string session = panePid();
    while (!session.empty() && session.back() == '\n') session.pop_back();
    tmux("kill-server");
    if (session.empty() || session.find_first_not_of("0123456789") != std::string::npos) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A process that has ended but is not yet reaped (the pane's shell, until
    // the server is gone) takes no processor.
    while (!runCommand("ps -o stat= -s " + session + " | grep -v '^Z'").empty()) {
      if (std::chrono::steady_clock::now() > deadline) {
        runCommand("pkill -KILL -s " + session);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  bool started() const { return started_; }
  // The process id of the shell running the program.
  std::string panePid() const { return tmux("display-message -p -t system '#{pane_pid}'"); }
  // The program running now: the last of the processes below the shell,
  // each of which has one child.
  pid_t programPid() const {
    pid_t program = static_cast<pid_t>(std::stol(panePid()));
    for (pid_t below = childOf(program); below > 0; below = childOf(below)) program = below;
    return program;
  }
  // Polls until the program waits for a key: asleep in its wait for input,
  // with no command it started (a printer command) left to wait for. A key
  // sent earlier is one typed ahead, which a prompt inside a print run
  // rightly throws away. False after a long while.
  bool waitUntilWaitingForAKey(std::chrono::seconds patience = std::chrono::seconds(15)) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      const pid_t program = systemProgramPid();
      // The command first: once it is gone, a wait for input is the key's.
      if (program > 0 && childOf(program) < 0 && asleepInAWaitForInput(program)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::string screen() const { return tmux("capture-pane -p -t system"); }
  std::string screenWithColours() const { return tmux("capture-pane -p -e -t system"); }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    std::stringstream in(screen());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    out.resize(25);
    return out;
  }
  // Key names as tmux knows them: Enter, Escape, Up, F1, ...
  void press(const std::string& names) const { tmux("send-keys -t system " + names); }
  void type(const std::string& text) const { tmux("send-keys -l -t system " + shellQuoted(text)); }
  // The window, and so the terminal the program sees, to a new size.
  void resize(int columns, int rows) const {
    tmux("resize-window -t system -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // Polls the program's terminal until it holds typed bytes that nobody has
  // read yet: the keys typed while the program does not read have arrived
  // there. False after a long while.
  bool waitForUnreadKeys(std::chrono::seconds patience = std::chrono::seconds(15)) const {
    std::string device = tmux("display-message -p -t system '#{pane_tty}'");
    while (!device.empty() && device.back() == '\n') device.pop_back();
    const int terminal = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool arrived = false;
    for (int unread = 0; !arrived && std::chrono::steady_clock::now() <= deadline;) {
      arrived = ::ioctl(terminal, FIONREAD, &unread) == 0 && unread > 0;
      if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(terminal);
    return arrived;
  }

  // Polls the screen until it shows every text; false after a long while.
  bool waitFor(const std::vector<std::string>& texts,
               std::chrono::seconds patience = std::chrono::seconds(15)) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      const std::string shown = screen();
      bool all = true;
      for (const std::string& text : texts) all = all && shown.find(text) != std::string::npos;
      if (all) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  // The program of the system running now: the last process below the
  // shell started from the programs' folder (the programs chain among
  // themselves there); -1 when there is none.
  pid_t systemProgramPid() const {
    pid_t program = -1;
    for (pid_t below = childOf(static_cast<pid_t>(std::stol(panePid())));
         below > 0 && startedFromTheProgramFolder(below); below = childOf(below))
      program = below;
    return program;
  }
  bool startedFromTheProgramFolder(pid_t process) const {
    std::error_code ignored;
    const fs::path executable = fs::read_symlink("/proc/" + std::to_string(process) + "/exe", ignored);
    return !executable.empty() && fs::equivalent(executable.parent_path(), programFolder_, ignored);
  }
  static bool asleepInAWaitForInput(pid_t process) {
    std::ifstream in("/proc/" + std::to_string(process) + "/wchan");
    std::string waitingIn;
    in >> waitingIn;
    return waitingIn.find("poll") != std::string::npos || waitingIn.find("select") != std::string::npos;
  }

  std::string tmux(const std::string& arguments, int* status = nullptr) const {
    return runCommand("tmux -L " + socket_ + " " + arguments, status);
  }

  std::string socket_;
  std::string config_;
  fs::path programFolder_;
  bool started_ = false;
};

// QUIL11 just started in a folder with the demo file: opens it and waits for
// the main menu.
inline void openDemoFile(TmuxSession& session) {
  ASSERT_TRUE(session.waitFor({"Which Data File would you like to use today"})) << session.screen();
  session.type("CLIENTS");
  session.press("Enter");
  ASSERT_TRUE(session.waitFor({"FILE IN USE: CLIENTS.DAT", "12% FULL"})) << session.screen();
}

// From the main menu of QUIL11: a record with a first and a last name, the
// other fields left empty, up to the question for another one.
inline void typeRecord(TmuxSession& session, const std::string& first, const std::string& last) {
  session.press("1");
  ASSERT_TRUE(session.waitFor({"MAILING LIST ADDITIONS"})) << session.screen();
  session.type(first);
  session.press("Enter");
  session.type(last);
  for (int i = 0; i < 13; ++i) session.press("Enter");
  ASSERT_TRUE(session.waitFor({"Is the above correct?"})) << session.screen();
  session.press("y");
  ASSERT_TRUE(session.waitFor({"(A)nother or (C)lose:"})) << session.screen();
}

}  // namespace quil::system_test

#define ASSERT_SHOWS(session, ...) ASSERT_TRUE((session).waitFor({__VA_ARGS__})) << (session).screen()
