/*
 * Prints envelopes and labels as fixed counts of lines. Both go through printAddressBlock, which
 * fills up whatever the record leaves out; printEnvelope adds the lines before and after it.
 * AddressRun chooses between the two for each address and holds one print job from its
 * construction to finish().
 */
#include "office/address_printing.h"

#include <string>
#include <string_view>
#include <utility>

namespace quil {
namespace {

constexpr int kAddressBlockLines = 6;
constexpr int kEnvelopeLines = 21;
constexpr int kReturnAddressGap = 8;

void printAt(LinePrinter& printer, int column, std::string_view text) {
  printer.tab(column);
  printer.printLine(text);
}

void printEmptyLines(LinePrinter& printer, int count) {
  for (int i = 0; i < count; ++i) printer.printLine();
}

}  // namespace

std::vector<AddressLine> addressBlockLines(const PrintedAddress& address) {
  std::vector<AddressLine> lines{{AddressPart::Name, address.firstName() + " " + address.lastName()}};
  for (const auto& [part, value] :
       {std::pair{AddressPart::Title, &address.title()}, std::pair{AddressPart::Company, &address.company()},
        std::pair{AddressPart::Street, &address.street()}})
    if (sortsAfterBlank(*value)) lines.push_back({part, *value});
  // The name and city lines are added unconditionally, so a block has two to five lines.
  lines.push_back({AddressPart::CityZip, address.cityState() + "  " + address.zipCode()});
  return lines;
}

void printAddressBlock(LinePrinter& printer, const PrintedAddress& address, int column) {
  const std::vector<AddressLine> lines = addressBlockLines(address);
  for (const AddressLine& line : lines) printAt(printer, column, line.text);
  // A full block of five lines gets one empty line, the shortest block of two gets four.
  printEmptyLines(printer, kAddressBlockLines - static_cast<int>(lines.size()));
}

void printEnvelope(LinePrinter& printer, const PrintedAddress& address,
                   const std::optional<Letterhead>& returnAddress, bool trailingLines) {
  // Counts the lines before the address block, so that the filler completes the 21: with a return
  // address 21 - 11 - 6 = 4 empty lines, without one 21 - 1 - 6 = 14.
  int leadIn = 1;
  if (returnAddress) {
    printer.printLine(returnAddress->companyName);
    printer.printLine(returnAddress->streetAddress);
    printer.printLine(returnAddress->cityStateZip);
    printEmptyLines(printer, kReturnAddressGap);
    leadIn = 3 + kReturnAddressGap;
  } else {
    printer.printLine();
  }
  printAddressBlock(printer, address, kEnvelopeColumn);
  if (trailingLines) printEmptyLines(printer, kEnvelopeLines - leadIn - kAddressBlockLines);
}

void printLabel(LinePrinter& printer, const PrintedAddress& address) {
  printAddressBlock(printer, address, kLabelColumn);
}

// Five lines and an empty one take six lines, the height of one label.
void printAlignmentSample(LinePrinter& printer) {
  for (int i = 0; i < 5; ++i) printer.printLine(std::string(30, 'X'));
  printer.printLine();
}

// Members are initialized in the order the class declares them: form_ reads returnAddress_ and
// job_ reads form_, so that order must stay.
AddressRun::AddressRun(LinePrinter& printer, Item item, std::optional<Letterhead> returnAddress)
    : printer_(printer),
      item_(item),
      returnAddress_(item == Item::Envelope ? std::move(returnAddress) : std::nullopt),
      form_(item == Item::Label ? PrintForm::Label
            : returnAddress_    ? PrintForm::Envelope
                                : PrintForm::EnvelopePlain),
      job_(printer, form_) {}

void AddressRun::print(const PrintedAddress& address, bool last) {
  if (item_ == Item::Label)
    printLabel(printer_, address);
  else
    printEnvelope(printer_, address, returnAddress_, !last);
}

}  // namespace quil
