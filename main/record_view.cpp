// The record view, the record form filled with one record's values and the
// command lines from which every action on a single record starts, and
// those actions: alter, note, delete and transfer here; dialing and the
// letter to the record through their own screens.

#include "main/record_view.h"

#include "common/address_file.h"
#include "common/failure.h"
#include "common/file_listing_view.h"
#include "common/files.h"
#include "common/line_entry.h"
#include "main/dialing/dialing.h"
#include "main/next_screen.h"
#include "main/record_form.h"

namespace quil {
namespace {

using namespace standard_text;

void drawRecordCommands(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kBlack, c.palette.brown);
  s.showCursor(false);
  s.writeAt(22, 5, "     <C>all     <N>ote    <M>ail a Letter    <P>rint an Envelope    ");
  s.writeAt(23, 5, "     <D>elete   <A>lter   <T>ransfer this Record to another File    ");
  s.writeAt(24, 5, std::string("     ") + kEscapeToMainMenu + "  <+>Forward    <->Backward               ");
  s.setColours(colour::kWhite, colour::kBlack);
}

Next alterRecord(MainContext& c, const RecordView& view) {
  c.screen().writeAt(25, 25, "Enter <*> to erase a field");
  if (!editAllFields(c, c.recordAt(view.position))) return leaveEditor(c, view.list);
  return view.inFull();
}

Next noteRecord(MainContext& c, const RecordView& view) {
  if (!editNotes(c, c.recordAt(view.position))) return leaveEditor(c, view.list);
  return RecordView{view.position, view.list, RecordView::Draw::CommandsOnly};
}

// Only the number goes; the rest stays until the next filing drops it.
Next deleteRecord(MainContext& c, Record& record) {
  Screen& s = c.screen();
  record.number.clear();
  s.clear();
  s.writeAt(12, 38, "DONE!");
  s.writeAt(13, 30, std::string("<A>nother or ") + kEscapeToMainMenu);
  if (c.keyboard().waitKey().isLetter('A')) return NumberPrompt{NumberPrompt::Draw::EntryOnly};
  return MainMenu{MainMenu::Draw::Full};
}

// The name typed, without ".DAT"; nothing when the user left with Esc.
std::optional<std::string> askTransferName(MainContext& c) {
  Screen& s = c.screen();
  for (;;) {
    s.writeAt(12, 25, "Which file do you want to transfer it into?         .DAT");
    s.locate(12, 69);
    std::optional<std::string> name =
        lineEntryOrEscape(c.platform, "", LineEntrySettings{true, false, true, kLastNameColumn});
    // An empty name is no file at all: the opening would fail on it.
    if (!name) return name;
    if (name->empty()) throw Failure(failure::kBadFileName);
    // A plain DOS name only; and not the file in use, which the next filing
    // rewrites from memory and would lose the record from.
    if (isDosBaseName(*name) && !sameFileName(*name + ".DAT", c.fileInUse())) return name;
    c.beep();
  }
}

Next transferRecord(MainContext& c, const RecordView& view) {
  Screen& s = c.screen();
  s.clear();
  s.locate(5, 1);
  const auto names = c.files().list("*.DAT");
  if (!names.empty()) writeDirectoryListing(s, names);
  const std::optional<std::string> name = askTransferName(c);
  if (!name) {
    s.clear();  // the record view draws its form over what is on the screen
    return view.inFull();
  }
  const std::string target = *name + ".DAT";

  // The record is written whole into the other file before it leaves the
  // table: a failure on the way leaves both as they were.
  Record& record = c.recordAt(view.position);
  appendRecord(c.files(), target, record);
  record.clear();
  return RecordList{};
}

}  // namespace

Next RecordView::show(MainContext& c) const {
  c.currentView = inFull();
  Record& shown = c.recordAt(position);
  if (draw == Draw::FormAndValues) {
    drawRecordForm(c, false);
    drawRecordValues(c, shown);
  }
  for (;;) {
    drawRecordCommands(c);
    const Key key = c.keyboard().waitKey();
    switch (key.character()) {
      case 'C':
      case 'c':
        dialTelephone(c.platform, {shown.telephone, shown.firstName, shown.lastName});
        return RecordView{position, list, Draw::CommandsOnly};
      case 'N':
      case 'n':
        return noteRecord(c, *this);
      case 'M':
      case 'm':
        return FormLetters{RecordToPrint{letterPrintRecord(shown), inFull()}};
      case 'D':
      case 'd':
        return deleteRecord(c, shown);
      case 'A':
      case 'a':
        return alterRecord(c, *this);
      case 'T':
      case 't':
        return transferRecord(c, *this);
      case '+':
      case '-': {
        // The table ends at positions 0 and 300; the view goes no further.
        const int next = position + (key.is('+') ? 1 : -1);
        if (next < 0 || next > RecordTable::kCapacity) {
          c.beep();
          break;
        }
        return RecordView{next, list};
      }
      case 'P':
      case 'p':
        // One envelope for the record on show, through the return-address
        // question and the printer prompt, and back to this view.
        c.fillPrintRecord(shown);
        return ReturnAddressQuestion{inFull()};
      case 'E':
      case 'e':
        return NumberPrompt{};
      case 'S':
      case 's':
        return NameSearch{};
      case key::kEsc:
        if (list) return RecordList{*list};
        return MainMenu{MainMenu::Draw::Full};
      default:
        // Any other key.
        c.beep();
        break;
    }
  }
}

}  // namespace quil
