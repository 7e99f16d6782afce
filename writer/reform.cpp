// REFORM: the paragraph around the current line filled again to the line
// width, word by word from the line below, never into a line's last column.
// The text keeps its number of lines: lines emptied by the moves leave the
// paragraph and come back as blank lines after it. A line longer than the
// width (the margins were narrowed since it was written) first sends its
// last words down, to a new line after the paragraph when it is the last.

#include <algorithm>

#include "writer/writer_program.h"

namespace quil {
namespace {

// A paragraph reaches at most this far below the current line.
constexpr int kParagraphReach = 20;

}  // namespace

bool WriterProgram::isEmptyOrBlank(int line) const {
  const std::string& text = text_.line(line);
  return text.empty() || text == text_.blankLine();
}

bool WriterProgram::beginsIndented(int line) const {
  const std::string& text = text_.line(line);
  return text.size() >= 2 && text[0] == ' ' && text[1] == ' ';
}

void WriterProgram::reform() {
  text_.store();
  insertMode_ = false;
  bool indentedStart = false;
  const int current = currentLine();

  int start = current;
  for (;; --start) {
    if (isEmptyOrBlank(start) || start == 1) break;
    if (beginsIndented(start)) {
      indentedStart = true;
      break;
    }
  }
  int end = std::min(current + kParagraphReach, LineTable::kLastSlot);
  for (int below = current + 1; below <= std::min(current + kParagraphReach, LineTable::kLastSlot); ++below) {
    if (isEmptyOrBlank(below) || beginsIndented(below)) {
      end = below - 1;
      break;
    }
  }
  // A blank line above the paragraph is left alone, unless it is at or
  // above the top row: then the refilling starts in it.
  if (top_ < start && !indentedStart) ++start;

  int endRow = row_ + end - current;
  row_ += start - current;
  int lineOnBottomRow = current;
  Paragraph paragraph{end, end, endRow, false};
  for (int filling = start; filling <= paragraph.lastToFill; ++filling) {
    sendEndDown(filling, paragraph);
    while (joinNextLine(filling, paragraph.end, paragraph.endRow)) {
    }
    if (row_ > 0 && row_ <= kTextRows) writeText(row_, leftMargin(), text_.shown(text_.line(filling)));
    if (row_ == kTextRows) lineOnBottomRow = filling;
    ++row_;
  }
  end = paragraph.end;
  endRow = paragraph.endRow;
  // Lines sent down to new lines moved the text below the paragraph.
  if (paragraph.grew) drawText();

  if (row_ > kTextRows) {
    row_ = kTextRows;
    text_.setCurrent(lineOnBottomRow);
    showStatus();
    text_.load();
    return;
  }
  text_.setCurrent(end);
  row_ = endRow;
  // A paragraph that began above the screen can end there too: the view
  // follows so that the cursor stays on the screen.
  if (row_ < 1) {
    top_ = end;
    row_ = 1;
    drawText();
  }
  text_.load();
  column_ = leftMargin() + usedLength(text_.work());
  showStatus();
  text_.load();
}

// The words of a line beyond the width go down: into the next line of the
// paragraph, or onto a new line after its last. What stays fits with the
// last column free; a word wider than the line is broken at the width.
// With all 500 lines in use the last line keeps its end.
void WriterProgram::sendEndDown(int line, Paragraph& paragraph) {
  if (!text_.hasEnd(line)) return;
  const std::string text = text_.line(line);
  const auto width = static_cast<std::size_t>(text_.width());
  std::size_t cut = width;
  std::size_t resume = width;
  for (std::size_t at = width; at-- > 0;)
    if (text[at] == ' ' && usedLength(std::string_view(text).substr(0, at)) > 0) {
      cut = at;
      resume = at + 1;
      break;
    }
  std::string moved = text.substr(resume);
  moved.erase(0, moved.find_first_not_of(' '));
  if (line < paragraph.end) {
    const std::string& next = text_.line(line + 1);
    const std::size_t first = next.find_first_not_of(' ');
    if (first != std::string::npos) moved += ' ' + next.substr(first);
  } else {
    if (!text_.insertLineAfter(line)) return;
    ++paragraph.end;
    ++paragraph.lastToFill;
    ++paragraph.endRow;
    paragraph.grew = true;
  }
  text_.setLine(line + 1, moved);
  text_.setLine(line, text.substr(0, cut));
}

// One move into the line being filled from the line below; false when
// nothing more fits and the filling goes on with the next line.
bool WriterProgram::joinNextLine(int line, int& paragraphEnd, int& endRow) {
  if (line >= paragraphEnd) return false;
  const int width = text_.width();
  const std::string next = text_.line(line + 1);
  if (next == text_.blankLine()) {
    // The line below has been emptied: it leaves the paragraph and a blank
    // line takes its place at the paragraph's end.
    for (int moving = line + 1; moving < paragraphEnd; ++moving)
      text_.setLine(moving, text_.line(moving + 1));
    text_.setLine(paragraphEnd, text_.blankLine());
    if (endRow > 0 && endRow <= kTextRows)
      writeText(endRow, leftMargin(), text_.shown(text_.line(paragraphEnd)));
    --endRow;
    --paragraphEnd;
    return true;
  }
  const std::size_t blank = next.find(' ');
  if (blank == 0) {
    text_.setLine(line + 1, next.substr(1) + ' ');
    return true;
  }
  if (blank == std::string::npos) return false;
  const std::string filling = text_.line(line);
  const int used = usedLength(filling);
  const int word = static_cast<int>(blank) + 1;  // with the blank after it
  if (used + word > width - 1) return false;
  text_.setLine(line, filling.substr(0, static_cast<std::size_t>(used) + 1) + next.substr(0, blank + 1));
  text_.setLine(line + 1, next.substr(blank + 1));
  return true;
}

}  // namespace quil
