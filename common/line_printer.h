#pragma once
// Printing line by line: a line ends with carriage return and line feed, a
// line feed inside the text goes out alone, and the print column counts
// every character sent on the line except control characters.

#include <string>
#include <string_view>

#include "common/devices.h"

namespace quil {

// The print columns a text takes: every character but control characters.
int printColumns(std::string_view text);

class LinePrinter {
 public:
  explicit LinePrinter(PrinterDevice& device) : device_(device) {}

  void print(std::string_view text);
  void printLine(std::string_view text = {});
  // Blanks up to a print column; below 1 means 1; past it, a new line first.
  void tab(int column);
  // The column the next character lands in, from 1.
  int column() const { return column_; }
  // Ends the print job.
  void close();

 private:
  PrinterDevice& device_;
  int column_ = 1;
};

// One print job: what is printed while it lives reaches the printer as one
// job, ended by finish() or, when a failure unwinds the run, by the
// destructor, so that a piped printer command gets a whole run at once.
class PrintJob {
 public:
  explicit PrintJob(LinePrinter& printer) : printer_(printer) {}
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Ends the job; a printer that refuses the end of the job fails here.
  void finish();

 private:
  LinePrinter& printer_;
  bool finished_ = false;
};

}  // namespace quil
