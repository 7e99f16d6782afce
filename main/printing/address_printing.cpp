/*
 * Prints addresses line by line, placing them by counted empty lines. Envelopes and labels share
 * one address block of constant height, and the envelope adds a lead-in above and padding below.
 * AddressRun picks the layout for each item and keeps one print job open from construction until
 * finish() or destruction.
 */
#include "main/printing/address_printing.h"

#include <string>
#include <string_view>

namespace quil {
namespace {

constexpr int kAddressBlockLines = 6;
constexpr int kEnvelopeLines = 21;
constexpr int kReturnAddressGap = 8;

// Empty values and a single blank are left out; so is anything that
// compares below a blank byte by byte, as the address lines always were.
bool sortsAfterBlank(std::string_view text) { return text.compare(" ") > 0; }

void printAt(LinePrinter& printer, int column, std::string_view text) {
  printer.tab(column);
  printer.printLine(text);
}

void printEmptyLines(LinePrinter& printer, int count) {
  for (int i = 0; i < count; ++i) printer.printLine();
}

}  // namespace

// The name and city lines always print, the other three only when filled, so 2 to 5 lines are used
// and 4 to 1 empty ones follow. A new line here must keep the total within kAddressBlockLines.
void printAddressBlock(LinePrinter& printer, const PrintedAddress& address, int column) {
  int lines = 0;
  const auto line = [&](std::string_view text) {
    printAt(printer, column, text);
    ++lines;
  };
  line(address.firstName + " " + address.lastName);
  for (const std::string* optional : {&address.title, &address.company, &address.street})
    if (sortsAfterBlank(*optional)) line(*optional);
  line(address.cityState + "  " + address.zipCode);
  printEmptyLines(printer, kAddressBlockLines - lines);
}

void printEnvelope(LinePrinter& printer, const PrintedAddress& address,
                   const std::optional<Letterhead>& returnAddress, bool trailingLines) {
  // Counts the lines above the address block: 1 without a return address, 3 + 8 = 11 with one.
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
  // Pads to 21 lines: 21 - 11 - 6 = 4 with a return address, 21 - 1 - 6 = 14 without.
  if (trailingLines) printEmptyLines(printer, kEnvelopeLines - leadIn - kAddressBlockLines);
}

void printLabel(LinePrinter& printer, const PrintedAddress& address) {
  printAddressBlock(printer, address, kLabelColumn);
}

// Six lines in all, the height of one label, so a sample moves label forms on by exactly one.
void printAlignmentSample(LinePrinter& printer) {
  for (int i = 0; i < 5; ++i) printer.printLine(std::string(30, 'X'));
  printer.printLine();
}

AddressRun::AddressRun(LinePrinter& printer, Item item, std::optional<Letterhead> returnAddress)
    : printer_(printer),
      item_(item),
      returnAddress_(item == Item::Envelope ? std::move(returnAddress) : std::nullopt),
      job_(printer) {}

void AddressRun::print(const PrintedAddress& address, bool last) {
  if (item_ == Item::Label)
    printLabel(printer_, address);
  else
    printEnvelope(printer_, address, returnAddress_, !last);
}

}  // namespace quil
