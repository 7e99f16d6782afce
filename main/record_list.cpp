// The record list, which pages through the record table twenty positions
// at a time and retrieves the record under the cursor.

#include "main/record_list.h"

#include "common/numbers.h"
#include "main/next_screen.h"

namespace quil {
namespace {

constexpr int kPageSize = 20;
constexpr int kLastCursorRow = 23;

// Live positions only, so the lines close up over deleted records.
void drawPage(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  for (int i = 1; i <= kPageSize; ++i) {
    const int position = c.listPlace.base + i;
    if (position > RecordTable::kCapacity) continue;
    const Record& record = c.block.recordTable[position];
    if (!record.isLive()) continue;
    s.setColours(c.palette.yellow, colour::kBlack);
    s.write(record.number);
    s.tab(5);
    s.write(record.firstName + " " + record.lastName + " ");
    s.setColours(c.palette.brown, colour::kBlack);
    s.writeLine(record.company + " " + record.cityState);
  }
  s.locate(25, 1);
  s.setColours(colour::kBlack, c.palette.red);
  s.write(std::string("<+>Forward  <->Back ") + standard_text::kEscapeToMainMenu +
          "  <ENTER> to retrieve Record at Cursor");
  s.setColours(colour::kWhite, colour::kBlack);
}

}  // namespace

Next RecordList::show(MainContext& c) const {
  Screen& s = c.screen();
  RecordListPlace& place = c.listPlace;
  if (page == Page::First) place = RecordListPlace{};
  for (;;) {
    drawPage(c);
    bool redraw = false;
    while (!redraw) {
      s.locate(place.cursorRow, 1);
      s.showCursor(true);
      const Key key = c.keyboard().waitKey();
      if (key.is(key::kEsc)) return MainMenu{MainMenu::Draw::Full};
      if (key.is(key::kEnter)) {
        // The number is read back from the screen, so the record retrieved
        // is the one whose line is under the cursor.
        const double number = textToNumber(s.text(place.cursorRow, 1, 3));
        c.returnToList = true;
        s.showCursor(false);
        return NumberEvaluation{number};
      }
      if (key.is('+')) {
        // The last page is the one that holds position 300.
        if (place.base + kPageSize >= RecordTable::kCapacity) {
          c.beep();
          continue;
        }
        place.base += kPageSize;
        place.cursorRow = 1;
        redraw = true;
      } else if (key.is('-')) {
        if (place.base < kPageSize) {
          c.beep();
          continue;
        }
        place.base -= kPageSize;
        place.cursorRow = 1;
        redraw = true;
      } else if (key.is(key::kDown)) {
        if (place.cursorRow == kLastCursorRow)
          c.beep();
        else
          ++place.cursorRow;
      } else if (key.is(key::kUp)) {
        if (place.cursorRow == 1)
          c.beep();
        else
          --place.cursorRow;
      } else {
        c.beep();
      }
    }
  }
}

}  // namespace quil
