// The Print menu, drawn over the main menu's panel.

#include "main/print_menu.h"

#include "main/main_menu.h"
#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

// Leaves bright white on black set, the colours in which show() then draws the items.
void drawTitle(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kBlack, c.palette.brown);
  s.writeAt(8, 25, "           Print Menu              ");
  s.setColours(colour::kBrightWhite, colour::kBlack);
}

void drawFirstItems(Screen& s) {
  s.writeAt(11, 30, "1  Print Form Letters");
  s.writeAt(12, 30, "2  Print Envelopes");
  s.writeAt(13, 30, "3  Print Repeating Stickers");
  s.writeAt(14, 30, "4  Print Telephone Directory");
}

// Written again after a refused key, the first four staying as they are.
void drawLastItems(Screen& s) {
  s.writeAt(15, 30, "5  Print Labels");
  s.writeAt(16, 30, "6  Set-up Letterhead");
  s.writeAt(17, 30, "7  Print Rolodex Cards");
  s.writeAt(21, 32, kEscapeToMainMenu);
}

}  // namespace

// clearMenuPanel comes first, since it blanks the item rows and sets its own colours.
Next PrintMenu::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  drawTitle(c);
  drawFirstItems(s);
  drawLastItems(s);
  for (;;) {
    const Key key = c.keyboard().waitKey();
    switch (key.character()) {
      case '1':
        // With no single record given, this is the run over the selected records, introduction and
        // subset notice included.
        return FormLetters{};
      case '2':
        return RecordSourceMenu{AddressItem::Envelope};
      case '3':
        return StickerEntry{};
      case '4':
        // The chain does not come back, so control never falls into the label case below.
        c.platform.chain("QUIL15");
      case '5':
        return RecordSourceMenu{AddressItem::Label};
      case '6':
        return LetterheadSetup{};
      case '7':
        return RolodexCards{};
      case key::kEsc:
        // The logo was left standing, so the panel alone is drawn again.
        return MainMenu{MainMenu::Draw::Panel};
      default:
        c.beep();
        break;
    }
    // Only a refused key gets here; each other case leaves the menu.
    s.setColours(colour::kBrightWhite, colour::kBlack);
    drawLastItems(s);
  }
}

}  // namespace quil
