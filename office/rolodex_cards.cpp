/*
 * Prints rolodex cards that all take the same number of lines, so that each one starts at the top
 * of its own card. The layouts write through a Card, which counts the lines, and they must call
 * end last to fill up the rest. printCards chooses the layout by kind.
 */
#include "office/rolodex_cards.h"

#include <string>
#include <string_view>

namespace quil {
namespace {

constexpr int kCardLines = 13;
constexpr int kTelephoneColumn = 20;
constexpr int kTextColumn = 5;

// A card is written line by line; whatever lines it leaves are empty.
class Card {
 public:
  explicit Card(LinePrinter& printer) : printer_(printer) {}
  // A copy would keep a count of its own while printing on the same printer, and the padding would
  // come out wrong.
  Card(const Card&) = delete;
  Card& operator=(const Card&) = delete;

  void at(int column, std::string_view text) {
    printer_.tab(column);
    printer_.printLine(text);
    ++lines_;
  }
  // Empty when there is nothing to show, not a line of blanks.
  void atUnlessEmpty(int column, std::string_view text) {
    if (text.empty())
      empty();
    else
      at(column, text);
  }
  void empty() {
    printer_.printLine();
    ++lines_;
  }
  // Only adds lines, and is not called on destruction. The name and company layouts write 7 lines
  // each, so 6 empty ones follow.
  void end() {
    while (lines_ < kCardLines) empty();
  }

 private:
  LinePrinter& printer_;
  int lines_ = 0;
};

}  // namespace

void printSampleCard(LinePrinter& printer) {
  Card card(printer);
  card.at(kTelephoneColumn, "Telephone Number");
  card.at(kTextColumn, "Last Name, First Name");
  card.at(kTextColumn, "Company Name");
  card.at(kTextColumn, "Street address");
  card.at(kTextColumn, "City, State, Zip");
  card.end();
}

void printNameCard(LinePrinter& printer, const PrintedAddress& a) {
  Card card(printer);
  // Without a telephone the line is still used up, which keeps the name at the same height on each
  // card.
  card.atUnlessEmpty(kTelephoneColumn, a.telephone());
  card.empty();
  card.at(kTextColumn, a.lastName() + ", " + a.firstName());
  card.empty();
  card.atUnlessEmpty(kTextColumn, a.company());
  card.at(kTextColumn, a.street());
  card.at(kTextColumn, a.cityState() + "  " + a.zipCode());
  card.end();
}

void printCompanyCard(LinePrinter& printer, const PrintedAddress& a) {
  Card card(printer);
  card.atUnlessEmpty(kTelephoneColumn, a.telephone());
  card.empty();
  card.at(kTextColumn, a.company());
  card.at(kTextColumn, a.street());
  card.at(kTextColumn, a.cityState() + "  " + a.zipCode());
  card.empty();
  // The first name alone decides whether there is a contact; without one the line stays empty.
  if (a.firstName().empty())
    card.empty();
  else
    card.at(kTextColumn, "Contact: " + a.firstName() + " " + a.lastName());
  card.end();
}

void printCards(LinePrinter& printer, const std::vector<PrintedAddress>& records, CardKind kind) {
  for (const PrintedAddress& record : records) {
    if (kind == CardKind::Name && !record.lastName().empty()) printNameCard(printer, record);
    if (kind == CardKind::Company && !record.company().empty()) printCompanyCard(printer, record);
  }
}

}  // namespace quil
