// The record form and its field editor.

#include "main/record_form.h"

#include <array>

#include "common/numbers.h"
#include "main/next_screen.h"

namespace quil {
namespace {

struct FormItem {
  int row;
  int labelColumn;
  const char* label;
  int fieldColumn;
  int fieldWidth;  // 0: the label alone
  Field field;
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
constexpr std::array<Field, 14> kEditingOrder = {
    field::kFirstName, field::kLastName, field::kSalutation,     field::kTitle,   field::kTelephone,
    field::kCompany,   field::kStreet,   field::kCityState,      field::kZipCode, field::kRecordType,
    field::kSubType,   field::kVariable, field::kExpirationDate, field::kNotes,
};

const FormItem& itemOf(Field field) {
  for (const FormItem& item : kFormItems)
    if (item.field == field) return item;
  return kFormItems[0];
}

// One field at its row and first column: what is typed replaces the stored
// value at Enter; false when the user left with Esc.
bool editField(MainContext& c, int row, int firstColumn, Field fieldNumber) {
  Screen& s = c.screen();
  std::string& stored = c.currentRecord()[fieldNumber];
  std::string typed;
  int column = firstColumn;
  const auto typeCharacter = [&](char character) {
    s.writeAt(row, column, std::string(1, character));
    typed += character;
    if (column < Screen::kColumns) ++column;
  };
  for (;;) {
    s.locate(row, column);
    s.showCursor(true);
    const Key key = c.keyboard().waitKey();
    if (key.is(key::kEsc)) return false;
    if (key.is(key::kEnter)) break;
    if (key.is(key::kRight)) {
      const std::size_t at = static_cast<std::size_t>(column - firstColumn);
      if (at < stored.size())
        typeCharacter(stored[at]);
      else
        c.beep();
    } else if (key.is(key::kLeft)) {
      if (column > firstColumn) {
        // Back one column, showing what is stored there again, and the typed
        // text one shorter, so that the two stay in step.
        --column;
        const std::size_t at = static_cast<std::size_t>(column - firstColumn);
        s.writeAt(row, column, std::string(1, at < stored.size() ? stored[at] : ' '));
        if (!typed.empty()) typed.pop_back();
      } else {
        c.beep();
      }
    } else if (key.is(key::kBackspace)) {
      if (column > firstColumn) {
        --column;
        s.writeAt(row, column, " ");
        if (!typed.empty()) typed.pop_back();
      } else {
        c.beep();
      }
    } else if (key.isPrintable()) {
      typeCharacter(key.character());
    } else {
      c.beep();
    }
  }
  // Enter on an empty expiration date offers today's date as MM-DD-YY.
  if (fieldNumber == field::kExpirationDate && stored.empty() && typed.empty()) {
    const std::string& date = c.block.date;
    typed = date.substr(0, 6) + date.substr(date.size() >= 2 ? date.size() - 2 : 0);
    s.writeAt(row, column, typed);
  }
  // Nothing typed, or a lone blank, keeps the value; "*" erases it.
  if (!typed.empty() && typed != " ") stored = typed == "*" ? std::string() : typed;
  return true;
}

}  // namespace

void drawRecordForm(MainContext& c, bool withTitle) {
  Screen& s = c.screen();
  if (withTitle) {
    s.clear();
    s.locate(1, 20);
    s.setColours(colour::kBlack, c.palette.red);
    s.write("     MAILING LIST ADDITIONS     ");
    s.setColours(colour::kWhite, colour::kBlack);
  }
  s.setColours(c.palette.brown, colour::kBlack);
  for (const FormItem& item : kFormItems) {
    s.locate(item.row, item.labelColumn);
    const std::string mask = std::string(item.label) +
                             (item.fieldWidth > 0 ? "\\" + std::string(item.fieldWidth - 2, ' ') + "\\" : "");
    s.writeLine(fixedField(mask, c.block.fieldBackground));
  }
  s.setColours(colour::kWhite, colour::kBlack);
}

void drawRecordValues(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kBrightWhite, colour::kBlack);
  const Record& record = c.currentRecord();
  for (const FormItem& item : kFormItems) s.writeAt(item.row, item.fieldColumn, record[item.field]);
}

bool editAllFields(MainContext& c) {
  c.keyboard().discardTypeAhead();
  c.keyboard().setCapsLock(false);
  c.screen().setColours(colour::kBrightWhite, colour::kBlack);
  for (const Field f : kEditingOrder) {
    const FormItem& item = itemOf(f);
    if (!editField(c, item.row, item.fieldColumn, f)) return false;
  }
  c.screen().setColours(colour::kWhite, colour::kBlack);
  return true;
}

bool editNotes(MainContext& c) {
  const FormItem& notes = itemOf(field::kNotes);
  return editField(c, notes.row, notes.fieldColumn, field::kNotes);
}

Next leaveEditor(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kWhite, colour::kBlack);
  s.locate(1, 1);
  s.showCursor(false);
  if (c.returnToList) return RecordList{RecordList::Page::Same};
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
