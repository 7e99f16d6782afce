// The record source menu of envelopes and labels, drawn under the Print
// menu's title.

#include "main/record_source_menu.h"

#include "common/system_files.h"
#include "main/main_menu.h"
#include "main/next_screen.h"
#include "main/subset_notice.h"

namespace quil {
namespace {

using namespace standard_text;

// Envelopes ask about the return address first; labels never carry one.
Next printFrom(RecordSource source, AddressItem item) {
  if (item == AddressItem::Envelope) return ReturnAddressQuestion{std::move(source)};
  return AddressPrinterPrompt{item, std::move(source), std::nullopt};
}

}  // namespace

Next RecordSourceMenu::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.writeAt(13, 30, "1  Print ALL Records");
  s.writeAt(14, 30, "2  Print SELECTED Records");
  s.writeAt(21, 34, kEscapeToMainMenu);
  for (;;) {
    const Key key = c.keyboard().waitKey();
    switch (key.character()) {
      case '1':
        // The file as last filed: records entered since are not in it.
        return printFrom(RecordFileReader(c.files(), c.fileInUse()), item);
      case '2':
        if (askAboutSubset(c) == SubsetAnswer::Escape) return MainMenu{MainMenu::Draw::WithoutClear};
        return printFrom(RecordFileReader(c.files(), kSelectionFileName), item);
      case 'X':
        // Not shown: the print record alone, as the record view prints it,
        // and then the view of the current position.
        return printFrom(c.currentView, item);
      case key::kEsc:
        c.files().closeAll();
        return MainMenu{MainMenu::Draw::Panel};
      default:
        c.beep();
        break;
    }
  }
}

}  // namespace quil
