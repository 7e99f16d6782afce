/*
 * Runs the print command from arguments to finished PDF. Options are parsed and checked before any
 * input is read; then the stream is laid out, examined, rendered and written, each step working on
 * the result of the one before. Messages go to standard error, which keeps standard output free
 * for the PDF itself.
 */
#include "print/print_command.h"

#include <unistd.h>

#include <array>
#include <cstdio>

#include "print/paper_edges.h"
#include "print/pdf_document.h"
#include "print/print_files.h"
#include "print/print_options.h"
#include "print/printer_stream.h"

namespace quil::print {
namespace {

void complain(const std::string& message) { std::fprintf(stderr, "quil-print: %s\n", message.c_str()); }

// "skipped 3 printer codes it does not carry out: Esc C, Esc l (2 times)";
// empty when there were none.
std::string skippedCommands(const std::array<int, 256>& counts) {
  std::string names;
  int total = 0;
  for (int command = 0; command < 256; ++command) {
    const int count = counts[static_cast<std::size_t>(command)];
    if (count == 0) continue;
    total += count;
    names += names.empty() ? "Esc " : ", Esc ";
    // A blank or an unprintable code is shown as its number, so code 27 reads "Esc 27".
    if (command > ' ' && command < 127)
      names += static_cast<char>(command);
    else
      names += std::to_string(command);
    if (count > 1) names += " (" + std::to_string(count) + " times)";
  }
  if (total == 0) return "";
  return "skipped " + std::to_string(total) + (total == 1 ? " printer code" : " printer codes") +
         " it does not carry out: " + names;
}

}  // namespace

// Returns kExitUsage for bad options or a terminal as output, kExitFailure for an exception during
// the work, and 0 otherwise, also for help and for a stream with nothing to print.
int runPrintCommand(const std::vector<std::string>& arguments) {
  PrintOptions options;
  try {
    options = parsePrintOptions(arguments, printEnvironment());
  } catch (const UsageError& error) {
    complain(error.what());
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(usageText().c_str(), stdout);
    return 0;
  }
  for (const std::string& warning : options.warnings) complain(warning);
  // An empty output name means standard output. Checking here stops the run before it consumes
  // standard input.
  if (options.output.empty() && ::isatty(STDOUT_FILENO)) {
    complain("will not send a PDF to the terminal; name a file with -o or pipe it on");
    return kExitUsage;
  }
  try {
    const std::string stream = readStream(options.input);
    const StreamLayout layout = layOutStream(stream, options.form.linesPerPage);
    if (layout.cutAtMostPages)
      throw FileError("the stream runs past " + std::to_string(kMostPages) + " pages; no PDF written");
    if (const std::string skipped = skippedCommands(layout.skippedCommands); !skipped.empty())
      complain(skipped);
    // Through lp even a blank page is a sheet of paper.
    if (!leavesInk(layout)) {
      complain("nothing to print");
      return 0;
    }
    // Text off the paper is only reported; the document is still rendered.
    for (const std::string& report : textOffThePaper(layout.pages, options.form, options.nudge))
      complain(report);
    const std::string document = renderPdf(layout.pages, options.form, options.nudge);
    // Must follow renderPdf, the last step here that draws with fonts.
    releaseFontCaches();
    writeDocument(options.output, document);
  } catch (const std::exception& error) {
    complain(error.what());
    return kExitFailure;
  }
  return 0;
}

}  // namespace quil::print
