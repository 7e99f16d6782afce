/*
 * Reads a typed line from the keyboard, echoing it on the screen, and can insist on a single
 * value. The public entries share one loop that writes the prompt, gathers keys until Enter, and
 * then returns the raw line or splits it and asks again. The echo records where each character
 * landed and what it covered, so that typing can be undone cell by cell, last one first.
 */
#include "common/line_entry.h"

#include <vector>

#include "common/keys.h"
#include "common/numbers.h"
#include "common/platform.h"

namespace quil {
namespace {

// Echoed typing that Backspace can take back, even after the text has
// wrapped onto the next row or scrolled the screen.
class EchoedLine {
 public:
  EchoedLine(Screen& screen, bool restoresUnderneath) : screen_(screen), restores_(restoresUnderneath) {}

  void add(char c) {
    // With a wrap pending the character goes to the next row, not over the cell at the cursor, so
    // no covered cell is read.
    const Cell under = screen_.wrapPending() ? Cell{} : screen_.cell(screen_.row(), screen_.column());
    screen_.write(std::string(1, c));
    // The cursor now stands one past the character, unless a wrap is pending: then the character
    // fills the last column.
    const int column = screen_.wrapPending() ? Screen::kColumns : screen_.column() - 1;
    cells_.push_back({screen_.row(), column, screen_.scrollCount(), under});
    text_ += c;
  }
  void removeLast() {
    const Position p = cells_.back();
    cells_.pop_back();
    text_.pop_back();
    // Rows move up with each scroll: a character written on row 24 at count 3 is on row 22 at
    // count 5. Below 1 it has left the screen, and only the text shrinks.
    const int row = p.row - static_cast<int>(screen_.scrollCount() - p.scrolls);
    if (row < 1) return;
    if (restores_)
      putBack(row, p.column, p.under);
    else
      screen_.writeAt(row, p.column, " ");
    screen_.locate(row, p.column);
  }
  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  struct Position {
    int row, column;
    std::uint64_t scrolls;
    Cell under;
  };
  // The cell as it was, in its own colours; the current ones stay.
  void putBack(int row, int column, const Cell& cell) {
    const int foreground = screen_.foreground();
    const int background = screen_.background();
    // Attribute 0x9E splits into foreground 14 plus 16 for blinking, so 30, and background 1.
    const int blinking = (cell.attribute & 0x80) ? 16 : 0;
    screen_.setColours((cell.attribute & 0x0F) | blinking, (cell.attribute >> 4) & 0x07);
    screen_.writeAt(row, column, std::string(1, static_cast<char>(cell.character)));
    screen_.setColours(foreground, background);
  }

  Screen& screen_;
  const bool restores_;
  std::vector<Position> cells_;
  std::string text_;
};

enum class Escape { EmptiesTheLine, LeavesTheEntry };

// The typed line; nothing when Esc leaves the entry.
std::optional<std::string> readTypedLine(Platform& platform, Escape escape,
                                         const LineEntrySettings& settings) {
  const int lastColumn = settings.lastColumn;
  Screen& screen = platform.screen;
  const bool wasVisible = screen.cursorVisible();
  screen.showCursor(true);
  EchoedLine line(screen, settings.restoresUnderneath);
  for (;;) {
    const Key key = platform.keyboard.waitKey();
    if (!key.isCharacter()) continue;  // cursor and function keys do nothing here
    const char c = key.character();
    if (c == key::kEnter) break;
    if (c == key::kBackspace) {
      if (!line.empty()) line.removeLast();
    } else if (c == key::kEsc) {
      while (!line.empty()) line.removeLast();
      // The line has been emptied first, so the cells it covered are restored or blanked on this
      // way out too.
      if (escape == Escape::LeavesTheEntry) {
        screen.showCursor(wasVisible);
        return std::nullopt;
      }
    } else if (static_cast<unsigned char>(c) >= 32) {
      // With 40 as the last column, a key at column 40 is taken and one at 41 refused. A pending
      // wrap is tested as well, since the row is then full already.
      const bool pastLastColumn = lastColumn > 0 && (screen.wrapPending() || screen.column() > lastColumn);
      if (line.text().size() >= kLongestEntry || pastLastColumn)
        platform.speaker.shortBeep();
      else
        line.add(c);
    }
  }
  screen.showCursor(wasVisible);
  return line.text();
}

}  // namespace

// Outside quotes, blanks around a value are dropped. An empty line gives one empty value, "a,"
// gives "a" and an empty one, and an unclosed quote takes the rest of the line. On false the
// values before the bad one remain in the list.
bool splitValues(std::string_view line, std::vector<std::string>& values) {
  values.clear();
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      value = std::string(
          line.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
      i = close == std::string_view::npos ? line.size() : close + 1;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i < line.size() && line[i] != ',') return false;
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t stop = comma == std::string_view::npos ? line.size() : comma;
      value = std::string(line.substr(i, stop - i));
      while (!value.empty() && value.back() == ' ') value.pop_back();
      i = stop;
    }
    values.push_back(std::move(value));
    if (i >= line.size()) return true;
    ++i;  // the comma
  }
}

namespace {

std::optional<std::string> entry(Platform& platform, std::string_view prompt,
                                 const LineEntrySettings& settings, bool numeric,
                                 Escape escape = Escape::EmptiesTheLine) {
  Screen& screen = platform.screen;
  for (;;) {
    screen.write(prompt);
    if (settings.questionMark) screen.write("? ");
    std::optional<std::string> typed = readTypedLine(platform, escape, settings);
    if (!typed) return std::nullopt;
    if (settings.nextLine) screen.writeLine();
    if (!settings.values) return typed;
    std::vector<std::string> values;
    if (splitValues(*typed, values) && values.size() == 1 && (!numeric || parseWholeNumber(values[0])))
      return values[0];
    // Without the line step after Enter the cursor is still on the typed line.
    if (!settings.nextLine) screen.writeLine();
    screen.writeLine("?Redo from start");
  }
}

}  // namespace

std::string lineEntry(Platform& platform, std::string_view prompt, const LineEntrySettings& settings) {
  return *entry(platform, prompt, settings, false);
}

std::optional<std::string> lineEntryOrEscape(Platform& platform, std::string_view prompt,
                                             const LineEntrySettings& settings) {
  return entry(platform, prompt, settings, false, Escape::LeavesTheEntry);
}

std::string questionEntry(Platform& platform, std::string_view prompt, int lastColumn) {
  return *entry(platform, prompt, LineEntrySettings{.lastColumn = lastColumn}, false);
}

double numericEntry(Platform& platform, std::string_view prompt) {
  // The entry has already parsed this same text, so parsing cannot fail here; a blank line gives
  // 0.
  return *parseWholeNumber(*entry(platform, prompt, LineEntrySettings{}, true));
}

std::string plainEntry(Platform& platform, std::string_view prompt) {
  return *entry(platform, prompt, LineEntrySettings{false, false, true}, false);
}

}  // namespace quil
