#pragma once
// Turns the screen buffer into the bytes an ANSI terminal needs to show it,
// sending only what differs from the frame it sent last. The bytes go to a
// sink, so that a test can record exactly what would reach the terminal.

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

  const ShownFrame& shown() const { return shown_; }
  ColourMode mode() const { return mode_; }

 private:
  bool looksAlike(const Cell& wanted, const Cell& shown) const;
  void appendCells(std::string& out, const Screen& screen, bool everything);
  void appendCursor(std::string& out, const Screen& screen);
  void appendMove(std::string& out, int row, int column);

  OutputSink& sink_;
  ColourMode mode_;
  ShownFrame shown_;
};

}  // namespace quil
