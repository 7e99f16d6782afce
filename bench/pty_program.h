#pragma once
// A program of the system on a pseudo-terminal of 80 x 25, driven by a
// benchmark as a user at a terminal would: keys typed, the output read and
// counted, the terminal's answers to the queries the programs send at start.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/processor_time.h"
#include "common/harness/scratch_folder.h"

namespace quil::bench {

using Clock = std::chrono::steady_clock;

// An address file of one record, for a program to open at its file prompt.
inline void putOneRecordFile(const test::ScratchFolder& folder, const std::string& name) {
  folder.put(name, "1\r\n\r\nAda\r\nLovelace\r\n" + std::string(11, '\n') + '\x1A');
}

struct PtyStart {
  std::filesystem::path program{};
  // The default directory the program works in.
  std::filesystem::path folder{};
  // The name the program is started under (its file name when empty).
  std::string name{};
  // Set in the program's environment besides TERM (NO_COLOR is taken out).
  std::vector<std::pair<std::string, std::string>> environment{};
  // Whether the terminal speaks the kitty keyboard protocol.
  bool kitty = false;
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyStart& start) : kitty_(start.kitty) {
    winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&fd_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(start.folder.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      for (const auto& [name, value] : start.environment) ::setenv(name.c_str(), value.c_str(), 1);
      const std::string name = start.name.empty() ? start.program.filename().string() : start.name;
      ::execl(start.program.c_str(), name.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  // The process started on the terminal.
  pid_t pid() const { return pid_; }
  // The process that runs the program now, whose time and wake-ups are the
  // program's own (the one started is the guardian, asleep in wait).
  pid_t programPid() const { return programProcess(pid_); }

  void type(const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t wrote = ::write(fd_, text.data() + sent, text.size() - sent);
      if (wrote > 0) sent += static_cast<std::size_t>(wrote);
      if (wrote < 0 && errno != EINTR && errno != EAGAIN) return;
      readSome(0);  // keep the program's output flowing
    }
  }
  std::size_t bytesRead() const { return output_.size(); }
  // When the last byte of output came.
  Clock::time_point lastByte() const { return lastByte_; }

  // Reads until the output holds the text; false after the deadline or when
  // the program ends.
  bool readUntil(const std::string& text, Clock::duration patience = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + patience;
    while (output_.find(text, searchedUpTo_) == std::string::npos) {
      if (Clock::now() > deadline || !readSome(5)) return false;
    }
    searchedUpTo_ = output_.size();
    return true;
  }
  // Reads whatever comes for a while.
  void drain(Clock::duration duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until && readSome(50)) {
    }
    searchedUpTo_ = output_.size();
  }
  // Reads until nothing came for the quiet time.
  void settle(Clock::duration quiet = std::chrono::milliseconds(150)) {
    auto last = Clock::now();
    while (Clock::now() - last < quiet) {
      const std::size_t before = output_.size();
      if (!readSome(10)) break;
      if (output_.size() != before) last = Clock::now();
    }
    searchedUpTo_ = output_.size();
  }
  // Reads until every process on the terminal has ended; the exit status of
  // the one started, -1 when a signal ended it or it outlived the patience.
  int waitForEnd(Clock::duration patience = std::chrono::seconds(60)) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline && readSome(50)) {
    }
    if (Clock::now() >= deadline) return -1;
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // False once the terminal has no program left on it.
  bool readSome(int milliseconds) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, milliseconds) <= 0) return true;
    char buffer[65536];
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got <= 0) return false;  // EIO once every process on the terminal has ended
    const std::string piece(buffer, static_cast<std::size_t>(got));
    if (kitty_ && piece.find("\x1b[?u") != std::string::npos) type("\x1b[?0u");
    if (piece.find("\x1b[c") != std::string::npos) type("\x1b[?62;22c");
    output_ += piece;
    lastByte_ = Clock::now();
    return true;
  }

  bool kitty_ = false;
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
  std::size_t searchedUpTo_ = 0;
  Clock::time_point lastByte_{};
};

}  // namespace quil::bench
