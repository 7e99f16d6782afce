/*
 * Sends text to the printer device while counting the print column, and groups what is sent into
 * jobs. The device is told the paper just before the first text of a job, and closing reaches it
 * only when something was sent. A PrintJob sets the paper and counts itself as a run; its end
 * restores the earlier paper, closes the job and tells the listener if it printed.
 */
#include "common/line_printer.h"

#include <utility>

#include "common/failure.h"

namespace quil {

std::string_view printFormName(PrintForm form) {
  switch (form) {
    case PrintForm::Envelope:
      return "envelope";
    case PrintForm::EnvelopePlain:
      return "envelope-plain";
    case PrintForm::Label:
      return "label";
    case PrintForm::Sticker:
      return "sticker";
    case PrintForm::Rolodex:
      return "rolodex";
    case PrintForm::Page:
      break;
  }
  return "page";
}

int printColumns(std::string_view text) {
  int columns = 0;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 32) ++columns;
  return columns;
}

void LinePrinter::print(std::string_view text) {
  if (!sent_) device_.setForm(form_);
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
  // From column 12, tab(10) starts a new line and sends 9 blanks.
  if (column < column_) printLine();
  if (column > column_) print(std::string(static_cast<std::size_t>(column - column_), ' '));
}

void LinePrinter::close() {
  column_ = 1;
  // The mark is cleared before the device closes, so a close that throws is not tried again by a
  // later call.
  if (!std::exchange(sent_, false)) return;
  device_.close();
}

void LinePrinter::endRun() {
  --runs_;
  // Read before close(), which clears it.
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

PrintJob::PrintJob(LinePrinter& printer, PrintForm form) : printer_(printer), formBefore_(printer.form_) {
  printer_.form_ = form;
  printer_.beginRun();
}

PrintJob::~PrintJob() {
  if (finished_) return;
  try {
    end();
  } catch (const Failure&) {
    // The run is failing already; that failure is the one reported.
  }
}

void PrintJob::finish() {
  // Set first: if end() throws, the destructor must not end the run again and count runs_ down
  // twice.
  finished_ = true;
  end();
}

// The paper of a run this one was printed inside of holds again after it.
void PrintJob::end() {
  printer_.form_ = formBefore_;
  printer_.endRun();
}

void PrintJob::printAlone(LinePrinter& printer, PrintForm form,
                          const std::function<void(LinePrinter&)>& piece) {
  PrintJob alone(printer, form);
  piece(printer);
  alone.finish();
}

}  // namespace quil
