// The Sort/Select menu and the hand-off to the sort program.

#include "main/sort_select_menu.h"

#include "common/numbers.h"
#include "main/main_menu.h"
#include "main/next_screen.h"

namespace quil {
namespace {

// The records travel in the shared block; the menu choice names the order.
[[noreturn]] void sortHandOff(MainContext& c) {
  Screen& s = c.screen();
  c.files().closeAll();
  s.clear();
  const float count = c.block.recordCount;
  s.writeAt(12, 29, "OK--Sorting " + screenNumber(count) + " Records");
  s.writeAt(13, 24,
            "This should take about " + screenNumber(roundToWhole(count * 2.0523f / 180.0f)) + " minutes.");
  c.platform.chain("QUIL5");
}

}  // namespace

Next SortSelectMenu::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.locate(8, 25);
  s.setColours(colour::kBlack, c.palette.brown);
  s.write("            Sort/Select            ");
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.writeAt(12, 30, "1  Select Addresses");
  s.writeAt(13, 30, "2  Sort on Zip Code");
  s.writeAt(14, 30, "3  Sort on Number");
  s.writeAt(15, 30, "4  Alphabetize  by Last Name");
  for (;;) {
    s.writeAt(16, 30, "5  Alphabetize  by Company");
    s.writeAt(21, 32, standard_text::kEscapeToMainMenu);
    const Key key = c.keyboard().waitKey();
    // Stored whatever the key: the sort program reads its order from it.
    c.block.menuChoice = key.text();
    switch (key.character()) {
      case '1':
        s.clear();
        c.platform.chain("QUIL4");
      case '2':
      case '3':
        clearMenuPanel(c);
        sortHandOff(c);
      case '4':
      case '5':
        sortHandOff(c);
      case key::kEsc:
        return MainMenu{MainMenu::Draw::Panel};
      default:
        c.beep();
        break;
    }
  }
}

}  // namespace quil
