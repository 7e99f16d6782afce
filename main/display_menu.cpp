// The Display menu and the list of the records of the latest selection.

#include "main/display_menu.h"

#include "common/address_file.h"
#include "main/main_menu.h"
#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

constexpr int kSelectionFile = 1;
constexpr int kRecordsPerPage = 20;

}  // namespace

Next DisplayMenu::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.locate(8, 25);
  s.setColours(colour::kBlack, colour::kBrightWhite);
  s.write("          Display Menu             ");
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.writeAt(13, 28, "  1  Display ALL Addresses");
  s.writeAt(14, 28, "  2  Display SELECTED Addresses");
  s.writeAt(21, 32, kEscapeToMainMenu);
  for (;;) {
    const Key key = c.keyboard().waitKey();
    switch (key.character()) {
      case '1':
        return RecordList{RecordList::Page::First};
      case '2':
        c.files().open(kSelectionFile, "QUIL7", FileSystem::Mode::Input);
        return SelectedRecords{};
      case key::kEsc:
        return MainMenu{MainMenu::Draw::Panel};
      default:
        c.beep();
        break;
    }
  }
}

// Records as they stand in QUIL7, numbers included; no test for live ones.
Next SelectedRecords::show(MainContext& c) const {
  Screen& s = c.screen();
  for (;;) {
    s.clear();
    bool atEnd = false;
    for (int line = 0; line < kRecordsPerPage && !atEnd; ++line) {
      const Record record = readRecord(c.files(), kSelectionFile);
      // One row a record: twenty long ones running on would scroll the
      // first off the screen before they were seen.
      s.writeClipped(record.number, 4);
      s.tab(5);
      s.writeClipped(record.firstName + " " + record.lastName + " " + record.company + " " +
                     record.cityState);
      s.writeLine();
      atEnd = c.files().atEnd(kSelectionFile);
    }
    s.setColours(colour::kBlack, colour::kWhite);
    s.write(std::string(kPressAnyKey) + kEscapeToMainMenu);
    s.setColours(colour::kWhite, colour::kBlack);
    const Key key = c.keyboard().waitKey();
    if (atEnd || key.is(key::kEsc)) {
      c.files().closeAll();
      return MainMenu{MainMenu::Draw::Full};
    }
  }
}

}  // namespace quil
