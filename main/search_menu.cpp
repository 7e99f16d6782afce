// The Search menu and the searches by number, name and company. Searches
// read the record table only.

#include "main/search_menu.h"

#include <algorithm>
#include <optional>

#include "common/numbers.h"
#include "main/main_menu.h"
#include "main/next_screen.h"

namespace quil {
namespace {

using namespace standard_text;

// A field contains a text when the field is not empty and the text is empty
// or occurs in it, case and bytes exactly.
bool contains(const std::string& field, const std::string& text) {
  return !field.empty() && (text.empty() || field.find(text) != std::string::npos);
}

// The record view at a found position: back to the record list from it
// when the list started the search, to the main menu when the user did.
Next showFound(MainContext& c, int position, const std::optional<RecordListPlace>& list) {
  c.screen().clear();
  return RecordView{position, list};
}

// A number of the prompt or of the record list: the first position with that
// number opens in the record view; otherwise a message on row 11, and
// nothing, for the prompt to ask again.
std::optional<Next> evaluateNumber(MainContext& c, double number,
                                   const std::optional<RecordListPlace>& list) {
  Screen& s = c.screen();
  if (number <= 0) {
    c.beep();
    s.writeAt(11, 30, "ENTER NUMBERS ONLY, PLEASE");
    return std::nullopt;
  }
  for (int position = 1; position <= c.block.recordsInUse(); ++position)
    if (static_cast<float>(textToNumber(c.block.recordTable[position].number)) == static_cast<float>(number))
      return showFound(c, position, list);
  s.writeAt(11, 29, " Number " + screenNumber(number) + " Not Found!      ");
  return std::nullopt;
}

enum class EntryEnd { Escape, Enter, Redraw };

// Typing at the number prompt's entry, echoed at the cursor, until Esc,
// Enter, or a Backspace after which the entry line is drawn again.
EntryEnd typeNumber(MainContext& c, std::string& entry) {
  Screen& s = c.screen();
  for (;;) {
    const Key key = c.keyboard().waitKey();
    if (key.is(key::kEsc)) return EntryEnd::Escape;
    if (key.is(key::kEnter)) return EntryEnd::Enter;
    if (key.is(key::kBackspace)) {
      if (entry.empty()) continue;
      entry.pop_back();
      // The redraw blanks five cells only; the character taken back goes too.
      s.writeAt(12, 45 + static_cast<int>(entry.size()), " ");
      return EntryEnd::Redraw;
    }
    if (!key.isPrintable()) continue;
    // The entry ends at the screen's last column.
    if (s.wrapPending()) {
      c.beep();
      continue;
    }
    entry += key.character();
    s.write(key.text());
  }
}

}  // namespace

Next SearchMenu::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.locate(8, 25);
  s.setColours(colour::kBlack, colour::kWhite);
  s.write("           Search Menu             ");
  for (;;) {
    s.setColours(colour::kBrightWhite, colour::kBlack);
    s.writeAt(13, 30, "1  Search by Number");
    s.writeAt(14, 30, "2  Search by Name");
    s.writeAt(15, 30, "3  Search by Company Name");
    s.writeAt(21, 32, kEscapeToMainMenu);
    const Key key = c.keyboard().waitKey();
    switch (key.character()) {
      case '1':
        return NumberPrompt{};
      case '2':
        return NameSearch{};
      case '3':
        return CompanySearch{};
      case '4':
        return MainMenu{MainMenu::Draw::Full};
      case key::kEsc:
        return MainMenu{MainMenu::Draw::Panel};
      default:
        c.beep();
        break;
    }
  }
}

Next NumberPrompt::show(MainContext& c) const {
  Screen& s = c.screen();
  if (draw == Draw::Panel) clearMenuPanel(c);
  bool withEscapeLine = draw != Draw::EntryOnly;
  std::string entry;
  for (;;) {
    if (withEscapeLine) s.writeAt(21, 32, kEscapeToMainMenu);
    s.writeAt(12, 45, "     ");
    s.writeAt(12, 30, "Enter  Number: " + entry);
    s.showCursor(true);
    withEscapeLine = false;  // after Backspace the entry line alone is drawn again
    switch (typeNumber(c, entry)) {
      case EntryEnd::Escape:
        return MainMenu{MainMenu::Draw::Panel};
      case EntryEnd::Enter:
        if (std::optional<Next> found = evaluateNumber(c, textToNumber(entry), std::nullopt))
          return std::move(*found);
        // A message stands on row 11: the prompt again beneath it, empty.
        entry.clear();
        withEscapeLine = true;
        break;
      case EntryEnd::Redraw:
        break;
    }
  }
}

Next NumberEvaluation::show(MainContext& c) const {
  if (std::optional<Next> found = evaluateNumber(c, number, list)) return std::move(*found);
  return NumberPrompt{NumberPrompt::Draw::EscapeAndEntry};
}

Next NameSearch::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  for (;;) {
    s.writeAt(21, 32, kEscapeToMainMenu);
    s.writeAt(12, 29, "Enter FIRST Name");
    std::optional<std::string> first = c.typeLineAt(12, 46);
    if (!first) return MainMenu{MainMenu::Draw::Full};
    s.writeAt(13, 29, "Enter LAST Name:");
    const std::optional<std::string> last = c.typeLineAt(13, 45);
    if (!last) return MainMenu{MainMenu::Draw::Full};
    for (int position = 1; position <= c.block.recordsInUse(); ++position) {
      const Record& record = c.block.recordTable[position];
      if (contains(record.lastName, *last) &&
          (contains(record.firstName, *first) || contains(record.salutation, *first)))
        return showFound(c, position, std::nullopt);
    }
    s.writeAt(11, 30, first->append(" ").append(*last).append(" NOT FOUND!"));
  }
}

Next CompanySearch::show(MainContext& c) const {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.locate(8, 25);
  s.setColours(colour::kBlack, c.palette.brown);
  s.write("            SEARCH/COMPANY         ");
  s.setColours(colour::kWhite, colour::kBlack);
  for (;;) {
    s.writeAt(21, 32, kEscapeToMainMenu);
    s.writeAt(12, 30, "ENTER COMPANY NAME :");
    const std::optional<std::string> company = c.typeLineAt(13, 30);
    if (!company) return MainMenu{MainMenu::Draw::Full};
    for (int position = 1; position <= c.block.recordsInUse(); ++position)
      if (contains(c.block.recordTable[position].company, *company))
        return showFound(c, position, std::nullopt);
    s.writeAt(11, 30, *company + " not found!");
  }
}

}  // namespace quil
