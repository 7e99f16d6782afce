#include "common/real/real_devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

#include "common/failure.h"
#include "common/harness/process_ended.h"
#include "common/harness/scratch_folder.h"
#include "common/real/terminal_signals.h"

namespace quil {
namespace {

using namespace std::chrono_literals;

class PrinterCommand : public ::testing::Test {
 protected:
  RealPrinter printer(const std::string& command) const {
    return RealPrinter("|" + command, 300ms, folder / "PRINTER.LOG");
  }
  std::string in(const std::string& name) const { return "'" + (folder / name).string() + "'"; }

  const test::ScratchFolder scratch{"printer"};
  const std::filesystem::path folder = scratch.path();
};

TEST_F(PrinterCommand, GetsTheJobOnItsInputAndEndsWithTheClose) {
  RealPrinter p = printer("cat > " + in("OUT"));
  p.send("Dear Ann,\r\n");
  p.send("\x0C");
  EXPECT_EQ(test::failureCodeOf([&] { p.close(); }), 0);
  EXPECT_EQ(scratch.get("OUT"), "Dear Ann,\r\n\x0C");
}

TEST_F(PrinterCommand, ACommandThatNeverEndsIsATimeoutNotAHang) {
  for (const char* command : {"sleep 1000", "exec sleep 1000", "cat >/dev/null; sleep 1000"}) {
    RealPrinter p = printer(command);
    p.send("x");
    EXPECT_EQ(test::failureCodeOf([&] { p.close(); }), failure::kDeviceTimeout) << command;
  }
}

TEST_F(PrinterCommand, ACommandThatTakesNothingIsATimeoutWhileWriting) {
  RealPrinter p = printer("sleep 1000");
  const std::string page(1 << 20, 'x');  // far more than a pipe holds
  EXPECT_EQ(test::failureCodeOf([&] { p.send(page); }), failure::kDeviceTimeout);
  EXPECT_EQ(test::failureCodeOf([&] { p.close(); }), failure::kDeviceTimeout);
}

// Each time the printer keeps the program waiting it says so first, and
// again at least every tenth of a second while it waits: the screen is
// presented then. A file that takes every byte at once never waits.
TEST_F(PrinterCommand, SaysWhenItWaitsAndAgainWhileItWaits) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string pipeFull(1 << 20, 'x');
  for (const Case& c : {Case{"writing to a command that reads nothing", pipeFull},
                        Case{"finishing a command that never ends", "x"}}) {
    SCOPED_TRACE(c.what);
    RealPrinter p = printer("sleep 1000");
    int notices = 0;
    p.whileWaiting([&] { ++notices; });
    const int sending = test::failureCodeOf([&] { p.send(c.bytes); });
    const int afterSending = notices;
    test::failureCodeOf([&] { p.close(); });
    if (sending == 0) {
      EXPECT_EQ(afterSending, 0) << "the bytes went into the pipe at once";
    }
    EXPECT_GE(notices, 2) << "before the wait and again within it";
  }
  RealPrinter file((folder / "PRINTER.PRN").string(), 300ms, folder / "PRINTER.LOG");
  int notices = 0;
  file.whileWaiting([&] { ++notices; });
  file.send(pipeFull);
  file.close();
  EXPECT_EQ(notices, 0);
}

// Each job's command learns the paper of its job, in place of any value the
// program itself was started with; a job that names none is on sheets.
TEST_F(PrinterCommand, LearnsThePaperOfItsJobFromTheEnvironment) {
  ::setenv("QUIL_PRINT_FORM", "left over", 1);
  RealPrinter p = printer("cat >/dev/null; printf '%s|' \"$QUIL_PRINT_FORM\" >>" + in("FORMS"));
  for (const PrintForm form : {PrintForm::Label, PrintForm::EnvelopePlain}) {
    p.setForm(form);
    p.send("x");
    EXPECT_EQ(test::failureCodeOf([&] { p.close(); }), 0);
  }
  ::unsetenv("QUIL_PRINT_FORM");
  RealPrinter fresh = printer("cat >/dev/null; printf '%s|' \"$QUIL_PRINT_FORM\" >>" + in("FORMS"));
  fresh.send("x");
  EXPECT_EQ(test::failureCodeOf([&] { fresh.close(); }), 0);
  EXPECT_EQ(scratch.get("FORMS"), "label|envelope-plain|page|");
}

TEST_F(PrinterCommand, WhatItSaysGoesToTheLogAndAFailureIsAFault) {
  RealPrinter p = printer("echo 'lp: no such printer' >&2; echo queued; exit 1");
  // The command may be gone before the bytes are sent: then the sending is
  // what fails, with the same fault.
  EXPECT_EQ(test::failureCodeOf([&] {
              p.send("x");
              p.close();
            }),
            failure::kDeviceFault);
  EXPECT_EQ(scratch.get("PRINTER.LOG"), "lp: no such printer\nqueued\n");
}

// A command that never reads would outlive the program: a hang-up or a
// request to end the program ends the command's process group too.
TEST_F(PrinterCommand, EndsWithTheProgramOnAHangUpOrARequestToEnd) {
  for (const int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    std::filesystem::remove(folder / "PID");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      ::close(ready[0]);
      terminal_signals::install();
      RealPrinter p(
          "|echo $$ >" + in("PID.NEW") + "; mv " + in("PID.NEW") + " " + in("PID") + "; exec sleep 1000", 60s,
          folder / "PRINTER.LOG");
      p.send("x");
      [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
      try {
        p.close();  // waits for the command, which never ends
      } catch (...) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    const auto started = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(folder / "PID") && std::chrono::steady_clock::now() - started < 30s)
      std::this_thread::sleep_for(10ms);
    if (!std::filesystem::exists(folder / "PID")) {
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
      FAIL() << "the printer command never started";
    }
    const pid_t command = std::stoi(scratch.get("PID"));
    ASSERT_FALSE(test::processEnded(command));
    ::kill(program, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "the program ends as the signal means";
    // The command is no child of this test: once ended, others reap it.
    for (int polls = 0; polls < 500 && !test::processEnded(command); ++polls)
      std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(test::processEnded(command));
    if (!test::processEnded(command)) ::kill(command, SIGKILL);
  }
}

// The descriptors above 2 that a command started now would inherit: those
// the test runner itself was given, which are not the program's.
std::set<std::string> inheritedAboveTwo() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const std::string name = entry.path().filename();
    const int fd = std::stoi(name);
    const int flags = ::fcntl(fd, F_GETFD);
    if (fd > 2 && flags >= 0 && !(flags & FD_CLOEXEC)) names.insert(name);
  }
  return names;
}

// Only the pipe and the log reach the command: neither the folder lock nor
// any file the program has open.
TEST_F(PrinterCommand, InheritsNoDescriptorOfTheProgram) {
  std::set<std::string> expected = inheritedAboveTwo();
  expected.insert({"0", "1", "2"});
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  RealFolderLock lock;
  ASSERT_TRUE(lock.acquire());
  std::filesystem::current_path(here);
  RealPrinter p = printer("cat >/dev/null; exec >" + in("FDS") + "; ls /proc/$$/fd");
  p.send("x");
  EXPECT_EQ(test::failureCodeOf([&] { p.close(); }), 0);
  std::set<std::string> listed;
  std::istringstream lines(scratch.get("FDS"));
  for (std::string line; std::getline(lines, line);) listed.insert(line);
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace quil
