/*
 * Keeps the two rows under the text current by marking them spoilt when something overwrites them
 * and letting follow() redraw them only then, so repeated calls cost no drawing.
 */
#include "writer/help_rows.h"

namespace quil {

void HelpRows::askForAlt() {
  altAsked_ = true;
  show(alt_);
  screen_.setColours(colour::kBrightWhite, colour::kBlack);
  spoilt_ = true;
}

void HelpRows::note(std::string text) {
  text.resize(kNoteLength, ' ');
  note_ = std::move(text);
  spoilt_ = true;
}

void HelpRows::keyRead() {
  altAsked_ = false;
  if (note_.empty()) return;
  note_.clear();
  spoilt_ = true;
}

bool HelpRows::follow(bool altHeld, bool insertMode) {
  altSeen_ = altHeld;
  if (altHeld || altAsked_) {
    show(alt_);
    screen_.setColours(colour::kBrightWhite, colour::kBlack);
    spoilt_ = true;
    return false;
  }
  // In insert mode the mark stays set, so the normal help comes back on the first call made with
  // insert mode off and Alt up.
  if (!spoilt_ || insertMode) return false;
  spoilt_ = false;
  show(normal_);
  if (!note_.empty()) {
    screen_.setColours(palette_.lightCyan, colour::kBlack);
    screen_.writeAt(kLowerRow, 1, note_);
  }
  return true;
}

void HelpRows::show(const HelpPage& page) {
  screen_.setColours(colour::kBlack, palette_.yellow);
  screen_.showCursor(false);
  screen_.writeAt(kUpperRow, 1, page.upper);
  screen_.writeAt(kLowerRow, 1, page.lower);
}

}  // namespace quil
