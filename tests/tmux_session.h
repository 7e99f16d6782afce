#pragma once
// The real programs in a real terminal: a detached tmux session of its own
// (so tests can run side by side) runs a program in a folder, the test types
// with send-keys and reads the screen back with capture-pane.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

// A temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/quil-system-XXXXXX";
    path_ = ::mkdtemp(pattern) ? fs::path(pattern) : fs::temp_directory_path();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

 private:
  fs::path path_;
};

class TmuxSession {
 public:
  // Runs `program` in `folder` with the extra environment; after the
  // program ends the pane shows "PROGRAM ENDED <status>" and stays.
  TmuxSession(const fs::path& program, const fs::path& folder, const std::string& environment = "",
              int columns = 80, int rows = 25) {
    static int sessions = 0;
    socket_ = "quil-system-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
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
  ~TmuxSession() { tmux("kill-server"); }

  bool started() const { return started_; }
  // The process id of the shell running the program.
  std::string panePid() const { return tmux("display-message -p -t system '#{pane_pid}'"); }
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
  std::string tmux(const std::string& arguments, int* status = nullptr) const {
    return runCommand("tmux -L " + socket_ + " " + arguments, status);
  }

  std::string socket_;
  std::string config_;
  bool started_ = false;
};

}  // namespace quil::system_test

#define ASSERT_SHOWS(session, ...) ASSERT_TRUE((session).waitFor({__VA_ARGS__})) << (session).screen()
