#include "common/real/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quil::terminal_signals {
namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,
                                       SIGBUS, SIGFPE,  SIGABRT, SIGILL};
// Signals a parent may have set to be ignored (nohup, background jobs);
// that choice stays.
constexpr std::array kRespectIgnored = {SIGINT, SIGHUP, SIGQUIT, SIGTERM};

struct EmergencyRestore {
  int inputFd = -1;
  int outputFd = -1;
  termios settings{};
  std::array<char, 512> bytes{};
  std::size_t length = 0;
};
EmergencyRestore g_emergency;
volatile std::sig_atomic_t g_emergencyArmed = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_commandGroup = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;
std::array<struct sigaction, kEndingSignals.size()> g_previousEnding{};
struct sigaction g_previousResize {};
struct sigaction g_previousContinue {};
struct sigaction g_previousSuspend {};
bool g_suspendInstalled = false;

void onEndingSignal(int signal) {
  emergencyRestore();
  endCommandGroup();
  // SA_RESETHAND made the action the default one: the process ends as the
  // signal meant, with a core dump for a crash.
  ::raise(signal);
}

void onResize(int) {
  const int saved = errno;
  g_resized = 1;
  if (g_wakeWrite >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakeWrite, "w", 1);
  }
  errno = saved;
}

void restoreAtExit() {
  emergencyRestore();
  endCommandGroup();
}

void wake() {
  if (g_wakeWrite >= 0) {
    [[maybe_unused]] const ssize_t ignored = ::write(g_wakeWrite, "w", 1);
  }
}

void onContinue(int) {
  const int saved = errno;
  g_continued = 1;
  wake();
  errno = saved;
}

void installSuspend();

// The shell gets its terminal back while the process is stopped; the stop
// itself is the default action, taken with the handler out of the way, by
// the whole process group even when the signal came to this process alone.
void onSuspend(int) {
  const int saved = errno;
  if (g_emergencyArmed) {
    writeAll(g_emergency.outputFd, g_emergency.bytes.data(), g_emergency.length);
    ::tcsetattr(g_emergency.inputFd, TCSANOW, &g_emergency.settings);
  }
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  // The whole job stops, not this process alone: the guardian that waits
  // for it is in the job too, and the shell gives its prompt back only once
  // every process of the job has stopped.
  ::kill(0, SIGTSTP);
  // Continued, or never stopped: a process group without a parent shell
  // drops the stop. Either way the terminal was handed back and must be
  // taken again.
  g_continued = 1;
  wake();
  installSuspend();
  errno = saved;
}

void installSuspend() {
  struct sigaction action {};
  action.sa_handler = onSuspend;
  sigemptyset(&action.sa_mask);
  // The shell may have taken the terminal back already when the handler
  // runs: its restore must not be stopped for a background process.
  sigaddset(&action.sa_mask, SIGTTOU);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
}

bool contains(const auto& signals, int signal) {
  return std::find(signals.begin(), signals.end(), signal) != signals.end();
}

}  // namespace

void writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        continue;
      }
      return;  // the terminal is gone
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

void armEmergencyRestore(int inputFd, int outputFd, const termios& settings, std::string_view bytes) {
  g_emergencyArmed = 0;
  g_emergency.inputFd = inputFd;
  g_emergency.outputFd = outputFd;
  g_emergency.settings = settings;
  g_emergency.length = std::min(bytes.size(), g_emergency.bytes.size());
  std::memcpy(g_emergency.bytes.data(), bytes.data(), g_emergency.length);
  g_emergencyArmed = 1;
}

void disarmEmergencyRestore() { g_emergencyArmed = 0; }

void emergencyRestore() {
  if (!g_emergencyArmed) return;
  g_emergencyArmed = 0;
  writeAll(g_emergency.outputFd, g_emergency.bytes.data(), g_emergency.length);
  ::tcsetattr(g_emergency.inputFd, TCSANOW, &g_emergency.settings);
}

void install() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    const int signal = kEndingSignals[i];
    ::sigaction(signal, nullptr, &g_previousEnding[i]);
    if (g_previousEnding[i].sa_handler == SIG_IGN && contains(kRespectIgnored, signal)) continue;
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &g_previousResize);
  action.sa_handler = onContinue;
  ::sigaction(SIGCONT, &action, &g_previousContinue);
  ::sigaction(SIGTSTP, nullptr, &g_previousSuspend);
  g_suspendInstalled = g_previousSuspend.sa_handler != SIG_IGN;  // kept ignored, as the parent chose
  if (g_suspendInstalled) installSuspend();
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
}

void uninstall() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    ::sigaction(kEndingSignals[i], &g_previousEnding[i], nullptr);
  ::sigaction(SIGWINCH, &g_previousResize, nullptr);
  ::sigaction(SIGCONT, &g_previousContinue, nullptr);
  if (g_suspendInstalled) ::sigaction(SIGTSTP, &g_previousSuspend, nullptr);
  g_suspendInstalled = false;
}

void watchCommandGroup(pid_t group) { g_commandGroup = group; }

void endCommandGroup() {
  const pid_t group = g_commandGroup;
  if (group <= 0) return;
  g_commandGroup = 0;
  const int saved = errno;
  ::kill(-group, SIGTERM);
  ::kill(-group, SIGCONT);
  const timespec tick{0, 10'000'000};
  for (int ticks = 0; ticks < 20; ++ticks) {
    ::waitpid(group, nullptr, WNOHANG);  // the leader is ours to reap
    if (::kill(-group, 0) != 0) break;   // nobody left in the group
    ::nanosleep(&tick, nullptr);
  }
  ::kill(-group, SIGKILL);
  ::waitpid(group, nullptr, WNOHANG);
  errno = saved;
}

bool resizePending() { return g_resized != 0; }

bool takeResize() {
  const bool resized = g_resized != 0;
  g_resized = 0;
  return resized;
}

bool continuedPending() { return g_continued != 0; }

bool takeContinued() {
  const bool continued = g_continued != 0;
  g_continued = 0;
  return continued;
}

void openWakePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_wakeRead = fds[0];
  g_wakeWrite = fds[1];
}

void closeWakePipe() {
  for (int* fd : {&g_wakeRead, &g_wakeWrite}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

int wakeFd() { return g_wakeRead; }

void drainWakePipe() {
  char bytes[64];
  while (g_wakeRead >= 0 && ::read(g_wakeRead, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace quil::terminal_signals
