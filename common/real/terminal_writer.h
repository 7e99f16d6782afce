#pragma once
// Turns the screen buffer into the bytes an ANSI terminal needs to show it,
// sending only what differs from the frame it sent last. The bytes go to a
// sink, so that a test can record exactly what would reach the terminal.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/chain_carry.h"
#include "common/screen.h"

namespace quil {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Colour sends the adapter's sixteen colours; Monochrome, for terminals
// with fewer than eight colours or a user who asked for none (NO_COLOR),
// shows bright as bold and a coloured background as reverse video.
enum class ColourMode : std::uint8_t { Colour, Monochrome };

// What the terminal shows, as far as the writer knows. What is unknown is
// sent again in full.
struct ShownFrame {
  Screen::Cells cells{};
  bool cellsKnown = false;
  int attribute = -1;  // the attribute whose SGR is in effect
  int row = 0;         // where the terminal's cursor is; 0 unknown
  int column = 0;
  int cursorVisible = -1;  // 0 hidden, 1 shown
  int cursorStyle = -1;    // the DECSCUSR style in effect

  bool operator==(const ShownFrame&) const = default;
};

// A frame as part of the chain carry, for the program that continues on the
// same terminal after an exec. readFrame is false when the bytes are not a
// frame writeFrame made.
void writeFrame(CarryWriter& writer, const ShownFrame& frame);
bool readFrame(CarryReader& reader, ShownFrame& frame);

// The SGR sequence that sets an attribute byte.
std::string sgrFor(std::uint8_t attribute, ColourMode mode);
// The DECSCUSR style for a cursor of scan lines startLine-endLine: three or
// more lines show as a block, fewer as an underline; both blink like the
// adapter's cursor.
int cursorStyleFor(int startLine, int endLine);

// The whole terminal, cleared, with a centred request to enlarge a window
// of columns x rows that is too small for the screen.
std::string smallTerminalNotice(int columns, int rows);

// When the changes a program makes while it works without waiting for a key
// go out: once a frame has passed since the first change not yet sent (and,
// always, when the program next waits). Never at once, so that a clear and
// the page drawn after it go out as one frame holding only what differs,
// and a counter rewritten thousands of times costs a handful of frames.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kFrame{30};

  // A change not yet sent was made at `now`; true when it is time to
  // present.
  bool changed(Clock::time_point now) {
    if (!firstUnsent_) firstUnsent_ = now;
    return now - *firstUnsent_ >= kFrame;
  }
  void presented() { firstUnsent_.reset(); }

 private:
  std::optional<Clock::time_point> firstUnsent_;
};

class TerminalWriter {
 public:
  explicit TerminalWriter(OutputSink& sink, ColourMode mode = ColourMode::Colour, ShownFrame shown = {});

  // Sends what differs between the frame shown and the screen: changed
  // cells, then the cursor. Sends nothing when nothing differs.
  void update(const Screen& screen);
  // Clears the terminal and sends the whole screen.
  void redraw(const Screen& screen);
  // Something else drew on the terminal: the next update redraws.
  void forget() { shown_ = ShownFrame{}; }
  // Whether the terminal erases in the current background (terminfo's
  // bce). Then a clear with the background set stands for every blank on
  // it; otherwise blanks are painted, so that a terminal whose own
  // background is not black still shows black.
  void setBackgroundErase(bool erases) { backgroundErase_ = erases; }
  // Whether the terminal repeats the character before (terminfo's rep).
  void setRepeat(bool repeats) { repeat_ = repeats; }

  const ShownFrame& shown() const { return shown_; }
  ColourMode mode() const { return mode_; }

 private:
  bool looksAlike(const Cell& wanted, const Cell& shown) const;
  std::uint8_t commonestBlank(const Screen& screen) const;
  bool clearingPays(const Screen& screen, Cell blank) const;
  void appendClear(std::string& out, Cell blank);
  void appendCells(std::string& out, const Screen& screen, bool everything);
  void appendCursor(std::string& out, const Screen& screen);
  void appendMove(std::string& out, int row, int column);
  bool writeOver(std::string& out, int row, int column, std::size_t budget);
  int appendRepeats(std::string& out, const Screen& screen, int row, int column);

  OutputSink& sink_;
  ColourMode mode_;
  ShownFrame shown_;
  bool backgroundErase_ = false;
  bool repeat_ = false;
};

}  // namespace quil
