#pragma once
// The terminal the programs run on: the controlling Unix terminal in raw
// mode on its alternate screen. The programs exec one another, so a
// terminal is handed from one process to the next without being reset in
// between, and put back as it was only when the whole system ends.

#include <termios.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/real/key_decoder.h"
#include "common/real/terminal_hand_over.h"
#include "common/real/terminal_writer.h"
#include "common/terminal.h"

namespace quil {

// While it is open, SIGINT, SIGTERM, SIGHUP, SIGQUIT and the crash signals
// restore the terminal before the process ends as the signal says, and so
// does exit(): a child forked from a program must end with _exit().
class TtyTerminal final : public Terminal, public ScreenObserver {
 public:
  // Takes over the controlling terminal (/dev/tty, else standard input and
  // output). An empty state starts afresh: raw mode, alternate screen,
  // cursor hidden, and the query for the kitty keyboard protocol. A state
  // from exportState() continues where the program that exec'd this one
  // stopped. A damaged state starts afresh too, taking sane settings to
  // restore at the end, since the terminal is then already in raw mode.
  // Throws std::runtime_error when there is no terminal, std::logic_error
  // when another TtyTerminal is open in the process.
  explicit TtyTerminal(std::string_view state = {});
  // The state for a program whose predecessor's state was lost on the way:
  // a damaged one, so that the terminal starts afresh with sane settings.
  static constexpr std::string_view kLostState = "lost";
  // The same, for an owner that keeps it on the heap.
  static std::unique_ptr<TtyTerminal> open(std::string_view state) {
    return std::make_unique<TtyTerminal>(state);
  }
  // Restores the terminal unless restore() did already.
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void present(const Screen& screen) override;
  std::optional<KeyEvent> readKey(const Screen& screen,
                                  std::optional<std::chrono::milliseconds> timeout) override;
  bool frameDue() override;
  void discardTypeAhead() override;
  bool altHeld() override;
  std::optional<KeyEvent> readKeyOrAltChange(const Screen& screen, bool altSeen) override;
  void bell() override;
  DisplayType displayType() const override;

  // Shows the screen while a program changes it without reading keys, a
  // frame after the first change not yet sent (FramePacer). observe() makes the terminal the
  // screen's observer; a terminal made an observer by setObserver() shows
  // the screen it presented last. The screen must outlive the terminal, or
  // be let go with stopObserving().
  void observe(Screen& screen);
  void stopObserving();
  void screenChanged() override;

  // Everything the next program needs to carry on with this terminal, as
  // encodeHandOver() writes it. Call it right before exec, and do not
  // destroy the terminal before: that would restore it.
  std::string exportState() const;

  // Puts the terminal back as the system found it: kitty flags popped,
  // cursor shown in its usual shape, colours reset, main screen, original
  // settings. For the end of the whole system.
  void restore();

 private:
  using Clock = std::chrono::steady_clock;

  class FdSink final : public OutputSink {
   public:
    void attach(int fd) { fd_ = fd; }
    void write(std::string_view bytes) override;

   private:
    int fd_ = -1;
  };

  void openDevice();
  void enterRawMode();
  void armEmergencyRestore();
  std::string restoreBytes() const;
  void refreshSize(const Screen& screen);
  std::optional<KeyEvent> nextKey(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                                  std::optional<bool> altSeen);
  void resumeAfterStop(const Screen& screen);
  bool waitForInput(std::optional<Clock::time_point> wake);
  bool readInput();
  void drainAvailableInput();
  void negotiateKitty();
  void awaitOutstandingReplies();
  [[noreturn]] void terminalGone();
  std::chrono::milliseconds sinceLastByte() const;
  void send(std::string_view bytes);

  int inputFd_ = -1;
  int outputFd_ = -1;
  bool ownsFd_ = false;
  termios original_{};
  std::string enterScreen_;
  std::string leaveScreen_;
  ColourMode mode_ = ColourMode::Colour;
  KeyDecoder decoder_;
  FdSink sink_;
  std::optional<TerminalWriter> writer_;
  KittyProtocol kitty_ = KittyProtocol::Absent;
  int columns_ = 0;
  int rows_ = 0;
  bool sizeKnown_ = false;
  bool tooSmall_ = false;
  Clock::time_point lastByte_{};
  FramePacer pacer_;
  Screen* observed_ = nullptr;
  const Screen* lastPresented_ = nullptr;
  bool restored_ = false;
};

}  // namespace quil
