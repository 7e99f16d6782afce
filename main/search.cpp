// The Search menu and the searches by number, name and company. Searches
// read the record table only.

#include <algorithm>

#include "common/address_file.h"
#include "common/numbers.h"
#include "main/main_program.h"

namespace quil {
namespace {

// A field contains a text when the field is not empty and the text is empty
// or occurs in it, case and bytes exactly.
bool contains(const std::string& field, const std::string& text) {
  return !field.empty() && (text.empty() || field.find(text) != std::string::npos);
}

}  // namespace

Destination MainProgram::searchMenu() {
  Screen& s = p_.screen;
  clearMenuPanel();
  s.locate(8, 25);
  s.setColours(colour::kBlack, colour::kWhite);
  s.write("           Search Menu             ");
  for (;;) {
    s.setColours(colour::kBrightWhite, colour::kBlack);
    s.writeAt(13, 30, "1  Search by Number");
    s.writeAt(14, 30, "2  Search by Name");
    s.writeAt(15, 30, "3  Search by Company Name");
    s.writeAt(21, 32, kEscapeToMainMenu);
    switch (p_.keyboard.wait()) {
      case '1':
        return Destination::NumberPrompt;
      case '2':
        return Destination::NameSearch;
      case '3':
        return Destination::CompanySearch;
      case '4':
        return Destination::MainMenuFull;
      case key::kEsc:
        return Destination::MainMenuPanel;
      default:
        p_.speaker.shortBeep();
        break;
    }
  }
}

Destination MainProgram::numberPrompt(int fromStep) {
  Screen& s = p_.screen;
  if (fromStep <= 1) clearMenuPanel();
  for (;;) {
    if (fromStep <= 2) {
      s.writeAt(21, 32, kEscapeToMainMenu);
    }
    s.writeAt(12, 45, "     ");
    s.writeAt(12, 30, "Enter  Number: " + numberEntry_);
    s.showCursor(true);
    fromStep = 3;  // after Backspace the entry line alone is drawn again
    for (;;) {
      const Key key = p_.keyboard.waitKey();
      if (key.is(key::kEsc)) {
        numberEntry_.clear();
        return Destination::MainMenuPanel;
      }
      if (key.is(key::kEnter)) {
        const Destination next = evaluateNumber(textToNumber(numberEntry_), false);
        if (next != Destination::NumberPromptAgain) return next;
        fromStep = 2;
        break;
      }
      if (key.is(key::kBackspace)) {
        if (numberEntry_.empty()) continue;
        numberEntry_.pop_back();
        // The redraw blanks five cells only; the character taken back goes too.
        s.writeAt(12, 45 + static_cast<int>(numberEntry_.size()), " ");
        break;
      }
      if (!key.isPrintable()) continue;
      // The entry ends at the screen's last column.
      if (s.wrapPending()) {
        p_.speaker.shortBeep();
        continue;
      }
      numberEntry_ += key.character();
      s.write(key.text());
    }
  }
}

// A number of the prompt or of the record list: the first position with that
// number opens in the record view; otherwise a message, and the prompt again.
Destination MainProgram::evaluateNumber(double number, bool fromList) {
  Screen& s = p_.screen;
  numberEntry_.clear();
  if (number <= 0) {
    p_.speaker.shortBeep();
    s.writeAt(11, 30, "ENTER NUMBERS ONLY, PLEASE");
    return Destination::NumberPromptAgain;
  }
  for (int position = 1; position <= p_.block.recordsInUse(); ++position)
    if (static_cast<float>(textToNumber(p_.block.field(position, field::kNumber))) ==
        static_cast<float>(number))
      return showFound(position, fromList);
  s.writeAt(11, 29, " Number " + screenNumber(number) + " Not Found!      ");
  return Destination::NumberPromptAgain;
}

Destination MainProgram::showFound(int position, bool fromList) {
  p_.screen.clear();
  if (!fromList) returnToList_ = false;
  currentPosition_ = position;
  return Destination::RecordView;
}

bool MainProgram::editSearchLine(int row, int startColumn, std::string& entry) {
  Screen& s = p_.screen;
  int column = startColumn;
  for (;;) {
    s.locate(row, std::min(column, Screen::kColumns));
    s.showCursor(true);
    const Key key = p_.keyboard.waitKey();
    if (key.is(key::kEnter)) return true;
    if (key.is(key::kEsc)) return false;
    if (key.is(key::kBackspace)) {
      if (column > startColumn) {
        entry.pop_back();
        --column;
        s.writeAt(row, column, " ");
      }
      continue;
    }
    if (!key.isPrintable()) continue;
    // The entry ends at the screen's last column.
    if (column > Screen::kColumns) {
      p_.speaker.shortBeep();
      continue;
    }
    entry += key.character();
    s.write(key.text());
    ++column;
  }
}

Destination MainProgram::nameSearch() {
  Screen& s = p_.screen;
  clearMenuPanel();
  for (;;) {
    std::string first, last;
    s.writeAt(21, 32, kEscapeToMainMenu);
    s.writeAt(12, 29, "Enter FIRST Name");
    if (!editSearchLine(12, 46, first)) return Destination::MainMenuFull;
    s.writeAt(13, 29, "Enter LAST Name:");
    if (!editSearchLine(13, 45, last)) return Destination::MainMenuFull;
    const SharedBlock& b = p_.block;
    for (int position = 1; position <= b.recordsInUse(); ++position) {
      if (contains(b.field(position, field::kLastName), last) &&
          (contains(b.field(position, field::kFirstName), first) ||
           contains(b.field(position, field::kSalutation), first)))
        return showFound(position, false);
    }
    s.writeAt(11, 30, first + " " + last + " NOT FOUND!");
  }
}

Destination MainProgram::companySearch() {
  Screen& s = p_.screen;
  clearMenuPanel();
  s.locate(8, 25);
  s.setColours(colour::kBlack, palette_.brown);
  s.write("            SEARCH/COMPANY         ");
  s.setColours(colour::kWhite, colour::kBlack);
  for (;;) {
    std::string company;
    s.writeAt(21, 32, kEscapeToMainMenu);
    s.writeAt(12, 30, "ENTER COMPANY NAME :");
    if (!editSearchLine(13, 30, company)) return Destination::MainMenuFull;
    for (int position = 1; position <= p_.block.recordsInUse(); ++position)
      if (contains(p_.block.field(position, field::kCompany), company)) return showFound(position, false);
    s.writeAt(11, 30, company + " not found!");
  }
}

}  // namespace quil
