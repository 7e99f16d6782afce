#pragma once
// The command line of quil-print.

#include <stdexcept>
#include <string>
#include <vector>

#include "print/forms.h"
#include "print/pdf_document.h"

namespace quil::print {

struct PrintOptions {
  std::string input;   // empty: standard input
  std::string output;  // empty: standard output
  // The form chosen, fitted into a sheet's printable area unless exact.
  Form form;
  bool exact = false;
  Nudge nudge;
  bool help = false;
  // What the user should know but that stops nothing, one line each.
  std::vector<std::string> warnings;
};

// What the environment says about the paper: QUIL_PRINT_FORM, which the
// main program sets for each print run, and the system's paper size.
struct PrintEnvironment {
  std::string formVariable;  // empty when unset
  std::string systemPaper;   // libpaper's name, empty when none is set
};
PrintEnvironment printEnvironment();

// A command line that cannot be followed; the message is one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// --form, else QUIL_PRINT_FORM, else the system's page; a variable that
// names no form is the system's page too, with a warning.
PrintOptions parsePrintOptions(const std::vector<std::string>& arguments,
                               const PrintEnvironment& environment = {});

std::string usageText();

}  // namespace quil::print
