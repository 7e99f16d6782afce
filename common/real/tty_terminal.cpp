#include "common/real/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "common/real/terminal_signals.h"
#include "common/real/terminfo.h"

namespace quil {
namespace {

constexpr std::string_view kEnterScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveScreen = "\x1b[?1049l";
constexpr std::string_view kAutoWrapOff = "\x1b[?7l";
constexpr std::string_view kAutoWrapOn = "\x1b[?7h";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kDefaultCursorShape = "\x1b[0 q";
constexpr std::string_view kResetAttributes = "\x1b[0m";
// The kitty protocol query, then the device attributes, which every
// terminal answers: a terminal with the protocol answers the first before.
constexpr std::string_view kQueries = "\x1b[?u\x1b[c";
// Disambiguate (1), event types (2), alternate keys (4), every key as a
// sequence (8, the only way to hear the modifier keys themselves) and the
// text of a key (16).
constexpr std::string_view kPushKittyFlags = "\x1b[>31u";
constexpr std::string_view kPopKittyFlags = "\x1b[<u";

// How long the end of the system waits for replies still on their way, so
// that they do not land in the shell.
constexpr std::chrono::milliseconds kReplyGrace{150};

// The signal state serves one terminal at a time.
bool g_terminalOpen = false;

struct Size {
  int columns;
  int rows;
};

// A terminal that cannot tell its size is taken to be big enough.
Size terminalSize(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return {Screen::kColumns, Screen::kRows};
  return {size.ws_col, size.ws_row};
}

ColourMode colourModeFor(const TerminalDescription& description) {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return ColourMode::Monochrome;
  if (description.known && description.colours < 8) return ColourMode::Monochrome;
  return ColourMode::Colour;
}

// Settings to restore when a damaged hand-over leaves the original ones
// unknown: the terminal is then in raw mode already, which must not outlive
// the system.
termios saneSettings(termios settings) {
  if (settings.c_lflag & ICANON) return settings;
  settings.c_iflag |= BRKINT | ICRNL | IXON;
  settings.c_oflag |= OPOST | ONLCR;
  settings.c_lflag |= ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
  return settings;
}

KeyDecoder::Options decoderOptions(const termios& original) {
  KeyDecoder::Options options;
  options.escapeDelay = escapeDelayFrom(std::getenv("QUIL_ESC_DELAY"));
  options.eraseCharacter = original.c_cc[VERASE];
  return options;
}

// What the previous program showed, unless it was drawn for another size
// or in other colours: then it no longer describes the terminal.
ShownFrame frameToContinue(const TerminalHandOver& handOver, ColourMode mode, Size size) {
  if (size.columns != handOver.columns || size.rows != handOver.rows || handOver.mode != mode) return {};
  return handOver.frame;
}

}  // namespace

void TtyTerminal::FdSink::write(std::string_view bytes) {
  terminal_signals::writeAll(fd_, bytes.data(), bytes.size());
}

TtyTerminal::TtyTerminal(std::string_view state) {
  if (g_terminalOpen) throw std::logic_error("a terminal is open already");
  openDevice();
  termios current{};
  if (::tcgetattr(inputFd_, &current) != 0) {
    if (ownsFd_) ::close(inputFd_);
    throw std::runtime_error("the terminal's settings cannot be read");
  }
  TerminalDescription description = describeTerminal(outputFd_);
  enterScreen_ = description.enterScreen.empty() ? std::string(kEnterScreen) : description.enterScreen;
  leaveScreen_ = description.leaveScreen.empty() ? std::string(kLeaveScreen) : description.leaveScreen;
  mode_ = colourModeFor(description);

  const std::optional<TerminalHandOver> handOver = state.empty() ? std::nullopt : decodeHandOver(state);
  original_ = handOver ? handOver->original : state.empty() ? current : saneSettings(current);
  decoder_ = KeyDecoder(std::move(description.keys), decoderOptions(original_));
  sink_.attach(outputFd_);
  if (handOver) {
    decoder_.resume(handOver->input);
    kitty_ = handOver->kitty;
    writer_.emplace(sink_, mode_, frameToContinue(*handOver, mode_, terminalSize(outputFd_)));
  } else {
    kitty_ = KittyProtocol::Pending;
    writer_.emplace(sink_, mode_);
  }
  writer_->setBackgroundErase(description.backgroundErase);
  writer_->setRepeat(description.repeat);

  // Ready to be put back before anything is changed.
  armEmergencyRestore();
  terminal_signals::openWakePipe();
  terminal_signals::install();
  g_terminalOpen = true;
  enterRawMode();
  if (!handOver)
    send(enterScreen_ + std::string(kAutoWrapOff) + std::string(kHideCursor) + std::string(kQueries));
}

TtyTerminal::~TtyTerminal() {
  restore();
  stopObserving();
  terminal_signals::uninstall();
  terminal_signals::closeWakePipe();
  if (ownsFd_) ::close(inputFd_);
  g_terminalOpen = false;
}

void TtyTerminal::openDevice() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    inputFd_ = outputFd_ = fd;
    ownsFd_ = true;
    return;
  }
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    inputFd_ = STDIN_FILENO;
    outputFd_ = STDOUT_FILENO;
    return;
  }
  throw std::runtime_error("there is no terminal to run on");
}

// No echo, no line editing, no signals or flow control from keys (Ctrl-C,
// Ctrl-S and Ctrl-Q are keys to the programs), no CR to NL translation.
void TtyTerminal::enterRawMode() {
  termios raw = original_;
  ::cfmakeraw(&raw);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXOFF);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(inputFd_, TCSANOW, &raw);
}

std::string TtyTerminal::restoreBytes() const {
  std::string out;
  if (kitty_ == KittyProtocol::Pushed) out += kPopKittyFlags;
  out += kShowCursor;
  out += kDefaultCursorShape;
  out += kResetAttributes;
  out += kAutoWrapOn;
  out += leaveScreen_;
  return out;
}

void TtyTerminal::armEmergencyRestore() {
  terminal_signals::armEmergencyRestore(inputFd_, outputFd_, original_, restoreBytes());
}

void TtyTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  terminal_signals::disarmEmergencyRestore();
  awaitOutstandingReplies();
  send(restoreBytes());
  // Once the kitty flags are popped, key events still on their way would
  // reach the shell as garbage.
  ::tcsetattr(inputFd_, kitty_ == KittyProtocol::Pushed ? TCSAFLUSH : TCSANOW, &original_);
}

void TtyTerminal::awaitOutstandingReplies() {
  if (kitty_ != KittyProtocol::Pending) return;
  const auto deadline = Clock::now() + kReplyGrace;
  while (!decoder_.replies().deviceAttributes && Clock::now() < deadline) waitForInput(deadline);
}

void TtyTerminal::present(const Screen& screen) {
  if (restored_) return;
  resumeAfterStop(screen);
  refreshSize(screen);
  lastPresented_ = &screen;
  if (tooSmall_) return;
  writer_->update(screen);
  pacer_.presented();
}

// Continued after a stop: the shell had the terminal in between and left it
// in its own settings, on its own screen. Raw mode, the alternate screen
// and the whole picture come back.
void TtyTerminal::resumeAfterStop(const Screen& screen) {
  if (!terminal_signals::takeContinued()) return;
  enterRawMode();
  std::string setUp = enterScreen_ + std::string(kAutoWrapOff) + std::string(kHideCursor);
  if (kitty_ == KittyProtocol::Pushed) setUp += kPushKittyFlags;
  send(setUp);
  sizeKnown_ = false;  // it may have been resized while stopped
  refreshSize(screen);
  if (!tooSmall_) {
    writer_->redraw(screen);
    pacer_.presented();
  }
}

// The size is read at the first present and after every SIGWINCH; a
// resize redraws everything, a terminal too small shows why instead.
void TtyTerminal::refreshSize(const Screen& screen) {
  if (sizeKnown_ && !terminal_signals::resizePending()) return;
  terminal_signals::takeResize();
  const bool first = !sizeKnown_;
  const Size size = terminalSize(outputFd_);
  sizeKnown_ = true;
  columns_ = size.columns;
  rows_ = size.rows;
  tooSmall_ = columns_ < Screen::kColumns || rows_ < Screen::kRows;
  if (tooSmall_) {
    send(smallTerminalNotice(columns_, rows_));
    writer_->forget();
    return;
  }
  if (!first) {
    writer_->redraw(screen);
    pacer_.presented();
  }
}

std::optional<KeyEvent> TtyTerminal::readKey(const Screen& screen,
                                             std::optional<std::chrono::milliseconds> timeout) {
  return nextKey(screen, timeout, std::nullopt);
}

std::optional<KeyEvent> TtyTerminal::readKeyOrAltChange(const Screen& screen, bool altSeen) {
  return nextKey(screen, std::nullopt, altSeen);
}

// With altSeen, nothing comes back as soon as the Alt key's state differs
// from it: the kitty protocol reports Alt going down and up as input.
std::optional<KeyEvent> TtyTerminal::nextKey(const Screen& screen,
                                             std::optional<std::chrono::milliseconds> timeout,
                                             std::optional<bool> altSeen) {
  present(screen);
  std::optional<Clock::time_point> deadline;
  if (timeout) deadline = Clock::now() + std::max(*timeout, std::chrono::milliseconds::zero());
  for (;;) {
    resumeAfterStop(screen);
    refreshSize(screen);
    if (const auto key = decoder_.next(sinceLastByte())) {
      if (!tooSmall_) return key;
      bell();  // the screen cannot be seen: its keys would act blindly
      continue;
    }
    if (altSeen && decoder_.altHeld() != *altSeen) return std::nullopt;
    std::optional<Clock::time_point> wake = deadline;
    if (decoder_.waitingForMore()) {
      // Wake when a lone Esc counts as one, even past the deadline: the
      // wait is short and the key is not lost.
      const auto resolves = lastByte_ + decoder_.escapeDelay();
      if (!wake || *wake <= Clock::now() || resolves < *wake) wake = resolves;
    }
    const bool gotInput = waitForInput(wake);
    if (!gotInput && deadline && Clock::now() >= *deadline && !decoder_.waitingForMore() &&
        !terminal_signals::resizePending() && !terminal_signals::continuedPending())
      return std::nullopt;
  }
}

bool TtyTerminal::waitForInput(std::optional<Clock::time_point> wake) {
  int timeout = -1;
  if (wake) {
    const auto left = *wake - Clock::now();
    timeout = left <= Clock::duration::zero()
                  ? 0
                  : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }
  const int wakeFd = terminal_signals::wakeFd();
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, timeout);
  if (ready <= 0) return false;
  if (wakeFd >= 0 && (fds[1].revents & POLLIN)) terminal_signals::drainWakePipe();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) return readInput();
  return false;
}

bool TtyTerminal::readInput() {
  char bytes[4096];
  const ssize_t count = ::read(inputFd_, bytes, sizeof bytes);
  if (count > 0) {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    lastByte_ = Clock::now();
    negotiateKitty();
    return true;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  terminalGone();
}

// The terminal hung up: nothing can be shown or read any more, so the
// process ends the way a hang-up ends it.
void TtyTerminal::terminalGone() {
  restore();
  terminal_signals::endCommandGroup();
  ::signal(SIGHUP, SIG_DFL);
  ::raise(SIGHUP);
  ::_exit(128 + SIGHUP);
}

void TtyTerminal::drainAvailableInput() {
  // Bounded, so that a terminal that floods input cannot hold the program.
  for (int reads = 0; reads < 64; ++reads) {
    pollfd ready{inputFd_, POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) return;
    if (!readInput()) return;
  }
}

void TtyTerminal::negotiateKitty() {
  if (kitty_ != KittyProtocol::Pending || restored_) return;
  const TerminalReplies& replies = decoder_.replies();
  if (replies.kittyFlags) {
    send(kPushKittyFlags);
    kitty_ = KittyProtocol::Pushed;
    armEmergencyRestore();  // the flags must be popped after a crash too
  } else if (replies.deviceAttributes) {
    kitty_ = KittyProtocol::Absent;
  }
}

std::chrono::milliseconds TtyTerminal::sinceLastByte() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_);
}

// The caller has a change to make: it counts as the first one not yet sent.
bool TtyTerminal::frameDue() { return !restored_ && pacer_.changed(Clock::now()); }

void TtyTerminal::discardTypeAhead() {
  drainAvailableInput();
  decoder_.discardKeys(sinceLastByte());
}

bool TtyTerminal::altHeld() {
  drainAvailableInput();
  return kitty_ == KittyProtocol::Pushed && decoder_.altHeld();
}

void TtyTerminal::bell() { send("\a"); }

DisplayType TtyTerminal::displayType() const {
  return mode_ == ColourMode::Monochrome ? DisplayType::Monochrome : DisplayType::Colour;
}

void TtyTerminal::observe(Screen& screen) {
  stopObserving();
  observed_ = &screen;
  screen.setObserver(this);
}

void TtyTerminal::stopObserving() {
  if (observed_ != nullptr) observed_->setObserver(nullptr);
  if (lastPresented_ == observed_) lastPresented_ = nullptr;
  observed_ = nullptr;
}

void TtyTerminal::screenChanged() {
  const Screen* screen = observed_ != nullptr ? observed_ : lastPresented_;
  if (screen == nullptr || restored_) return;
  if (pacer_.changed(Clock::now())) present(*screen);
}

std::string TtyTerminal::exportState() const {
  TerminalHandOver handOver;
  handOver.original = original_;
  const Size size = sizeKnown_ ? Size{columns_, rows_} : terminalSize(outputFd_);
  handOver.columns = size.columns;
  handOver.rows = size.rows;
  handOver.mode = mode_;
  handOver.kitty = kitty_;
  handOver.frame = writer_->shown();
  handOver.input = decoder_.snapshot();
  return encodeHandOver(handOver);
}

void TtyTerminal::send(std::string_view bytes) { sink_.write(bytes); }

}  // namespace quil
