// MARG: the margins set with the arrow keys on a ruler on row 1, first the
// left one, then the right one.

#include "common/numbers.h"
#include "writer/writer_program.h"

namespace quil {
namespace {

constexpr char kRightPointer = '\x10';
constexpr char kLeftPointer = '\x11';

}  // namespace

void WriterProgram::setMargins() {
  text_.store();
  const Margins margins = askMargins(text_.margins());
  p_.screen.writeAt(1, 1, std::string(Screen::kColumns, ' '));
  // Rows 2 to 23 keep showing the text at the old margins until they are
  // next drawn; every line keeps its text, whatever the new width.
  text_.setMargins(margins);
  row_ = 1;
  column_ = leftMargin();
  text_.setCurrent(top_);
  drawRow(1);
  help_.spoil();
  text_.load();
  showStatus();
}

// The ruler on row 1 and the two phases, the left margin first.
Margins WriterProgram::askMargins(Margins margins) {
  hideCursor();
  p_.screen.setColours(colour::kBlack, palette_.cyan);
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "  MOVE CURSOR TO LEFT MARGIN SETTING AND PRESS ENTER WHEN POSITIONED          ");
  brightWhiteOnBlack();
  p_.screen.writeAt(HelpRows::kUpperRow, 1, std::string(79, ' '));
  p_.screen.writeAt(1, 1, std::string(79, '-'));
  p_.screen.writeAt(1, margins.right, std::string(1, kLeftPointer));
  margins.left = chooseLeftMargin(margins);

  p_.screen.setColours(colour::kBlack, palette_.red);
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "  MOVE CURSOR TO RIGHT MARGIN SETTING AND PRESS ENTER WHEN POSITIONED         ");
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  p_.screen.writeAt(1, margins.left, std::string(1, kRightPointer));
  margins.right = chooseRightMargin(margins);
  return margins;
}

int WriterProgram::chooseLeftMargin(Margins margins) {
  for (;;) {
    p_.screen.writeAt(1, margins.left, std::string{kRightPointer, '-'});
    if (margins.left > 1) p_.screen.writeAt(1, margins.left - 1, "-");
    for (;;) {
      const Key key = p_.keyboard.poll();
      if (key.is(key::kEnter)) return margins.left;
      if (key.is(key::kLeft)) {
        if (margins.left > 1) --margins.left;
        break;
      }
      if (key.is(key::kRight)) {
        if (margins.left < margins.right - Margins::kClosest) ++margins.left;
        break;
      }
      showMarginColumn(margins.left);
    }
  }
}

int WriterProgram::chooseRightMargin(Margins margins) {
  for (;;) {
    p_.screen.writeAt(1, margins.right - 1, std::string{'-', kLeftPointer});
    if (margins.right < Margins::kRightmost) p_.screen.writeAt(1, margins.right + 1, "-");
    for (;;) {
      const Key key = p_.keyboard.poll();
      if (key.is(key::kEnter)) return margins.right;
      if (key.is(key::kLeft)) {
        if (margins.right > margins.left + Margins::kClosest) --margins.right;
        break;
      }
      if (key.is(key::kRight)) {
        if (margins.right < Margins::kRightmost) ++margins.right;
        break;
      }
      showMarginColumn(margins.right);
    }
  }
}

void WriterProgram::showMarginColumn(int column) {
  p_.screen.setColours(colour::kBlack, palette_.yellow);
  p_.screen.writeAt(HelpRows::kLowerRow, kStatusColumn, "C " + screenNumber(column));
  brightWhiteOnBlack();
}

}  // namespace quil
