// The record form and its field editor.

#include "main/record_form.h"

#include <algorithm>
#include <array>

#include "common/clock_text.h"
#include "common/numbers.h"
#include "main/next_screen.h"

namespace quil {
namespace {

struct FormItem {
  int row;
  int labelColumn;
  const char* label;
  int fieldColumn;
  Field field;
};

// In drawing order: "Record Type:" covers the last cell of the zip field.
constexpr std::array<FormItem, 15> kFormItems = {{
    {1, 55, "NUMBER:      ", 63, field::kNumber},
    {3, 5, "First Name and Initial:", 28, field::kFirstName},
    {5, 5, "Last Name:", 15, field::kLastName},
    {5, 45, "Salutation:", 56, field::kSalutation},
    {7, 5, "Title:", 11, field::kTitle},
    {7, 46, "Telephone:", 56, field::kTelephone},
    {9, 5, "Company:", 13, field::kCompany},
    {11, 5, "Street Address:", 20, field::kStreet},
    {13, 5, "City, State:", 17, field::kCityState},
    {15, 5, "Zip Code:", 14, field::kZipCode},
    {15, 25, "Record Type:", 37, field::kRecordType},
    {15, 45, "Sub-Record Type:", 61, field::kSubType},
    {17, 5, "Variable:", 14, field::kVariable},
    {17, 45, "Expiration Date:", 61, field::kExpirationDate},
    {19, 5, "Notes:", 11, field::kNotes},
}};

// The order the field editor walks through the form.
constexpr std::array<Field, 14> kEditingOrder = {
    field::kFirstName, field::kLastName, field::kSalutation,     field::kTitle,   field::kTelephone,
    field::kCompany,   field::kStreet,   field::kCityState,      field::kZipCode, field::kRecordType,
    field::kSubType,   field::kVariable, field::kExpirationDate, field::kNotes,
};

// A value longer than its shading runs on past it up to the next label of
// its row, or to column 80; it never covers the label or wraps onto the rows
// below, which a value from a file may be long enough to do (hundreds of
// characters in an imported note).
int lastValueColumn(const FormItem& field) {
  int next = Screen::kColumns + 1;
  for (const FormItem& item : kFormItems)
    if (item.row == field.row && item.labelColumn > field.fieldColumn)
      next = std::min(next, item.labelColumn);
  return next - 1;
}

const FormItem& itemOf(Field field) {
  for (const FormItem& item : kFormItems)
    if (item.field == field) return item;
  return kFormItems[0];
}

// One field being edited at its row and first column: the stored value,
// the text typed for it, and the cursor column.
class FieldEditing {
 public:
  FieldEditing(MainContext& c, int row, int firstColumn, Record& record, Field field)
      : c_(c), row_(row), firstColumn_(firstColumn), field_(field), stored_(record[field]) {}

  // False when the user left with Esc.
  bool run() {
    for (;;) {
      Screen& s = c_.screen();
      s.locate(row_, column_);
      s.showCursor(true);
      const Key key = c_.keyboard().waitKey();
      if (key.is(key::kEsc)) return false;
      if (key.is(key::kEnter)) break;
      act(key);
    }
    finish();
    return true;
  }

 private:
  void act(const Key& key) {
    if (key.is(key::kRight))
      copyStoredCharacter();
    else if (key.is(key::kLeft))
      stepBack(true);
    else if (key.is(key::kBackspace))
      stepBack(false);
    else if (key.isPrintable())
      type(key.character());
    else
      c_.beep();
  }

  void type(char character) {
    c_.screen().writeAt(row_, column_, std::string(1, character));
    typed_ += character;
    if (column_ < Screen::kColumns) ++column_;
  }

  // The stored value's character under the cursor, as if typed.
  void copyStoredCharacter() {
    const std::size_t at = static_cast<std::size_t>(column_ - firstColumn_);
    if (at < stored_.size())
      type(stored_[at]);
    else
      c_.beep();
  }

  // Back one column, with the typed text one shorter so that the two stay in
  // step. Backspace blanks the cell; Left shows what is stored there again.
  void stepBack(bool showStored) {
    if (column_ <= firstColumn_) {
      c_.beep();
      return;
    }
    --column_;
    const std::size_t at = static_cast<std::size_t>(column_ - firstColumn_);
    const char shown = showStored && at < stored_.size() ? stored_[at] : ' ';
    c_.screen().writeAt(row_, column_, std::string(1, shown));
    if (!typed_.empty()) typed_.pop_back();
  }

  void finish() {
    // Enter on an empty expiration date offers today's date as MM-DD-YY.
    if (field_ == field::kExpirationDate && stored_.empty() && typed_.empty()) {
      if (const auto date = parseDateText(c_.block.date)) typed_ = shortDateText(*date);
      c_.screen().writeAt(row_, column_, typed_);
    }
    // Nothing typed, or a lone blank, keeps the value; "*" erases it.
    if (!typed_.empty() && typed_ != " ") stored_ = typed_ == "*" ? std::string() : typed_;
  }

  MainContext& c_;
  const int row_;
  const int firstColumn_;
  const Field field_;
  std::string& stored_;
  std::string typed_;
  int column_ = firstColumn_;
};

bool editField(MainContext& c, Record& record, Field field) {
  const FormItem& item = itemOf(field);
  return FieldEditing(c, item.row, item.fieldColumn, record, field).run();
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
    // The number is drawn as its label alone; the program fills it in.
    const int width = item.field == field::kNumber ? 0 : formWidth(item.field);
    const std::string mask =
        std::string(item.label) + (width > 0 ? "\\" + std::string(width - 2, ' ') + "\\" : "");
    s.writeLine(fixedField(mask, c.block.fieldBackground));
  }
  s.setColours(colour::kWhite, colour::kBlack);
}

void drawRecordValues(MainContext& c, const Record& record) {
  Screen& s = c.screen();
  s.setColours(colour::kBrightWhite, colour::kBlack);
  for (const FormItem& item : kFormItems) {
    s.locate(item.row, item.fieldColumn);
    s.writeClipped(record[item.field], lastValueColumn(item));
  }
}

bool editAllFields(MainContext& c, Record& record) {
  c.keyboard().discardTypeAhead();
  c.keyboard().setCapsLock(false);
  c.screen().setColours(colour::kBrightWhite, colour::kBlack);
  for (const Field f : kEditingOrder)
    if (!editField(c, record, f)) return false;
  c.screen().setColours(colour::kWhite, colour::kBlack);
  return true;
}

bool editNotes(MainContext& c, Record& record) { return editField(c, record, field::kNotes); }

Next leaveEditor(MainContext& c, const std::optional<RecordListPlace>& list) {
  Screen& s = c.screen();
  s.setColours(colour::kWhite, colour::kBlack);
  s.locate(1, 1);
  s.showCursor(false);
  if (list) return RecordList{*list};
  return MainMenu{MainMenu::Draw::Full};
}

}  // namespace quil
