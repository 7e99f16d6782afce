#include "common/real/terminal_guardian.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

namespace quil {
namespace {

// What the terminal layer sends when it ends the system: the kitty flags
// popped (ignored by a terminal that never pushed them), the cursor shown in
// its usual shape, attributes reset, line wrap back on, the main screen.
constexpr std::string_view kRestore = "\x1b[<u\x1b[?25h\x1b[0 q\x1b[0m\x1b[?7h\x1b[?1049l";

bool stillRaw(int fd, const termios& original) {
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return false;
  const tcflag_t lineModes = ICANON | ECHO | ISIG;
  return (now.c_lflag & lineModes) != (original.c_lflag & lineModes) ||
         (now.c_oflag & OPOST) != (original.c_oflag & OPOST);
}

void putBack(int fd, const termios& original) {
  std::string_view bytes = kRestore;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::tcsetattr(fd, TCSAFLUSH, &original);
}

pid_t g_programs = -1;

// A hang-up or a request to end reaches the programs, which file their
// recovery copy and put the terminal back themselves; the guardian waits.
void passOn(int signal) {
  if (g_programs > 0) ::kill(g_programs, signal);
}

}  // namespace

std::optional<int> guardTerminal() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios original{};
  if (::tcgetattr(fd, &original) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fd);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(fd);
    return std::nullopt;
  }
  g_programs = child;
  struct sigaction action {};
  action.sa_handler = passOn;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGHUP, SIGTERM}) ::sigaction(signal, &action, nullptr);
  // Keys never make signals in raw mode; one sent to the job is the
  // programs' to answer.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGQUIT, SIG_IGN);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      status = 0;
      break;
    }
  }
  if (stillRaw(fd, original)) {
    ::signal(SIGTTOU, SIG_IGN);  // put back even when the shell has the terminal already
    putBack(fd, original);
  }
  ::close(fd);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace quil
