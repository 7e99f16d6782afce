#include "common/real/terminal_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "common/cp437.h"

namespace quil {
namespace {

// The adapter numbers its colours blue-green-red from bit 0, ANSI
// red-green-blue: blue and red swap, and so do cyan and brown.
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBlinkingBlock = 1;
constexpr int kBlinkingUnderline = 3;

// Code page 437 has three characters that show nothing.
bool isBlank(std::uint8_t character) { return character == ' ' || character == 0 || character == 255; }

std::string controlSequence(std::string_view body) { return "\x1b[" + std::string(body); }

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  while (true) {
    const auto at = text.find(separator);
    fields.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return fields;
    text.remove_prefix(at + 1);
  }
}

// Words of text in lines of at most width characters; a longer word is cut.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view word : split(text, ' ')) {
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, {}));
      lines.emplace_back(word.substr(0, width));
      word.remove_prefix(width);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) lines.push_back(std::exchange(line, {}));
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string sgrFor(std::uint8_t attribute, ColourMode mode) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  const bool blinking = attribute & 0x80;
  std::string out = "\x1b[0";
  if (mode == ColourMode::Colour) {
    const int code = foreground < 8 ? 30 + kAnsiColour[foreground] : 90 + kAnsiColour[foreground - 8];
    out += ';' + std::to_string(code) + ';' + std::to_string(40 + kAnsiColour[background]);
  } else {
    if (foreground >= 8) out += ";1";
    if (background != 0) out += ";7";
  }
  if (blinking) out += ";5";
  return out + 'm';
}

int cursorStyleFor(int startLine, int endLine) {
  // A start below the end wraps round on the adapter and shows a big cursor.
  const int lines = startLine <= endLine ? endLine - startLine + 1 : 3;
  return lines >= 3 ? kBlinkingBlock : kBlinkingUnderline;
}

std::string smallTerminalNotice(int columns, int rows) {
  const std::string text = "This program needs a terminal of at least " + std::to_string(Screen::kColumns) +
                           " columns and " + std::to_string(Screen::kRows) + " rows (now " +
                           std::to_string(columns) + 'x' + std::to_string(rows) +
                           "). Please enlarge the window.";
  // Keep clear of the last column: not every terminal lets auto-wrap be
  // switched off.
  const int width = std::max(1, std::min(columns - 2, 50));
  std::vector<std::string> lines = wrapWords(text, static_cast<std::size_t>(width));
  if (rows > 0 && lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  std::string out =
      controlSequence("0m") + controlSequence("?25l") + controlSequence("H") + controlSequence("2J");
  const int firstRow = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int column = std::max(1, (columns - static_cast<int>(lines[i].size())) / 2 + 1);
    out += moveTo(firstRow + static_cast<int>(i), column) + lines[i];
  }
  return out;
}

void writeFrame(CarryWriter& w, const ShownFrame& frame) {
  w.flag(frame.cellsKnown);
  if (frame.cellsKnown) w.cells(frame.cells);
  for (const int value : {frame.attribute, frame.row, frame.column, frame.cursorVisible, frame.cursorStyle})
    w.integer(value);
}

bool readFrame(CarryReader& r, ShownFrame& frame) {
  frame = ShownFrame{};
  if (!r.flag(frame.cellsKnown) || (frame.cellsKnown && !r.cells(frame.cells))) return false;
  return r.integer(frame.attribute, -1, 255) && r.integer(frame.row, 0, Screen::kRows) &&
         r.integer(frame.column, 0, Screen::kColumns) && r.integer(frame.cursorVisible, -1, 1) &&
         r.integer(frame.cursorStyle, -1, 6) && (frame.row == 0) == (frame.column == 0);
}

// ---------------------------------------------------------- TerminalWriter

TerminalWriter::TerminalWriter(OutputSink& sink, ColourMode mode, ShownFrame shown)
    : sink_(sink), mode_(mode), shown_(shown) {}

void TerminalWriter::update(const Screen& screen) {
  std::string out;
  bool everything = !shown_.cellsKnown;
  if (backgroundErase_) {
    const Cell blank{' ', commonestBlank(screen)};
    if (everything || clearingPays(screen, blank)) {
      appendClear(out, blank);
      everything = false;
    }
  } else if (everything) {
    out += controlSequence("0m") + controlSequence("H") + controlSequence("2J");
    shown_.attribute = -1;
    shown_.row = shown_.column = 1;
  }
  // Hidden first, so that it does not flit across the cells being drawn.
  if (!screen.cursorVisible() && shown_.cursorVisible != 0) {
    out += controlSequence("?25l");
    shown_.cursorVisible = 0;
  }
  appendCells(out, screen, everything);
  appendCursor(out, screen);
  if (!out.empty()) sink_.write(out);
}

void TerminalWriter::redraw(const Screen& screen) {
  forget();
  update(screen);
}

// A blank shows only its background: blanks that differ in foreground or
// blinking look the same in colour, and a blank on black looks the same in
// monochrome.
bool TerminalWriter::looksAlike(const Cell& wanted, const Cell& shown) const {
  if (wanted == shown) return true;
  if (!isBlank(wanted.character) || !isBlank(shown.character)) return false;
  const int wantedBackground = wanted.attribute & 0x70;
  const int shownBackground = shown.attribute & 0x70;
  if (mode_ == ColourMode::Colour) return wantedBackground == shownBackground;
  return wantedBackground == 0 && shownBackground == 0;
}

// The attribute most blank cells of the screen have, blinking aside (a
// blank does not blink). In monochrome a blank shows black only on black.
std::uint8_t TerminalWriter::commonestBlank(const Screen& screen) const {
  constexpr std::uint8_t kBlackBlank = 0x07;
  if (mode_ == ColourMode::Monochrome) return kBlackBlank;
  std::array<int, 128> counts{};
  for (const auto& line : screen.state().cells)
    for (const Cell& cell : line)
      if (isBlank(cell.character)) ++counts[cell.attribute & 0x7F];
  const auto commonest = std::max_element(counts.begin(), counts.end());
  return *commonest == 0 ? kBlackBlank : static_cast<std::uint8_t>(commonest - counts.begin());
}

// A clear costs the cells shown right now that it would wipe out and that
// must be sent again; it saves the blanks that would otherwise be painted.
bool TerminalWriter::clearingPays(const Screen& screen, Cell blank) const {
  // Below this many blanks saved a clear is not worth its own bytes and the
  // flash of an emptied screen.
  constexpr int kLeastSaving = 80;
  int blanksSaved = 0;
  int cellsResent = 0;
  for (int row = 1; row <= Screen::kRows; ++row)
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& wanted = screen.cell(row, column);
      const Cell& shown = shown_.cells[row - 1][column - 1];
      const bool shownRight = looksAlike(wanted, shown);
      const bool clearedRight = looksAlike(wanted, blank);
      if (clearedRight && !shownRight) ++blanksSaved;
      if (shownRight && !clearedRight) ++cellsResent;
    }
  return blanksSaved - cellsResent >= kLeastSaving;
}

void TerminalWriter::appendClear(std::string& out, Cell blank) {
  out += sgrFor(blank.attribute, mode_) + controlSequence("H") + controlSequence("2J");
  shown_.attribute = blank.attribute;
  shown_.row = shown_.column = 1;
  for (auto& line : shown_.cells) line.fill(blank);
  shown_.cellsKnown = true;
}

void TerminalWriter::appendCells(std::string& out, const Screen& screen, bool everything) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      Cell& shown = shown_.cells[row - 1][column - 1];
      if (!everything && looksAlike(cell, shown)) continue;
      appendMove(out, row, column);
      if (cell.attribute != shown_.attribute) {
        // Two attributes may look alike in monochrome; send only a change.
        if (shown_.attribute < 0 ||
            sgrFor(cell.attribute, mode_) != sgrFor(static_cast<std::uint8_t>(shown_.attribute), mode_))
          out += sgrFor(cell.attribute, mode_);
        shown_.attribute = cell.attribute;
      }
      appendUtf8(out, unicodeOf(cell.character));
      shown = cell;
      column += appendRepeats(out, screen, row, column);
      // After the last column the cursor waits to wrap, or not, depending
      // on the terminal: its place is unknown until the next move.
      if (column == Screen::kColumns)
        shown_.row = shown_.column = 0;
      else
        shown_.column = column + 1;
    }
  }
  shown_.cellsKnown = true;
}

// Where the terminal repeats the character before (terminfo's rep), a run
// of the same cell (a shaded bar, a box edge) goes out as one character and
// a count, when that is shorter. The run ends at a cell that shows right
// already, which would not be sent at all.
int TerminalWriter::appendRepeats(std::string& out, const Screen& screen, int row, int column) {
  if (!repeat_) return 0;
  const Cell& cell = screen.cell(row, column);
  int repeats = 0;
  for (int next = column + 1; next <= Screen::kColumns; ++next, ++repeats)
    if (screen.cell(row, next) != cell || looksAlike(cell, shown_.cells[row - 1][next - 1])) break;
  std::string character;
  appendUtf8(character, unicodeOf(cell.character));
  const std::string sequence = controlSequence(std::to_string(repeats) + 'b');
  if (repeats == 0 || character.size() * static_cast<std::size_t>(repeats) <= sequence.size()) return 0;
  out += sequence;
  for (int c = column + 1; c <= column + repeats; ++c) shown_.cells[row - 1][c - 1] = cell;
  return repeats;
}

void TerminalWriter::appendCursor(std::string& out, const Screen& screen) {
  if (!screen.cursorVisible()) return;
  const int style = cursorStyleFor(screen.cursorStart(), screen.cursorEnd());
  if (style != shown_.cursorStyle) {
    out += controlSequence(std::to_string(style) + " q");
    shown_.cursorStyle = style;
  }
  appendMove(out, screen.row(), screen.column());
  if (shown_.cursorVisible != 1) {
    out += controlSequence("?25h");
    shown_.cursorVisible = 1;
  }
}

// The cheapest way there: along the row by the cursor-forward sequence,
// else by its address; or, when it costs no more, by writing over the cells
// on the way again, if they look the same written in the attribute now in
// force (they show in it already, or they are blanks on its background).
void TerminalWriter::appendMove(std::string& out, int row, int column) {
  if (shown_.row == row && shown_.column == column) return;
  std::string move = moveTo(row, column);
  const auto takeIfShorter = [&move](std::string candidate) {
    if (candidate.size() < move.size()) move = std::move(candidate);
  };
  const auto along = [](int from, int to) {
    if (to == from) return std::string();
    return controlSequence(std::to_string(to > from ? to - from : from - to) + (to > from ? 'C' : 'D'));
  };
  if (shown_.row == row && column > shown_.column) {
    takeIfShorter(along(shown_.column, column));
    if (writeOver(out, row, column, move.size())) return;
  }
  // To the next row: a line feed (raw output, so it does not return the
  // carriage) or a carriage return and line feed, then along the row.
  if (shown_.row != 0 && row == shown_.row + 1) {
    takeIfShorter("\n" + along(shown_.column, column));
    takeIfShorter("\r\n" + along(1, column));
  }
  out += move;
  shown_.row = row;
  shown_.column = column;
}

bool TerminalWriter::writeOver(std::string& out, int row, int column, std::size_t budget) {
  if (shown_.attribute < 0) return false;
  const auto attribute = static_cast<std::uint8_t>(shown_.attribute);
  std::string over;
  for (int c = shown_.column; c < column; ++c) {
    const Cell& cell = shown_.cells[row - 1][c - 1];
    if (!looksAlike(Cell{cell.character, attribute}, cell)) return false;
    appendUtf8(over, unicodeOf(cell.character));
    if (over.size() > budget) return false;
  }
  out += over;
  for (int c = shown_.column; c < column; ++c) shown_.cells[row - 1][c - 1].attribute = attribute;
  shown_.column = column;
  return true;
}

}  // namespace quil
