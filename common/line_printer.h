#pragma once
// Printing line by line: a line ends with carriage return and line feed, a
// line feed inside the text goes out alone, and the print column counts
// every character sent on the line except control characters.

#include <string>
#include <string_view>

#include "common/devices.h"

namespace quil {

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

}  // namespace quil
