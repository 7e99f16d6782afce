#include "common/real/real_devices.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "common/failure.h"
#include "common/real/terminal_signals.h"

namespace quil {
namespace {

// Writes everything, giving up after a while when the device takes nothing:
// a printer or modem that never becomes ready is a timeout, not a hang.
// While it waits the device says so, so that the screen is shown meanwhile.
void sendAll(const WaitingDevice& device, int fd, std::string_view bytes, int failureOnError,
             std::chrono::milliseconds patience = RealPrinter::kPatience) {
  using Clock = std::chrono::steady_clock;
  while (!bytes.empty()) {
    pollfd ready{fd, POLLOUT, 0};
    int waited = ::poll(&ready, 1, 0);
    const auto deadline = Clock::now() + patience;
    while (waited == 0) {
      device.aboutToWait();
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) throw Failure(failure::kDeviceTimeout);
      waited = ::poll(&ready, 1, static_cast<int>(std::min(left, WaitingDevice::kNoticeInterval).count()));
    }
    if (waited < 0) {
      if (errno == EINTR) continue;
      throw Failure(failureOnError);
    }
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno == ENOSPC) throw Failure(failure::kOutOfPaper);
      if (errno == EPIPE) throw Failure(failureOnError);
      if (errno == ETIMEDOUT) throw Failure(failure::kDeviceTimeout);
      throw Failure(failureOnError);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The program's environment with the job's paper in it, made before the
// fork: the child only execs.
std::vector<std::string> commandEnvironment(PrintForm form) {
  const std::string_view name = "QUIL_PRINT_FORM=";
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (!std::string_view(*variable).starts_with(name)) variables.emplace_back(*variable);
  variables.push_back(std::string(name) + std::string(printFormName(form)));
  return variables;
}

}  // namespace

LocalTime SystemClock::now() {
  using namespace std::chrono;
  // One reading of the system clock gives both the local calendar time and
  // the milliseconds into its second, so the two never disagree.
  const auto reading = time_point_cast<milliseconds>(system_clock::now());
  const std::time_t whole = system_clock::to_time_t(reading);
  std::tm t{};
  localtime_r(&whole, &t);
  const local_days day{year{t.tm_year + 1900} / (t.tm_mon + 1) / t.tm_mday};
  const auto intoSecond = reading.time_since_epoch() - floor<seconds>(reading.time_since_epoch());
  return day + hours{t.tm_hour} + minutes{t.tm_min} + seconds{t.tm_sec} + intoSecond;
}

void SystemClock::sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

RealPrinter::RealPrinter(std::string target, std::chrono::milliseconds patience, std::filesystem::path log)
    : target_(std::move(target)), patience_(patience), log_(std::move(log)) {}

RealPrinter::~RealPrinter() {
  try {
    close();
  } catch (...) {
  }
}

std::string RealPrinter::targetFromEnvironment() {
  const char* value = std::getenv("QUIL_PRINTER");
  return value && *value ? value : "PRINTER.PRN";
}

// The command runs in a process group of its own with the pipe as its input
// and the log as its output and error; it inherits nothing else, since every
// descriptor of the program is close-on-exec.
void RealPrinter::startCommand() {
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> variables = commandEnvironment(form_);
  std::vector<char*> environment;
  environment.reserve(variables.size() + 1);
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  char shell[] = "sh";
  char option[] = "-c";
  char* const arguments[] = {shell, option, target_.data() + 1, nullptr};
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure(failure::kDeviceUnavailable);
  const int log = ::open(log_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
  const int logOrNull = log >= 0 ? log : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    ::dup2(fds[0], STDIN_FILENO);
    if (logOrNull >= 0) {
      ::dup2(logOrNull, STDOUT_FILENO);
      ::dup2(logOrNull, STDERR_FILENO);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execve("/bin/sh", arguments, environment.data());
    ::_exit(127);
  }
  ::close(fds[0]);
  if (logOrNull >= 0) ::close(logOrNull);
  if (child < 0) {
    ::close(fds[1]);
    throw Failure(failure::kDeviceUnavailable);
  }
  ::setpgid(child, child);
  terminal_signals::watchCommandGroup(child);
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  command_ = child;
  fd_ = fds[1];
}

// The end of input, then the command's end, for as long as the patience
// lasts; a command still running is stopped, a timeout.
void RealPrinter::endCommand() {
  const pid_t command = command_;
  command_ = -1;
  // Ended here one way or the other; nothing is left to end at an exit.
  struct Forget {
    ~Forget() { terminal_signals::watchCommandGroup(0); }
  } forget;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + patience_;
  auto nextNotice = Clock::now();
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(command, &status, WNOHANG);
    if (ended == command) break;
    if (ended < 0 && errno != EINTR) return;  // nothing left to wait for
    if (Clock::now() >= nextNotice) {
      aboutToWait();
      nextNotice = Clock::now() + kNoticeInterval;
    }
    if (Clock::now() >= deadline) {
      ::kill(-command, SIGKILL);
      ::kill(command, SIGKILL);
      while (::waitpid(command, &status, 0) < 0 && errno == EINTR) {
      }
      throw Failure(failure::kDeviceTimeout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Failure(failure::kDeviceFault);
}

void RealPrinter::openTarget() {
  if (fd_ >= 0) return;
  if (target_.front() == '|') return startCommand();
  fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd_ < 0) throw Failure(errno == EBUSY ? failure::kDeviceTimeout : failure::kDeviceUnavailable);
  struct stat info {};
  isDevice_ = ::fstat(fd_, &info) == 0 && S_ISCHR(info.st_mode);
}

// A parallel port tells why it cannot print; other devices say nothing.
void RealPrinter::checkPortStatus() {
  if (!isDevice_) return;
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) return;
  if (status & LP_POUTPA) throw Failure(failure::kOutOfPaper);
  if (!(status & LP_PSELECD)) throw Failure(failure::kDeviceTimeout);
  if (!(status & LP_PERRORP)) throw Failure(failure::kDeviceFault);
}

void RealPrinter::send(std::string_view bytes) {
  if (bytes.empty()) return;
  openTarget();
  checkPortStatus();
  sendAll(*this, fd_, bytes, failure::kDeviceFault, patience_);
}

void RealPrinter::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (command_ > 0) endCommand();
}

RealSerialPort::RealSerialPort(std::string device) : device_(std::move(device)) {}

RealSerialPort::~RealSerialPort() { close(); }

std::string RealSerialPort::deviceFromEnvironment() {
  const char* value = std::getenv("QUIL_MODEM");
  return value && *value ? value : "/dev/ttyS0";
}

void RealSerialPort::open(std::string_view settings) {
  close();
  // Settings "COM1:300,N,8,1,..." : the speed is the one figure that varies.
  speed_t speed = B300;
  if (settings.find(":1200") != std::string_view::npos) speed = B1200;
  if (settings.find(":2400") != std::string_view::npos) speed = B2400;
  fd_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw Failure(failure::kDeviceUnavailable);
  termios mode{};
  if (::tcgetattr(fd_, &mode) == 0) {
    ::cfmakeraw(&mode);
    ::cfsetispeed(&mode, speed);
    ::cfsetospeed(&mode, speed);
    mode.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS);
    mode.c_cflag |= CS8 | CLOCAL | CREAD;  // no waiting for carrier or handshake lines
    if (::tcsetattr(fd_, TCSANOW, &mode) != 0) {
      close();
      throw Failure(failure::kDeviceFault);
    }
  }
}

void RealSerialPort::send(std::string_view bytes) {
  if (fd_ < 0) throw Failure(failure::kBadFileNumber);
  sendAll(*this, fd_, bytes, failure::kDeviceIoError);
}

void RealSerialPort::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

namespace {

constexpr const char* kFolderLockVariable = "QUIL_FOLDER_LOCK";
constexpr const char* kWentOnWithout = "without";

bool isThisFolder(int fd) {
  struct stat held {
  }, here{};
  return ::fstat(fd, &held) == 0 && ::stat(".", &here) == 0 && S_ISDIR(held.st_mode) &&
         held.st_dev == here.st_dev && held.st_ino == here.st_ino;
}

}  // namespace

RealFolderLock::RealFolderLock() {
  const char* handed = std::getenv(kFolderLockVariable);
  if (!handed) return;
  const std::string value = handed;
  ::unsetenv(kFolderLockVariable);
  if (value == kWentOnWithout) {
    wentOn_ = true;
    return;
  }
  char* end = nullptr;
  const long fd = std::strtol(value.c_str(), &end, 10);
  if (*end == '\0' && fd > 2 && fd < 65536 && isThisFolder(static_cast<int>(fd))) {
    fd_ = static_cast<int>(fd);
    ::fcntl(fd_, F_SETFD, FD_CLOEXEC);  // until the next chain hands it on
  }
}

RealFolderLock::RealFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

RealFolderLock::~RealFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool RealFolderLock::acquire() {
  if (fd_ >= 0 || wentOn_) return true;
  // Close-on-exec like every descriptor, so that no printer command holds the
  // lock; handOn() lets it through the exec of a chain alone.
  const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // a folder that cannot be opened cannot be locked either
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return true;
  }
  const bool heldElsewhere = errno == EWOULDBLOCK;
  ::close(fd);
  return !heldElsewhere;
}

void RealFolderLock::handOn() const {
  if (wentOn_)
    ::setenv(kFolderLockVariable, kWentOnWithout, 1);
  else if (fd_ >= 0) {
    ::fcntl(fd_, F_SETFD, 0);
    ::setenv(kFolderLockVariable, std::to_string(fd_).c_str(), 1);
  }
}

bool SiblingPrograms::exists(const std::string& program) {
  return ::access(pathOf(program).c_str(), X_OK) == 0;
}

std::filesystem::path SiblingPrograms::ownFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace quil
