#pragma once
// Envelopes, labels and their alignment sample. Every item is a fixed
// number of lines, so that continuous forms stay aligned: an envelope 21
// lines (with or without return address), a label 6.

#include <optional>
#include <string>
#include <vector>

#include "common/letterhead.h"
#include "common/line_printer.h"
#include "office/printed_address.h"

namespace quil {

constexpr int kEnvelopeColumn = 40;
constexpr int kLabelColumn = 1;
// The columns an address line has before it runs off: from column 40 to the
// edge of an 80-column envelope; a 3.5-inch label at ten columns an inch.
constexpr int kEnvelopeLineWidth = 40;
constexpr int kLabelLineWidth = 35;

// Which value of the record a line of the address block holds.
enum class AddressPart { Name, Title, Company, Street, CityZip };

struct AddressLine {
  AddressPart part;
  std::string text;
};

// The lines an address block prints, before its padding: the name line,
// title, company and street (each only when it sorts after a single blank)
// and the city line.
std::vector<AddressLine> addressBlockLines(const PrintedAddress& address);

// The lines of addressBlockLines from the print column, padded with empty
// lines to 6.
void printAddressBlock(LinePrinter& printer, const PrintedAddress& address, int column);

// An envelope: the return address (letterhead lines 2 to 4) and 8 empty
// lines, or 1 empty line without; the address block from column 40; then
// the empty lines that make 21, unless it is the last of a file run.
void printEnvelope(LinePrinter& printer, const PrintedAddress& address,
                   const std::optional<Letterhead>& returnAddress, bool trailingLines);

void printLabel(LinePrinter& printer, const PrintedAddress& address);

// Five lines of 30 X and an empty line.
void printAlignmentSample(LinePrinter& printer);

// One envelope or label run as one print job, every item of it; each sample
// asked for at the printer prompt is a job before it. The job ends with
// finish(), or when a failure unwinds the run.
class AddressRun {
 public:
  enum class Item { Envelope, Label };

  // Labels never carry a return address, whatever is given.
  AddressRun(LinePrinter& printer, Item item, std::optional<Letterhead> returnAddress = std::nullopt);

  // A job of its own, sent at once, so that the paper is lined up by it.
  void printSample() { PrintJob::printAlone(printer_, form_, printAlignmentSample); }
  // `last`: the source file has no more data; an envelope then ends with its
  // address block. The single envelope of the record view is not last.
  void print(const PrintedAddress& address, bool last);
  void finish() { job_.finish(); }

 private:
  LinePrinter& printer_;
  Item item_;
  std::optional<Letterhead> returnAddress_;
  // Envelopes with a return address take other paper than those without.
  PrintForm form_;
  PrintJob job_;
};

}  // namespace quil
