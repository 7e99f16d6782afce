// Rolodex cards: the notice over the Print menu, the card prompt with its
// sample, and one card per record of the table in table order, so that
// sorted records give sorted cards.

#include "main/rolodex_screen.h"

#include <vector>

#include "main/next_screen.h"
#include "office/rolodex_cards.h"

namespace quil {
namespace {

using namespace standard_text;

// Each text covers the Print menu item beneath it, so nothing is cleared.
void drawNotice(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kBlack, c.palette.brown);
  s.writeAt(8, 25, "         Rolodex Cards             ");
  s.setColours(c.palette.yellow, colour::kBlack);
  s.writeAt(11, 30, "Rolodex card printing assumes");
  s.writeAt(12, 30, "you have already sorted");
  s.writeAt(13, 30, "your records by Name or by  ");
  s.writeAt(14, 30, "Company. If not enter <S>ort.");
  s.writeAt(15, 30, std::string(17, ' '));
  s.writeAt(16, 30, "Print cards by:     ");
  s.writeAt(17, 30, " <C>ompany    <N>ame  ");
  s.writeAt(21, 32, kEscapeToMainMenu);
}

// Deleted records still have their names and get cards; transferred ones
// are empty and do not.
std::vector<PrintedAddress> recordsInMemory(const MainContext& c) {
  std::vector<PrintedAddress> records;
  for (int position = 1; position <= c.block.recordsInUse(); ++position)
    records.emplace_back(c.block.recordTable[position]);
  return records;
}

// False when the user leaves with Esc instead of printing.
bool promptWithSamples(MainContext& c, CardRun& run) {
  Screen& s = c.screen();
  s.setColours(colour::kWhite, colour::kBlack);
  s.clear();
  s.writeAt(12, 25, "Insert continuous 4in. X 2-1/6in.  Rolodex Cards");
  for (;;) {
    s.writeAt(13, 25, "Positioned with left margin at column Zero,");
    s.writeAt(14, 25, "one line from top perforation.");
    s.writeAt(15, 30, kEscapeToMainMenu);
    s.writeAt(16, 30, kPressAnyKey);
    s.writeAt(17, 30, "Press <Ctl><NumLock> to Pause");
    s.writeAt(18, 30, "<S> to print Sample Card");
    const Key key = c.keyboard().waitKey();
    if (key.is(key::kEsc)) return false;
    if (!key.isLetter('S')) return true;
    run.printSample();
  }
}

// Printer failures go on to the error box; the cards are not resumed.
Next printCards(MainContext& c, CardKind kind) {
  CardRun run(c.platform.printer);
  if (promptWithSamples(c, run)) run.printAll(recordsInMemory(c), kind);
  run.finish();
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace

Next RolodexCards::show(MainContext& c) const {
  drawNotice(c);
  const Key key = c.keyboard().waitKey();
  if (key.is(key::kEsc)) return MainMenu{MainMenu::Draw::Full};
  if (key.isLetter('S')) return SortSelectMenu{};
  return printCards(c, key.isLetter('C') ? CardKind::Company : CardKind::Name);
}

}  // namespace quil
