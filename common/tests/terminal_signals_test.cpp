// The signal state of the terminal layer: what a signal, a crash or exit()
// does to the terminal, and the wake-up after a resize. The whole terminal
// is exercised end to end in terminal_e2e_test.cpp.
#include "common/real/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace quil {
namespace {

namespace signals = terminal_signals;

// A pseudo-terminal to set settings on and a pipe that stands for the
// terminal's output.
class SignalState : public ::testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    terminal = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    output = fds[0];
    written = fds[1];
  }
  void TearDown() override {
    signals::disarmEmergencyRestore();
    for (const int fd : {terminal, master_, output, written})
      if (fd >= 0) ::close(fd);
  }
  std::string sent() {
    std::string bytes;
    char buffer[1024];
    for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;)
      bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
  }
  termios settings() {
    termios now{};
    ::tcgetattr(terminal, &now);
    return now;
  }
  termios withoutEcho() {
    termios changed = settings();
    changed.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    return changed;
  }

  int terminal = -1;
  int output = -1;
  int written = -1;

 private:
  int master_ = -1;
};

TEST_F(SignalState, AnArmedRestoreSendsItsBytesAndSettingsOnce) {
  ASSERT_TRUE(settings().c_lflag & ECHO);
  signals::armEmergencyRestore(terminal, written, withoutEcho(), "\x1b[?1049l");
  signals::emergencyRestore();
  EXPECT_EQ(sent(), "\x1b[?1049l");
  EXPECT_FALSE(settings().c_lflag & ECHO);
  signals::emergencyRestore();
  EXPECT_EQ(sent(), "") << "a second restore sends nothing";
}

TEST_F(SignalState, ArmingAgainReplacesWhatIsSentAndDisarmingSendsNothing) {
  signals::armEmergencyRestore(terminal, written, settings(), "first");
  signals::armEmergencyRestore(terminal, written, settings(), "second");
  signals::emergencyRestore();
  EXPECT_EQ(sent(), "second");
  signals::armEmergencyRestore(terminal, written, withoutEcho(), "third");
  signals::disarmEmergencyRestore();
  signals::emergencyRestore();
  EXPECT_EQ(sent(), "");
  EXPECT_TRUE(settings().c_lflag & ECHO);
}

TEST_F(SignalState, TooManyBytesAreCut) {
  signals::armEmergencyRestore(terminal, written, settings(), std::string(600, 'x'));
  signals::emergencyRestore();
  EXPECT_EQ(sent(), std::string(512, 'x'));
}

TEST_F(SignalState, AResizeIsMarkedAndWakesTheWait) {
  signals::openWakePipe();
  ASSERT_GE(signals::wakeFd(), 0);
  signals::install();
  signals::takeResize();
  ::raise(SIGWINCH);
  EXPECT_TRUE(signals::resizePending());
  pollfd ready{signals::wakeFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&ready, 1, 0), 1) << "the wait for input wakes";
  EXPECT_TRUE(signals::takeResize());
  EXPECT_FALSE(signals::takeResize()) << "taken once";
  signals::drainWakePipe();
  EXPECT_EQ(::poll(&ready, 1, 0), 0);
  signals::uninstall();
  signals::closeWakePipe();
  EXPECT_EQ(signals::wakeFd(), -1);
}

// In a child process: how it ended, and what reached the terminal.
struct Ending {
  bool bySignal = false;
  int signal = 0;
  int exitCode = -1;
  std::string sent;
};

// Each case ends a child that armed the restore and installed the handlers.
TEST_F(SignalState, EndingSignalsAndExitRestoreTheTerminalFirst) {
  struct Case {
    const char* what;
    int signal;         // 0: the child calls exit()
    bool ignoredFirst;  // the parent had set the signal to be ignored
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, false},      {"SIGINT", SIGINT, false}, {"SIGHUP", SIGHUP, false},
      {"SIGQUIT", SIGQUIT, false},      {"exit()", 0, false},      {"ignored SIGINT", SIGINT, true},
      {"ignored SIGHUP", SIGHUP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      if (c.ignoredFirst) ::signal(c.signal, SIG_IGN);
      signals::armEmergencyRestore(terminal, written, settings(), "restored");
      signals::install();
      if (c.signal != 0) ::raise(c.signal);
      if (c.signal == 0) std::exit(7);
      ::_exit(9);  // still running: the signal was ignored
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    Ending ending;
    ending.bySignal = WIFSIGNALED(status);
    ending.signal = ending.bySignal ? WTERMSIG(status) : 0;
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ending.sent = sent();
    if (c.ignoredFirst) {
      EXPECT_EQ(ending.exitCode, 9) << "an ignored signal stays ignored";
      EXPECT_EQ(ending.sent, "");
    } else if (c.signal == 0) {
      EXPECT_EQ(ending.exitCode, 7);
      EXPECT_EQ(ending.sent, "restored");
    } else {
      EXPECT_TRUE(ending.bySignal) << "the process ends as the signal means";
      EXPECT_EQ(ending.signal, c.signal);
      EXPECT_EQ(ending.sent, "restored");
    }
  }
}

TEST_F(SignalState, AContinuationIsMarkedAndWakesTheWait) {
  signals::openWakePipe();
  signals::install();
  signals::takeContinued();
  ::raise(SIGCONT);
  EXPECT_TRUE(signals::continuedPending());
  pollfd ready{signals::wakeFd(), POLLIN, 0};
  EXPECT_EQ(::poll(&ready, 1, 0), 1) << "the wait for input wakes";
  EXPECT_TRUE(signals::takeContinued());
  EXPECT_FALSE(signals::takeContinued()) << "taken once";
  signals::drainWakePipe();
  signals::uninstall();
  signals::closeWakePipe();
}

// A suspended program hands the shell its terminal as it found it, stops,
// and when continued knows that it must take the terminal back.
TEST_F(SignalState, ASuspendRestoresTheTerminalStopsAndIsContinued) {
  const termios original = withoutEcho();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, whose parent (this test) is outside it in the same
    // session: the kernel drops stops in an orphaned group, as the test's
    // own group may be when it runs without job control.
    ::setpgid(0, 0);
    signals::armEmergencyRestore(terminal, written, original, "restored");
    signals::install();
    ::raise(SIGTSTP);
    // Continued.
    const bool continued = signals::takeContinued();
    ::raise(SIGTSTP);  // the handler is there for a second suspend too
    ::_exit(continued && signals::takeContinued() ? 0 : 1);
  }
  for (int stop = 0; stop < 2; ++stop) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "stop " << stop;
    EXPECT_EQ(sent(), "restored") << "stop " << stop;
    EXPECT_EQ(settings().c_lflag & ECHO, 0u) << "the armed settings, stop " << stop;
    ::kill(child, SIGCONT);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "continued, and marked so";
}

// Stopped alone (kill -TSTP of its process, not of its job), the program
// stops its whole job: the process that waits for it stops too, so that
// the shell sees the job stopped and gives its prompt back.
TEST_F(SignalState, AProgramStoppedAloneStopsItsWholeJob) {
  const termios original = withoutEcho();
  const pid_t job = ::fork();
  ASSERT_GE(job, 0);
  if (job == 0) {
    // The job: a group of its own, led by a process that waits for the
    // program as the terminal's guardian does, never for a stop.
    ::setpgid(0, 0);
    const pid_t program = ::fork();
    if (program < 0) ::_exit(2);
    if (program == 0) {
      signals::armEmergencyRestore(terminal, written, original, "restored");
      signals::install();
      ::kill(::getpid(), SIGTSTP);
      ::_exit(signals::takeContinued() ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(program, &status, 0) < 0) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 3);
  }
  // A bounded look for the stop: a job that never stops must fail the
  // test, not hang it.
  int status = 0;
  bool stopped = false;
  for (int look = 0; look < 2000 && !stopped; ++look) {
    const pid_t seen = ::waitpid(job, &status, WUNTRACED | WNOHANG);
    stopped = seen == job && WIFSTOPPED(status);
    if (!stopped) ::usleep(10000);
  }
  EXPECT_TRUE(stopped) << "the job's leader did not stop";
  ::kill(-job, SIGCONT);
  if (!stopped) ::kill(-job, SIGKILL);
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  if (stopped) {
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "continued, and marked so";
  }
}

}  // namespace
}  // namespace quil
