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
    // One row a record, however long its values: a line running on into the
    // next row would put text where Enter reads a record number.
    s.setColours(c.palette.yellow, colour::kBlack);
    s.writeClipped(record.number, 4);
    s.tab(5);
    s.writeClipped(record.firstName + " " + record.lastName + " ");
    s.setColours(c.palette.brown, colour::kBlack);
    s.writeClipped(record.company + " " + record.cityState);
    s.writeLine();
  }
  s.locate(25, 1);
  s.setColours(colour::kBlack, c.palette.red);
  s.write(std::string("<+>Forward  <->Back ") + standard_text::kEscapeToMainMenu +
          "  <ENTER> to retrieve Record at Cursor");
  s.setColours(colour::kWhite, colour::kBlack);
}

// + and -: a page on or back, the cursor at the top; false (and a beep)
// past either end. The last page is the one that holds position 300.
bool turnPage(MainContext& c, int pages) {
  RecordListPlace& place = c.listPlace;
  const int base = place.base + pages * kPageSize;
  if (base < 0 || base >= RecordTable::kCapacity) {
    c.beep();
    return false;
  }
  place.base = base;
  place.cursorRow = 1;
  return true;
}

// The cursor moves alone; nothing is redrawn.
void moveCursor(MainContext& c, int rows) {
  RecordListPlace& place = c.listPlace;
  const int row = place.cursorRow + rows;
  if (row < 1 || row > kLastCursorRow)
    c.beep();
  else
    place.cursorRow = row;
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
      if (key.is('+') || key.is('-'))
        redraw = turnPage(c, key.is('+') ? 1 : -1);
      else if (key.is(key::kDown) || key.is(key::kUp))
        moveCursor(c, key.is(key::kDown) ? 1 : -1);
      else
        c.beep();
    }
  }
}

}  // namespace quil
