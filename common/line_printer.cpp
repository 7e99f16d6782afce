#include "common/line_printer.h"

#include <utility>

#include "common/failure.h"

namespace quil {

int printColumns(std::string_view text) {
  int columns = 0;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 32) ++columns;
  return columns;
}

void LinePrinter::print(std::string_view text) {
  sent_ = true;
  device_.send(text);
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code == '\r')
      column_ = 1;
    else if (code >= 32)
      ++column_;
  }
}

void LinePrinter::printLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  print(line);
  column_ = 1;
}

void LinePrinter::tab(int column) {
  if (column < 1) column = 1;
  if (column < column_) printLine();
  if (column > column_) print(std::string(static_cast<std::size_t>(column - column_), ' '));
}

void LinePrinter::close() {
  column_ = 1;
  if (!std::exchange(sent_, false)) return;
  device_.close();
}

void LinePrinter::endRun() {
  --runs_;
  const bool printed = sent_;
  const auto tell = [&] {
    if (printed && afterRun_) afterRun_();
  };
  try {
    close();
  } catch (...) {
    tell();
    throw;
  }
  tell();
}

PrintJob::~PrintJob() {
  if (finished_) return;
  try {
    printer_.endRun();
  } catch (const Failure&) {
    // The run is failing already; that failure is the one reported.
  }
}

void PrintJob::finish() {
  finished_ = true;
  printer_.endRun();
}

void PrintJob::printAlone(LinePrinter& printer, const std::function<void(LinePrinter&)>& piece) {
  PrintJob alone(printer);
  piece(printer);
  alone.finish();
}

}  // namespace quil
