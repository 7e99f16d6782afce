// The record form, its field editor and the entry of new records.

#include <array>

#include "common/address_file.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/main_program.h"

namespace quil {
namespace {

struct FormItem {
  int row;
  int labelColumn;
  const char* label;
  int fieldColumn;
  int fieldWidth;  // 0: the label alone
  int field;
};

// In drawing order: "Record Type:" covers the last cell of the zip field.
constexpr std::array<FormItem, 15> kFormItems = {{
    {1, 55, "NUMBER:      ", 63, 0, field::kNumber},
    {3, 5, "First Name and Initial:", 28, 25, field::kFirstName},
    {5, 5, "Last Name:", 15, 29, field::kLastName},
    {5, 45, "Salutation:", 56, 17, field::kSalutation},
    {7, 5, "Title:", 11, 33, field::kTitle},
    {7, 46, "Telephone:", 56, 17, field::kTelephone},
    {9, 5, "Company:", 13, 45, field::kCompany},
    {11, 5, "Street Address:", 20, 38, field::kStreet},
    {13, 5, "City, State:", 17, 41, field::kCityState},
    {15, 5, "Zip Code:", 14, 12, field::kZipCode},
    {15, 25, "Record Type:", 37, 3, field::kRecordType},
    {15, 45, "Sub-Record Type:", 61, 4, field::kSubType},
    {17, 5, "Variable:", 14, 30, field::kVariable},
    {17, 45, "Expiration Date:", 61, 12, field::kExpirationDate},
    {19, 5, "Notes:", 11, 62, field::kNotes},
}};

// The order the field editor walks through the form.
constexpr std::array<int, 14> kEditingOrder = {
    field::kFirstName, field::kLastName, field::kSalutation,     field::kTitle,   field::kTelephone,
    field::kCompany,   field::kStreet,   field::kCityState,      field::kZipCode, field::kRecordType,
    field::kSubType,   field::kVariable, field::kExpirationDate, field::kNotes,
};

const FormItem& itemOf(int field) {
  for (const FormItem& item : kFormItems)
    if (item.field == field) return item;
  return kFormItems[0];
}

}  // namespace

void MainProgram::drawRecordForm(bool withTitle) {
  Screen& s = p_.screen;
  if (withTitle) {
    s.clear();
    s.locate(1, 20);
    s.setColours(colour::kBlack, palette_.red);
    s.write("     MAILING LIST ADDITIONS     ");
    s.setColours(colour::kWhite, colour::kBlack);
  }
  s.setColours(palette_.brown, colour::kBlack);
  for (const FormItem& item : kFormItems) {
    s.locate(item.row, item.labelColumn);
    const std::string mask = std::string(item.label) +
                             (item.fieldWidth > 0 ? "\\" + std::string(item.fieldWidth - 2, ' ') + "\\" : "");
    s.writeLine(fixedField(mask, p_.block.fieldBackground));
  }
  s.setColours(colour::kWhite, colour::kBlack);
}

void MainProgram::drawRecordValues() {
  Screen& s = p_.screen;
  s.setColours(colour::kBrightWhite, colour::kBlack);
  for (const FormItem& item : kFormItems) {
    s.writeAt(item.row, item.fieldColumn, p_.block.field(currentPosition_, item.field));
  }
}

bool MainProgram::editAllFields() {
  p_.keyboard.discardTypeAhead();
  p_.keyboard.setCapsLock(false);
  p_.screen.setColours(colour::kBrightWhite, colour::kBlack);
  for (const int field : kEditingOrder) {
    const FormItem& item = itemOf(field);
    if (!editField(item.row, item.fieldColumn, field)) return false;
  }
  p_.screen.setColours(colour::kWhite, colour::kBlack);
  return true;
}

bool MainProgram::editField(int row, int firstColumn, int fieldNumber) {
  Screen& s = p_.screen;
  std::string& stored = p_.block.field(currentPosition_, fieldNumber);
  std::string typed;
  int column = firstColumn;
  const auto typeCharacter = [&](char c) {
    s.writeAt(row, column, std::string(1, c));
    typed += c;
    if (column < Screen::kColumns) ++column;
  };
  for (;;) {
    s.locate(row, column);
    s.showCursor(true);
    const Key key = p_.keyboard.waitKey();
    if (key.is(key::kEsc)) return false;
    if (key.is(key::kEnter)) break;
    if (key.is(key::kRight)) {
      const std::size_t at = static_cast<std::size_t>(column - firstColumn);
      if (at < stored.size())
        typeCharacter(stored[at]);
      else
        p_.speaker.shortBeep();
    } else if (key.is(key::kLeft)) {
      if (column > firstColumn) {
        // Back one column, showing what is stored there again, and the typed
        // text one shorter, so that the two stay in step.
        --column;
        const std::size_t at = static_cast<std::size_t>(column - firstColumn);
        s.writeAt(row, column, std::string(1, at < stored.size() ? stored[at] : ' '));
        if (!typed.empty()) typed.pop_back();
      } else {
        p_.speaker.shortBeep();
      }
    } else if (key.is(key::kBackspace)) {
      if (column > firstColumn) {
        --column;
        s.writeAt(row, column, " ");
        if (!typed.empty()) typed.pop_back();
      } else {
        p_.speaker.shortBeep();
      }
    } else if (key.isPrintable()) {
      typeCharacter(key.character());
    } else {
      p_.speaker.shortBeep();
    }
  }
  // Enter on an empty expiration date offers today's date as MM-DD-YY.
  if (fieldNumber == field::kExpirationDate && stored.empty() && typed.empty()) {
    const std::string& date = p_.block.date;
    typed = date.substr(0, 6) + date.substr(date.size() >= 2 ? date.size() - 2 : 0);
    s.writeAt(row, column, typed);
  }
  // Nothing typed, or a lone blank, keeps the value; "*" erases it.
  if (!typed.empty() && typed != " ") stored = typed == "*" ? std::string() : typed;
  return true;
}

Destination MainProgram::leaveEditor() {
  Screen& s = p_.screen;
  s.setColours(colour::kWhite, colour::kBlack);
  s.locate(1, 1);
  s.showCursor(false);
  return returnToList_ ? Destination::RecordListSamePage : Destination::MainMenuFull;
}

Destination MainProgram::enterRecords() {
  Screen& s = p_.screen;
  for (;;) {
    if (p_.block.recordCount >= SharedBlock::kRecordCapacity) return refuseFullTable();
    const std::string number = nextRecordNumber(p_.block.recordTable, static_cast<int>(p_.block.recordCount));
    drawRecordForm(true);
    p_.block.recordCount += 1;
    currentPosition_ = p_.block.recordsInUse();
    p_.block.field(currentPosition_, field::kNumber) = number;
    s.locate(1, 63);
    s.setColours(colour::kWhite, colour::kBlack);
    s.write(number);
    if (!editAllFields()) return leaveEditor();

    s.setColours(colour::kWhite, colour::kBlack);
    s.writeAt(21, 2, "Is the above correct?");
    if (isKey(p_.keyboard.wait(), 'N')) {
      s.writeAt(25, 25, "Enter <*> to erase a field");
      if (!editAllFields()) return leaveEditor();
      return Destination::RecordView;
    }
    s.writeAt(23, 2, "(A)nother or (C)lose:");
    if (!isKey(p_.keyboard.wait(), 'A')) return Destination::MainMenuFull;
  }
}

// Every one of the 300 places of the record table is taken (deleted records
// keep theirs until the next filing): nothing more can be entered.
Destination MainProgram::refuseFullTable() {
  Screen& s = p_.screen;
  clearMenuPanel();
  p_.speaker.shortBeep();
  s.writeAt(12, 26, "ALL 300 RECORD PLACES ARE IN USE");
  s.writeAt(14, 26, "File them with <N>ew File first.");
  s.writeAt(21, 30, kPressAnyKey);
  p_.keyboard.wait();
  return Destination::MainMenuPanel;
}

}  // namespace quil
