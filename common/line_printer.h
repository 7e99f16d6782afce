#pragma once
// Printing line by line: a line ends with carriage return and line feed, a
// line feed inside the text goes out alone, and the print column counts
// every character sent on the line except control characters.

#include <functional>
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
  // Ends the print job; nothing reaches the printer for a job that sent
  // nothing (no printer command is started for it).
  void close();

  // Whether a print run (while a PrintJob lives) has sent bytes in a job not
  // ended yet: a key typed now was typed while it printed.
  bool runPrinting() const { return runs_ > 0 && sent_; }
  // Told when the job of a run that printed ends, also by a failure.
  void afterRun(std::function<void()> action) { afterRun_ = std::move(action); }

 private:
  friend class PrintJob;
  void beginRun() { ++runs_; }
  void endRun();

  PrinterDevice& device_;
  int column_ = 1;
  // The paper of the job under way; what is printed outside a PrintJob (a
  // calculator tape) is on sheets.
  PrintForm form_ = PrintForm::Page;
  int runs_ = 0;
  bool sent_ = false;  // since the job last ended
  std::function<void()> afterRun_;
};

// One print job: what is printed while it lives reaches the printer as one
// job on its paper, ended by finish() or, when a failure unwinds the run, by
// the destructor, so that a piped printer command gets a whole run at once.
class PrintJob {
 public:
  explicit PrintJob(LinePrinter& printer, PrintForm form = PrintForm::Page);
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Ends the job; a printer that refuses the end of the job fails here.
  void finish();

  // A piece printed as a job of its own and sent at once, also in the middle
  // of a run: the alignment sample by which the paper is lined up before the
  // run goes on.
  static void printAlone(LinePrinter& printer, PrintForm form,
                         const std::function<void(LinePrinter&)>& piece);

 private:
  void end();

  LinePrinter& printer_;
  PrintForm formBefore_;
  bool finished_ = false;
};

}  // namespace quil
