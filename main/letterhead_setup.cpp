#include "main/letterhead_setup.h"

#include "common/line_entry.h"
#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

// The key as typed; a cursor or function key has no character to keep.
std::string dotMatrixAnswer(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(12, 23, "Are you using a dot matrix printer?");
  const Key key = c.keyboard().waitKey();
  return key.isCharacter() ? dotMatrixLine(key.character()) : std::string();
}

std::string enteredAt(MainContext& c, int row, const char* prompt) {
  c.screen().locate(row, 20);
  return plainEntry(c.platform, prompt);
}

void enterAddressLines(MainContext& c, Letterhead& l) {
  c.screen().clear();
  l.companyName = enteredAt(c, 12, "Enter your Company Name:");
  l.streetAddress = enteredAt(c, 14, "Enter Street Address:");
  l.cityStateZip = enteredAt(c, 16, "Enter City, State, Zip Code:");
  l.telephone = enteredAt(c, 18, "Enter Telephone Number:");
}

}  // namespace

Next LetterheadSetup::show(MainContext& c) const {
  Screen& s = c.screen();
  Letterhead entered;
  entered.dotMatrixKey = dotMatrixAnswer(c);
  for (;;) {
    enterAddressLines(c, entered);
    s.writeAt(22, 25, kEscapeToMainMenu);
    s.writeAt(20, 25, "Is the above correct?");
    const Key key = c.keyboard().waitKey();
    if (key.isLetter('N')) continue;
    if (key.is(key::kEsc)) return MainMenu{MainMenu::Draw::Full};
    // A failed write goes to the error box and leaves QUIL6 and the
    // letterhead in use as they were.
    c.letterhead.replace(c.files(), entered);
    return MainMenu{MainMenu::Draw::Full};
  }
}

}  // namespace quil
