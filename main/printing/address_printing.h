#pragma once
// Envelopes, labels and their alignment sample. Every item is a fixed
// number of lines, so that continuous forms stay aligned: an envelope 21
// lines (with or without return address), a label 6.

#include <optional>

#include "common/letterhead.h"
#include "common/line_printer.h"
#include "main/printing/printed_address.h"

namespace quil {

constexpr int kEnvelopeColumn = 40;
constexpr int kLabelColumn = 1;

// The name line, title, company and street (each only when it sorts after
// a single blank) and the city line, from the print column, padded with
// empty lines to 6.
void printAddressBlock(LinePrinter& printer, const PrintedAddress& address, int column);

// An envelope: the return address (letterhead lines 2 to 4) and 8 empty
// lines, or 1 empty line without; the address block from column 40; then
// the empty lines that make 21, unless it is the last of a file run.
void printEnvelope(LinePrinter& printer, const PrintedAddress& address,
                   const std::optional<Letterhead>& returnAddress, bool trailingLines);

void printLabel(LinePrinter& printer, const PrintedAddress& address);

// Five lines of 30 X and an empty line.
void printAlignmentSample(LinePrinter& printer);

// One envelope or label run as one print job: the samples asked for at the
// printer prompt and every item of the run. The job ends with finish(), or
// when a failure unwinds the run.
class AddressRun {
 public:
  enum class Item { Envelope, Label };

  // Labels never carry a return address, whatever is given.
  AddressRun(LinePrinter& printer, Item item, std::optional<Letterhead> returnAddress = std::nullopt);

  void printSample() { printAlignmentSample(printer_); }
  // `last`: the source file has no more data; an envelope then ends with its
  // address block. The single envelope of the record view is not last.
  void print(const PrintedAddress& address, bool last);
  void finish() { job_.finish(); }

 private:
  LinePrinter& printer_;
  Item item_;
  std::optional<Letterhead> returnAddress_;
  PrintJob job_;
};

}  // namespace quil
