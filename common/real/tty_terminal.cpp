#include "common/real/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace quil {
namespace {

// What the terminal description tells. Read at the end of this file: the
// terminfo header defines a macro for every capability name.
struct TerminalDescription {
  bool known = false;
  int colours = -1;
  bool backgroundErase = false;  // bce: erasing fills with the current background
  bool repeat = false;           // rep: the character before repeated
  std::string enterScreen;
  std::string leaveScreen;
  KeyTable keys = KeyTable::builtIn();
};
TerminalDescription describeTerminal(int fd);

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

// --------------------------------------------------- state for signals
// A signal handler can only write bytes and set the terminal's settings, so
// everything it needs is prepared here in advance.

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
int g_wakeRead = -1;
int g_wakeWrite = -1;
bool g_active = false;
std::array<struct sigaction, kEndingSignals.size()> g_previousEnding{};
struct sigaction g_previousResize {};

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

void emergencyRestore() {
  if (!g_emergencyArmed) return;
  g_emergencyArmed = 0;
  writeAll(g_emergency.outputFd, g_emergency.bytes.data(), g_emergency.length);
  ::tcsetattr(g_emergency.inputFd, TCSANOW, &g_emergency.settings);
}

void onEndingSignal(int signal) {
  emergencyRestore();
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

void restoreAtExit() { emergencyRestore(); }

bool contains(const auto& signals, int signal) {
  for (const int s : signals)
    if (s == signal) return true;
  return false;
}

void installSignalHandlers() {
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
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
}

void uninstallSignalHandlers() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    ::sigaction(kEndingSignals[i], &g_previousEnding[i], nullptr);
  ::sigaction(SIGWINCH, &g_previousResize, nullptr);
}

void openWakePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // resizes then wait for a key
  g_wakeRead = fds[0];
  g_wakeWrite = fds[1];
}

void closeWakePipe() {
  for (int* fd : {&g_wakeRead, &g_wakeWrite}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void drainWakePipe() {
  char bytes[64];
  while (g_wakeRead >= 0 && ::read(g_wakeRead, bytes, sizeof bytes) > 0) {
  }
}

// ------------------------------------------------------------ helpers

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

std::string toHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out;
}

std::optional<std::string> fromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t at = 0; at < hex.size(); at += 2) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    if (error != std::errc() || end != hex.data() + at + 2) return std::nullopt;
    out += static_cast<char>(value);
  }
  return out;
}

// "name=value" with the expected name; the value, or nothing.
std::optional<std::string_view> field(std::string_view token, std::string_view name) {
  if (token.size() <= name.size() || !token.starts_with(name) || token[name.size()] != '=')
    return std::nullopt;
  return token.substr(name.size() + 1);
}

std::optional<Size> parseSize(std::string_view text) {
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  int columns = 0;
  int rows = 0;
  const auto columnsEnd = text.data() + cross;
  const auto [afterColumns, columnsError] = std::from_chars(text.data(), columnsEnd, columns);
  const auto rowsEnd = text.data() + text.size();
  const auto [afterRows, rowsError] = std::from_chars(columnsEnd + 1, rowsEnd, rows);
  if (columnsError != std::errc() || rowsError != std::errc() || afterColumns != columnsEnd ||
      afterRows != rowsEnd || columns < 0 || rows < 0 || columns > 10'000 || rows > 10'000)
    return std::nullopt;
  return Size{columns, rows};
}

std::optional<std::vector<KeyEvent>> parseKeys(std::string_view hex) {
  const auto bytes = fromHex(hex);
  if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
  std::vector<KeyEvent> keys;
  for (std::size_t at = 0; at < bytes->size(); at += 2) {
    const auto kind = static_cast<unsigned char>((*bytes)[at]);
    if (kind > static_cast<unsigned char>(KeyEvent::Kind::Refused)) return std::nullopt;
    keys.push_back({static_cast<KeyEvent::Kind>(kind), static_cast<std::uint8_t>((*bytes)[at + 1])});
  }
  return keys;
}

constexpr std::string_view kHandOverTag = "quil-tty/1";
constexpr std::array<std::string_view, 9> kHandOverFields = {"termios", "size", "mode", "kitty", "frame",
                                                             "input",   "keys", "alt",  "end"};

}  // namespace

// ------------------------------------------------------------- hand-over

std::string encodeHandOver(const TerminalHandOver& handOver) {
  std::string keys;
  for (const KeyEvent& key : handOver.input.decodedKeys) {
    keys += static_cast<char>(key.kind);
    keys += static_cast<char>(key.code);
  }
  const std::string_view settings(reinterpret_cast<const char*>(&handOver.original),
                                  sizeof handOver.original);
  std::string out(kHandOverTag);
  out += " termios=" + toHex(settings);
  out += " size=" + std::to_string(handOver.columns) + 'x' + std::to_string(handOver.rows);
  out += std::string(" mode=") + (handOver.mode == ColourMode::Colour ? 'c' : 'm');
  out += std::string(" kitty=") + static_cast<char>(handOver.kitty);
  out += " frame=" + encodeFrame(handOver.frame);
  out += " input=" + toHex(handOver.input.undecodedBytes);
  out += " keys=" + toHex(keys);
  out += std::string(" alt=") + (handOver.input.altHeld ? '1' : '0');
  out += " end=" + std::string(kHandOverTag);
  return out;
}

std::optional<TerminalHandOver> decodeHandOver(std::string_view text) {
  std::array<std::string_view, kHandOverFields.size()> values;
  if (!text.starts_with(kHandOverTag)) return std::nullopt;
  text.remove_prefix(kHandOverTag.size());
  for (std::size_t i = 0; i < kHandOverFields.size(); ++i) {
    if (!text.starts_with(' ')) return std::nullopt;
    text.remove_prefix(1);
    const std::string_view token = text.substr(0, text.find(' '));
    const auto value = field(token, kHandOverFields[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
    text.remove_prefix(token.size());
  }
  if (!text.empty() || values[8] != kHandOverTag) return std::nullopt;

  TerminalHandOver handOver;
  const auto settings = fromHex(values[0]);
  if (!settings || settings->size() != sizeof handOver.original) return std::nullopt;
  std::memcpy(&handOver.original, settings->data(), sizeof handOver.original);
  const auto size = parseSize(values[1]);
  if (!size) return std::nullopt;
  handOver.columns = size->columns;
  handOver.rows = size->rows;
  if (values[2] != "c" && values[2] != "m") return std::nullopt;
  handOver.mode = values[2] == "c" ? ColourMode::Colour : ColourMode::Monochrome;
  if (values[3] != "q" && values[3] != "p" && values[3] != "n") return std::nullopt;
  handOver.kitty = static_cast<KittyProtocol>(values[3][0]);
  const auto frame = decodeFrame(values[4]);
  const auto input = fromHex(values[5]);
  const auto keys = parseKeys(values[6]);
  if (!frame || !input || !keys || (values[7] != "0" && values[7] != "1")) return std::nullopt;
  handOver.frame = *frame;
  handOver.input = {*input, *keys, values[7] == "1"};
  return handOver;
}

// ------------------------------------------------------------ TtyTerminal

void TtyTerminal::FdSink::write(std::string_view bytes) { writeAll(fd_, bytes.data(), bytes.size()); }

TtyTerminal::TtyTerminal(std::string_view state) {
  if (g_active) throw std::logic_error("a terminal is open already");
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
  openWakePipe();
  installSignalHandlers();
  g_active = true;
  enterRawMode();
  if (!handOver)
    send(enterScreen_ + std::string(kAutoWrapOff) + std::string(kHideCursor) + std::string(kQueries));
}

TtyTerminal::~TtyTerminal() {
  restore();
  stopObserving();
  uninstallSignalHandlers();
  closeWakePipe();
  if (ownsFd_) ::close(inputFd_);
  g_active = false;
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
  g_emergencyArmed = 0;
  const std::string bytes = restoreBytes();
  g_emergency.inputFd = inputFd_;
  g_emergency.outputFd = outputFd_;
  g_emergency.settings = original_;
  g_emergency.length = std::min(bytes.size(), g_emergency.bytes.size());
  std::memcpy(g_emergency.bytes.data(), bytes.data(), g_emergency.length);
  g_emergencyArmed = 1;
}

void TtyTerminal::restore() {
  if (restored_) return;
  restored_ = true;
  g_emergencyArmed = 0;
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
  refreshSize(screen);
  lastPresented_ = &screen;
  if (tooSmall_) return;
  writer_->update(screen);
  pacer_.presented();
}

// The size is read at the first present and after every SIGWINCH; a
// resize redraws everything, a terminal too small shows why instead.
void TtyTerminal::refreshSize(const Screen& screen) {
  const bool resized = g_resized != 0;
  if (sizeKnown_ && !resized) return;
  g_resized = 0;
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
  present(screen);
  std::optional<Clock::time_point> deadline;
  if (timeout) deadline = Clock::now() + std::max(*timeout, std::chrono::milliseconds::zero());
  for (;;) {
    refreshSize(screen);
    if (const auto key = decoder_.next(sinceLastByte())) {
      if (!tooSmall_) return key;
      bell();  // the screen cannot be seen: its keys would act blindly
      continue;
    }
    std::optional<Clock::time_point> wake = deadline;
    if (decoder_.waitingForMore()) {
      // Wake when a lone Esc counts as one, even past the deadline: the
      // wait is short and the key is not lost.
      const auto resolves = lastByte_ + decoder_.escapeDelay();
      if (!wake || *wake <= Clock::now() || resolves < *wake) wake = resolves;
    }
    const bool gotInput = waitForInput(wake);
    if (!gotInput && deadline && Clock::now() >= *deadline && !decoder_.waitingForMore() && g_resized == 0)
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
  pollfd fds[2] = {{inputFd_, POLLIN, 0}, {g_wakeRead, POLLIN, 0}};
  const int ready = ::poll(fds, g_wakeRead >= 0 ? 2 : 1, timeout);
  if (ready <= 0) return false;
  if (g_wakeRead >= 0 && (fds[1].revents & POLLIN)) drainWakePipe();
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

// The terminfo header defines a macro for every capability name (bell,
// lines, columns and hundreds more), so it comes after all code that might
// use one of those words.
#include <term.h>

namespace quil {
namespace {

std::optional<std::string> capability(const char* name) {
  const char* value = ::tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

// Padding ($<5> and the like) is for hardware terminals; it must not reach
// the screen as text.
std::string withoutPadding(std::string text) {
  for (auto at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const auto end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

TerminalDescription describeTerminal(int fd) {
  TerminalDescription description;
  int error = 0;
  if (::setupterm(nullptr, fd, &error) != 0) return description;  // no description: built-in forms only
  description.known = true;
  description.colours = ::tigetnum("colors");
  description.backgroundErase = ::tigetflag("bce") > 0;
  // A multiplexer run with a TERM it does not match (tmux under
  // xterm-256color) claims a repeat it may not have; a garbled screen costs
  // more than the bytes saved.
  const bool multiplexed = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
  description.repeat = !multiplexed && capability("rep").has_value();
  description.enterScreen = withoutPadding(capability("smcup").value_or(""));
  description.leaveScreen = withoutPadding(capability("rmcup").value_or(""));
  description.keys.addCapabilities(capability);
  ::del_curterm(cur_term);
  return description;
}

}  // namespace
}  // namespace quil
