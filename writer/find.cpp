// FIND: a text looked for from the first line on, case counting; Alt-F3
// steps to the next occurrence, any other key ends the search and is obeyed.

#include "common/line_entry.h"
#include "writer/writer_program.h"

namespace quil {
namespace {

bool isFindKey(const Key& key) {
  return key.isExtended() && (key.scan() == key::kAltF1 + 2 || key.scan() == key::kShiftF1 + 2);
}

}  // namespace

// The key that ended the search is obeyed as the key loop would obey it.
void WriterProgram::find() {
  const Key next = search();
  if (!next) return;
  followAltKey();
  placeCursor();
  obey(next);
}

std::string WriterProgram::askSearchText() {
  p_.screen.setColours(palette_.lightGreen, colour::kBlack);
  p_.screen.writeAt(HelpRows::kLowerRow, 1, "   SEARCH FOR:" + std::string(66, ' '));
  brightWhiteOnBlack();
  p_.screen.locate(HelpRows::kLowerRow, 15);
  return lineEntry(p_, "", promptEntry());
}

Key WriterProgram::search() {
  text_.store();
  const std::string searched = askSearchText();

  std::size_t from = 0;  // where in the line the search goes on
  const int last = text_.lastLine();
  for (int line = 1;;) {
    std::size_t found = std::string::npos;
    for (; line <= last; ++line, from = 0) {
      found = text_.line(line).find(searched, from);
      // A match beyond the width (in what a narrowed line keeps) has no
      // column on the screen to show it at.
      if (found >= static_cast<std::size_t>(text_.width())) found = std::string::npos;
      if (found != std::string::npos) break;
    }
    if (found == std::string::npos) {
      p_.screen.setColours(palette_.lightCyan, colour::kBlack);
      p_.screen.writeAt(HelpRows::kLowerRow, 17, "      NOT FOUND        ");
      p_.speaker.tone(1760, 9);
      brightWhiteOnBlack();
      text_.load();
      return {};
    }
    const int position = static_cast<int>(found) + 1;
    showMatch(line, position, searched);
    // The line field follows the match while the user looks at it.
    showStatus();
    p_.screen.setColours(palette_.lightGreen, colour::kBlack);
    p_.screen.writeAt(HelpRows::kLowerRow, 1,
                      "   SEARCH FOR:  FOUND!--PRESS ALT-F3 TO SEARCH FOR NEXT OCCURENCE             ");
    brightWhiteOnBlack();
    p_.screen.locate(row_, column_);
    hideCursor();
    const Key key = p_.keyboard.waitKey();
    showStatus();
    if (!isFindKey(key)) return key;
    from = found + 1;
  }
}

// The match line stays where it is when it is on the screen; otherwise it
// comes to row 1.
void WriterProgram::showMatch(int line, int position, const std::string& searched) {
  const bool onScreen = (top_ <= line && line <= top_ + kTextRows - 2) ||
                        (line == top_ + kTextRows - 1 && line < 24 && currentLine() < 24);
  if (onScreen) {
    row_ = line - top_ + 1;
  } else {
    top_ = line;
    drawText();
    row_ = 1;
  }
  text_.setCurrent(line);
  column_ = leftMargin() + position - 1;
  help_.spoil();
  text_.load();
  p_.screen.setColours(palette_.lightGreen, colour::kBlack);
  writeInLine(row_, column_, searched);
  brightWhiteOnBlack();
}

}  // namespace quil
