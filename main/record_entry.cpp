// Entry of new records.

#include "main/record_entry.h"

#include "common/address_file.h"
#include "main/main_menu.h"
#include "main/next_screen.h"
#include "main/record_form.h"

namespace quil {
namespace {

// Every one of the 300 places of the record table is taken (deleted records
// keep theirs until the next filing): nothing more can be entered.
Next refuseFullTable(MainContext& c) {
  Screen& s = c.screen();
  clearMenuPanel(c);
  c.beep();
  s.writeAt(12, 26, "ALL 300 RECORD PLACES ARE IN USE");
  s.writeAt(14, 26, "File them with <N>ew File first.");
  s.writeAt(21, 30, standard_text::kPressAnyKey);
  c.keyboard().waitKey();
  return MainMenu{MainMenu::Draw::Panel};
}

}  // namespace

Next RecordEntry::show(MainContext& c) const {
  Screen& s = c.screen();
  for (;;) {
    if (c.block.recordCount >= RecordTable::kCapacity) return refuseFullTable(c);
    const std::string number = nextRecordNumber(c.block.recordTable, c.block.recordsInUse());
    drawRecordForm(c, true);
    c.block.recordCount += 1;
    // Entry starts from the main menu, so Esc in it goes back there, even
    // when a record was retrieved from the list earlier.
    const RecordView view{c.block.recordsInUse()};
    c.currentView = view;
    Record& record = c.recordAt(view.position);
    // The position may still hold a deleted record or a file's stray lines;
    // the form shows empty fields, so the record starts empty.
    record.clear();
    record.number = number;
    s.locate(1, 63);
    s.setColours(colour::kWhite, colour::kBlack);
    s.write(number);
    if (!editAllFields(c, record)) return leaveEditor(c, view.list);

    s.setColours(colour::kWhite, colour::kBlack);
    s.writeAt(21, 2, "Is the above correct?");
    if (c.keyboard().waitKey().isLetter('N')) {
      s.writeAt(25, 25, "Enter <*> to erase a field");
      if (!editAllFields(c, record)) return leaveEditor(c, view.list);
      return view;
    }
    s.writeAt(23, 2, "(A)nother or (C)lose:");
    if (!c.keyboard().waitKey().isLetter('A')) return MainMenu{MainMenu::Draw::Full};
  }
}

}  // namespace quil
