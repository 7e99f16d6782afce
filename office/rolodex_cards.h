#pragma once
// Rolodex cards, 13 lines each (2 1/6 inches at six lines per inch), by
// name or by company, and the sample card that shows where each value goes.

#include <vector>

#include "common/line_printer.h"
#include "office/printed_address.h"

namespace quil {

enum class CardKind { Name, Company };

void printSampleCard(LinePrinter& printer);
void printNameCard(LinePrinter& printer, const PrintedAddress& address);
void printCompanyCard(LinePrinter& printer, const PrintedAddress& address);

// One card per record in the order given; name cards leave out records
// without a last name, company cards records without a company.
void printCards(LinePrinter& printer, const std::vector<PrintedAddress>& records, CardKind kind);

// A card run as one print job; each sample card at the prompt is a job of
// its own, sent at once.
class CardRun {
 public:
  explicit CardRun(LinePrinter& printer) : printer_(printer), job_(printer, PrintForm::Rolodex) {}

  void printSample() { PrintJob::printAlone(printer_, PrintForm::Rolodex, printSampleCard); }
  void printAll(const std::vector<PrintedAddress>& records, CardKind kind) {
    printCards(printer_, records, kind);
  }
  void finish() { job_.finish(); }

 private:
  LinePrinter& printer_;
  PrintJob job_;
};

}  // namespace quil
