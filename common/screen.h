#pragma once
// The 25 x 80 text screen as the programs see it: a code page 437 byte and
// a colour attribute per cell, the cursor and the current colours. It is
// hardware to the programs, so its whole state survives a chain.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quil {

// Attribute byte as the display adapter keeps it: bits 0-3 foreground,
// bits 4-6 background, bit 7 blinking.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t attributeOf(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                   ((foreground & 0x10) ? 0x80 : 0));
}

// Told about every change, so that a terminal can show progress while a
// program works without waiting for a key.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void screenChanged() = 0;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  using Cells = std::array<std::array<Cell, kColumns>, kRows>;

  // Everything a chain hands to the next program.
  struct State {
    Cells cells{};
    int row = 1;
    int column = 1;
    bool pendingWrap = false;
    bool cursorVisible = false;
    int cursorStart = 6;
    int cursorEnd = 7;
    int foreground = 7;
    int background = 0;
    int border = 0;
  };

  Screen() { clear(); }

  // All cells blank in the current colours, cursor to row 1, column 1.
  void clear();
  // Foreground 0-31 (16-31 blinking), background 0-15 (shows its low bits).
  void setColours(int foreground, int background);
  void setColours(int foreground, int background, int border);
  void setBorder(int border);
  // Row 1-25, column 1-80; anything else fails with code 5.
  void locate(int row, int column);
  void showCursor(bool visible);
  void setCursorShape(int startLine, int endLine);

  // Text at the cursor in the current colours; the cursor moves past it,
  // to the next row after column 80, and the screen scrolls at the bottom.
  void write(std::string_view cp437Text);
  // locate() then write().
  void writeAt(int row, int column, std::string_view cp437Text) {
    locate(row, column);
    write(cp437Text);
  }
  // write() followed by a line end.
  void writeLine(std::string_view cp437Text = {});
  // write() of as much of the text as fits from the cursor up to lastColumn
  // of its row: a value wider than its place on a screen neither runs on
  // into the next row nor scrolls the screen.
  void writeClipped(std::string_view cp437Text, int lastColumn = kColumns);
  // Blanks up to a column of the current row (the next row when the cursor
  // is past it).
  void tab(int column);

  std::uint8_t characterAt(int row, int column) const;
  std::uint8_t attributeAt(int row, int column) const;
  const Cell& cell(int row, int column) const { return state_.cells[row - 1][column - 1]; }

  // Code page 437 text of a run of cells, and the same as UTF-8.
  std::string text(int row, int column, int length) const;
  std::string utf8Text(int row, int column, int length) const;
  std::string rowText(int row) const { return utf8Text(row, 1, kColumns); }
  // The whole screen as 25 UTF-8 lines, and the attributes as 25 lines of
  // two hex digits a cell: the forms of the golden screen dumps.
  std::string dump() const;
  std::string attributeDump() const;

  int row() const { return state_.row; }
  int column() const { return state_.pendingWrap ? kColumns : state_.column; }
  // Whether the cursor stands past column 80, so that the next character
  // goes to the next row.
  bool wrapPending() const { return state_.pendingWrap; }
  bool cursorVisible() const { return state_.cursorVisible; }
  int cursorStart() const { return state_.cursorStart; }
  int cursorEnd() const { return state_.cursorEnd; }
  int foreground() const { return state_.foreground; }
  int background() const { return state_.background; }
  int border() const { return state_.border; }
  std::uint8_t currentAttribute() const { return attributeOf(state_.foreground, state_.background); }
  // Counts scrolls, so that a line editor can follow text that moved up.
  std::uint64_t scrollCount() const { return scrolls_; }

  const State& state() const { return state_; }
  void restore(const State& state);

  void setObserver(ScreenObserver* observer) { observer_ = observer; }

 private:
  void putCharacter(std::uint8_t character);
  void newLine();
  void scrollUp();
  void changed() {
    if (observer_) observer_->screenChanged();
  }

  State state_;
  std::uint64_t scrolls_ = 0;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace quil
