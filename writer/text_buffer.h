#pragma once
// The text being edited, without the screen: the line table, the margins and
// the line width they give, the current line and its editable copy (the
// work line), the block marks.
//
// Every stored line is held at the line width, filled with blanks. A line
// that was longer than the width when the margins were narrowed (or when
// it was read) keeps the characters beyond it as its end, never cut: the
// screen shows the first W characters, the edits work on them with the
// end following the text it belongs to, and SAVE and PRINT write the whole
// line. Blanks at the very end of a line beyond the width are not kept.
//
// Character positions count from 1, as the cursor column minus the left
// margin plus one: the character the cursor stands over.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "writer/line_table.h"
#include "writer/undo_history.h"

namespace quil {

// Screen columns; always 1 <= left, left + 10 <= right <= 80.
struct Margins {
  static constexpr int kClosest = 10;
  static constexpr int kRightmost = 80;
  int left = 5;
  int right = 75;
  int width() const { return right - left; }
  bool operator==(const Margins&) const = default;
};

// A line holding this anywhere is a page-break line.
inline constexpr std::string_view kPageBreakMarker = "**PAGE BREAK**";
bool isPageBreak(std::string_view text);

// The position of the last character above code 32 (blanks and control
// characters count as blank); 0 for a blank or empty text.
int usedLength(std::string_view text);

// One end of a block: a line and the screen column the cursor stood in.
struct BlockEnd {
  int line = 0;
  int column = 0;
  bool operator==(const BlockEnd&) const = default;
};

// The block as last marked: its ends and its text, one block line for each
// line from the start line to the end line. The first block line runs from
// the start column, the last one (filled to the line width) up to and
// including the end column; `lastLength` is how much of the last one the
// mark covered.
struct Block {
  static constexpr int kCapacity = 25;
  BlockEnd start;
  BlockEnd end;
  std::vector<std::string> lines;
  int lastLength = 0;
};

// The whole text as it stands: the margins and every line, exactly.
struct TextState {
  Margins margins;
  std::vector<std::string> lines;
  bool operator==(const TextState&) const = default;
};

class TextBuffer {
 public:
  // Enter, Down and +LINE refuse to grow the text past this line.
  static constexpr int kLastLineToGrowFrom = 499;

  TextBuffer() { clear(); }

  // One blank line, the rest of the slots in the pool, no mark started;
  // the margins and the block marked stay.
  void clear();
  // A text of these lines (at least one, at most 500), as clear() leaves
  // it otherwise.
  void setText(const std::vector<std::string>& lines);

  const Margins& margins() const { return margins_; }
  int width() const { return margins_.width(); }
  // Rebuilds the blank line for the new width; every line keeps its text.
  void setMargins(Margins margins);
  const std::string& blankLine() const { return blank_; }
  // The text as a line of the width holds it: filled with blanks to the
  // width, its end beyond the width kept.
  std::string held(std::string_view text) const;
  // What the screen shows of a line: its first W characters. A page-break
  // line narrower than the marker shows the marker whole, so that it stays
  // a page break to the eye at any width.
  std::string_view shown(std::string_view line) const;
  // Whether a line has characters beyond the width.
  bool hasEnd(int number) const { return line(number).size() > static_cast<std::size_t>(width()); }

  const LineTable& lines() const { return lines_; }
  int lastLine() const { return lines_.lastLine(); }
  const std::string& line(int number) const { return lines_.text(number); }
  void setLine(int number, std::string_view text) { lines_.setText(number, held(text)); }

  int current() const { return current_; }
  void setCurrent(int line) { current_ = line; }

  const std::string& work() const { return work_; }
  void setWork(std::string_view text) { work_ = held(text); }
  // The work line from the current line, and back.
  void load() { work_ = held(lines_.text(current_)); }
  void store() { lines_.setText(current_, held(work_)); }

  // Edits of the work line at a character position within the width; none
  // stores it.
  void overtype(int position, char character);
  // Puts the character in at the position and moves the rest right, the
  // last character of the width going on into the line's end; returns
  // what the screen shows from the position on.
  std::string insert(int position, char character);
  // Moves the rest of the line left over the character at the position,
  // the line's end coming into the width; returns what the screen shows
  // from the position on.
  std::string remove(int position);

  // Whether a line can follow the current one: it has a successor, or the
  // pool has a slot to append.
  bool lineCanFollow() const { return lines_.successor(current_) != 0 || !lines_.poolEmpty(); }
  // Makes the successor current, first appending a blank line when the
  // current line is the last; false (nothing moves) when the pool is empty.
  bool moveToNextLine();

  struct Wrap {
    int point = 0;      // the characters after it moved
    std::string moved;  // them, as they were, with the line's end
  };
  // Word wrap of the work line: cuts the current line after its last blank
  // within the width (five characters from the width when there is none)
  // and makes the next line current, holding the characters moved in place
  // of what it held. Nothing changes when no line can follow.
  std::optional<Wrap> wrap();

  // The current line cut after the position and the rest of it put at the
  // start of the next line.
  void splitAfter(int position);

  // Every line from this one on takes the text of the line below; the last
  // line becomes blank and the text keeps its length.
  void deleteLine(int line);
  // A blank line after this one, the lines below moving down; false when
  // the pool is empty. The current line does not change.
  bool insertLineAfter(int line);

  // The work line's text between its first and last non-blank characters,
  // centred in the width, any odd blank on the right; false for a blank line.
  bool centreWork();
  void markPageBreak() { setWork(kPageBreakMarker); }

  // MARK: the first press starts a block at a place, the second ends it
  // there and takes the block's text. A block is held the right way round
  // whichever end was marked first. A block longer than the block buffer
  // is refused, and the mark started for it given up; the block marked
  // before stays.
  void startMark(BlockEnd at) { markStart_ = at; }
  const std::optional<BlockEnd>& markStarted() const { return markStart_; }
  void giveUpMark() { markStart_.reset(); }
  enum class MarkEnd { Marked, TooLong };
  MarkEnd endMark(BlockEnd at);
  const Block& block() const { return block_; }
  bool blockMarked() const { return !block_.lines.empty(); }
  // COPY: the block lines over the lines from the current one on, which
  // ends on the line after them (on the last line when all 500 are in
  // use); returns how many were written.
  int copyBlock();
  // -BLOCK: the block as marked taken out of the text; the text keeps its
  // number of lines.
  void deleteBlock();

  TextState state() const;
  // The text as it was; the line at the place is current. A mark started
  // is given up, its line may be another one now.
  void restore(const TextState& state, int current);

  // Undo: before a change of whole lines the text is remembered with the
  // cursor's place; after it, a change that changed nothing is forgotten.
  // undo() puts back the text before the last change that changed it and
  // gives where the cursor stood, nothing when there is none.
  void rememberBeforeChange(CursorPlace place) { undo_.remember(state(), place); }
  void forgetIfUnchanged() { undo_.forgetIfSame(state()); }
  std::optional<CursorPlace> undo();

 private:
  LineTable lines_;
  Margins margins_;
  std::string blank_;
  std::string work_;
  int current_ = 1;
  std::optional<BlockEnd> markStart_;
  Block block_;
  UndoHistory<TextState> undo_;
};

}  // namespace quil
