#include "writer/help_rows.h"

namespace quil {

void HelpRows::askForAlt() {
  altAsked_ = true;
  show(alt_);
  screen_.setColours(colour::kBrightWhite, colour::kBlack);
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
  if (!spoilt_ || insertMode) return false;
  spoilt_ = false;
  show(normal_);
  return true;
}

void HelpRows::show(const HelpPage& page) {
  screen_.setColours(colour::kBlack, palette_.yellow);
  screen_.showCursor(false);
  screen_.writeAt(kUpperRow, 1, page.upper);
  screen_.writeAt(kLowerRow, 1, page.lower);
}

}  // namespace quil
