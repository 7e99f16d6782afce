// The Sort/Select menu, which hands the records to the selection and sort
// programs, and the record list, which pages through the record table.

#include "common/address_file.h"
#include "common/numbers.h"
#include "main/main_program.h"

namespace quil {
namespace {

constexpr int kPageSize = 20;
constexpr int kLastCursorRow = 23;

}  // namespace

Destination MainProgram::sortSelectMenu() {
  Screen& s = p_.screen;
  clearMenuPanel();
  s.locate(8, 25);
  s.setColours(colour::kBlack, palette_.brown);
  s.write("            Sort/Select            ");
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.writeAt(12, 30, "1  Select Addresses");
  s.writeAt(13, 30, "2  Sort on Zip Code");
  s.writeAt(14, 30, "3  Sort on Number");
  s.writeAt(15, 30, "4  Alphabetize  by Last Name");
  for (;;) {
    s.writeAt(16, 30, "5  Alphabetize  by Company");
    s.writeAt(21, 32, kEscapeToMainMenu);
    const Key key = p_.keyboard.waitKey();
    p_.block.menuChoice = key.text();
    switch (key.character()) {
      case '1':
        s.clear();
        p_.chain("QUIL4");
      case '2':
      case '3':
        clearMenuPanel();
        return sortHandOff();
      case '4':
      case '5':
        return sortHandOff();
      case key::kEsc:
        return Destination::MainMenuPanel;
      default:
        p_.speaker.shortBeep();
        break;
    }
  }
}

Destination MainProgram::sortHandOff() {
  Screen& s = p_.screen;
  p_.files.closeAll();
  s.clear();
  const float count = p_.block.recordCount;
  s.writeAt(12, 29, "OK--Sorting " + screenNumber(count) + " Records");
  s.writeAt(13, 24,
            "This should take about " + screenNumber(roundToWhole(count * 2.0523f / 180.0f)) + " minutes.");
  p_.chain("QUIL5");
}

Destination MainProgram::recordList(bool firstPage) {
  Screen& s = p_.screen;
  if (firstPage) {
    listBase_ = 0;
    listCursor_ = 1;
  }
  for (;;) {
    s.clear();
    for (int i = 1; i <= kPageSize; ++i) {
      const int position = listBase_ + i;
      if (position > SharedBlock::kRecordCapacity || !p_.block.recordTable[position].isLive()) continue;
      const Record& record = p_.block.recordTable[position];
      s.setColours(palette_.yellow, colour::kBlack);
      s.write(record.number);
      s.tab(5);
      s.write(record.firstName + " " + record.lastName + " ");
      s.setColours(palette_.brown, colour::kBlack);
      s.writeLine(record.company + " " + record.cityState);
    }
    s.locate(25, 1);
    s.setColours(colour::kBlack, palette_.red);
    s.write(std::string("<+>Forward  <->Back ") + kEscapeToMainMenu +
            "  <ENTER> to retrieve Record at Cursor");
    s.setColours(colour::kWhite, colour::kBlack);

    bool redraw = false;
    while (!redraw) {
      s.locate(listCursor_, 1);
      s.showCursor(true);
      const Key key = p_.keyboard.waitKey();
      if (key.is(key::kEsc)) return Destination::MainMenuFull;
      if (key.is(key::kEnter)) {
        // The number is read back from the screen, so the record retrieved
        // is the one whose line is under the cursor.
        listNumber_ = textToNumber(s.text(listCursor_, 1, 3));
        returnToList_ = true;
        s.showCursor(false);
        return Destination::NumberEvaluation;
      }
      if (key.is('+')) {
        // The last page is the one that holds position 300.
        if (listBase_ + kPageSize >= SharedBlock::kRecordCapacity) {
          p_.speaker.shortBeep();
          continue;
        }
        listBase_ += kPageSize;
        listCursor_ = 1;
        redraw = true;
      } else if (key.is('-')) {
        if (listBase_ < kPageSize) {
          p_.speaker.shortBeep();
          continue;
        }
        listBase_ -= kPageSize;
        listCursor_ = 1;
        redraw = true;
      } else if (key.is(key::kDown)) {
        if (listCursor_ == kLastCursorRow)
          p_.speaker.shortBeep();
        else
          ++listCursor_;
      } else if (key.is(key::kUp)) {
        if (listCursor_ == 1)
          p_.speaker.shortBeep();
        else
          --listCursor_;
      } else {
        p_.speaker.shortBeep();
      }
    }
  }
}

}  // namespace quil
