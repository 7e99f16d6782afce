/*
 * Keeps the text screen in state_ and prints into it at the cursor. Text goes byte by byte through
 * putCharacter(), which calls newLine() and, on the last row, scrollUp(); those three stay silent,
 * and the public method tells the observer once it has finished. Setting the colours or the border
 * does not tell it.
 */
#include "common/screen.h"

#include <algorithm>
#include <cstdio>

#include "common/cp437.h"
#include "common/failure.h"

namespace quil {

void Screen::clear() {
  const Cell blank{' ', currentAttribute()};
  for (auto& line : state_.cells) line.fill(blank);
  state_.row = 1;
  state_.column = 1;
  state_.pendingWrap = false;
  changed();
}

void Screen::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    throw Failure(failure::kArgumentOutOfRange);
  state_.foreground = foreground;
  state_.background = background;
}

void Screen::setColours(int foreground, int background, int border) {
  setColours(foreground, background);
  setBorder(border);
}

void Screen::setBorder(int border) {
  if (border < 0 || border > 15) throw Failure(failure::kArgumentOutOfRange);
  state_.border = border;
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) throw Failure(failure::kArgumentOutOfRange);
  state_.row = row;
  state_.column = column;
  state_.pendingWrap = false;
  changed();
}

void Screen::showCursor(bool visible) {
  state_.cursorVisible = visible;
  changed();
}

void Screen::setCursorShape(int startLine, int endLine) {
  state_.cursorStart = startLine;
  state_.cursorEnd = endLine;
  changed();
}

void Screen::scrollUp() {
  // Rows are copied from the top down, so each is read before it is overwritten. The cursor stays
  // where it is.
  for (int r = 0; r + 1 < kRows; ++r) state_.cells[r] = state_.cells[r + 1];
  state_.cells[kRows - 1].fill(Cell{' ', currentAttribute()});
  ++scrolls_;
}

void Screen::newLine() {
  state_.pendingWrap = false;
  state_.column = 1;
  if (state_.row == kRows)
    scrollUp();
  else
    ++state_.row;
}

// The wrap is put off: the character in column 80 only sets pendingWrap, and the next one moves to
// a new row. So filling row 25 to its end does not scroll the screen.
void Screen::putCharacter(std::uint8_t character) {
  if (state_.pendingWrap) newLine();
  state_.cells[state_.row - 1][state_.column - 1] = Cell{character, currentAttribute()};
  if (state_.column == kColumns)
    state_.pendingWrap = true;
  else
    ++state_.column;
}

void Screen::write(std::string_view text) {
  if (text.empty()) return;
  for (const char c : text) putCharacter(static_cast<std::uint8_t>(c));
  changed();
}

void Screen::writeLine(std::string_view text) {
  for (const char c : text) putCharacter(static_cast<std::uint8_t>(c));
  // Clears a pending wrap too, so a line of exactly 80 characters from column 1 moves down one
  // row, not two.
  newLine();
  changed();
}

void Screen::writeClipped(std::string_view text, int lastColumn) {
  if (state_.pendingWrap) return;  // the row is full
  const int room = std::min(lastColumn, kColumns) - state_.column + 1;
  // Must come before the cast, where a negative room would become a huge length. From column 70 to
  // 80 the room is 11.
  if (room <= 0) return;
  write(text.substr(0, std::min(text.size(), static_cast<std::size_t>(room))));
}

void Screen::tab(int column) {
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  // From column 10, tab(5) goes to the next row and writes blanks in columns 1 to 4, leaving the
  // cursor at 5.
  if (state_.pendingWrap || column < state_.column) newLine();
  while (state_.column < column) putCharacter(' ');
  changed();
}

std::uint8_t Screen::characterAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) throw Failure(failure::kArgumentOutOfRange);
  return state_.cells[row - 1][column - 1].character;
}

std::uint8_t Screen::attributeAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) throw Failure(failure::kArgumentOutOfRange);
  return state_.cells[row - 1][column - 1].attribute;
}

std::string Screen::text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kColumns; ++c)
    out += static_cast<char>(characterAt(row, c));
  return out;
}

std::string Screen::utf8Text(int row, int column, int length) const {
  return toUtf8(text(row, column, length));
}

std::string Screen::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += rowText(r) + "\n";
  return out;
}

std::string Screen::attributeDump() const {
  std::string out;
  char hex[4];
  for (const auto& line : state_.cells) {
    for (const Cell& cell : line) {
      std::snprintf(hex, sizeof hex, "%02X", cell.attribute);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

// scrolls_ is not part of the state and keeps counting from its own value.
void Screen::restore(const State& state) {
  state_ = state;
  changed();
}

}  // namespace quil
