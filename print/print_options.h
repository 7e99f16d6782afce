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
  Form form = defaultForm();
  Nudge nudge;
  bool help = false;
};

// A command line that cannot be followed; the message is one line.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

PrintOptions parsePrintOptions(const std::vector<std::string>& arguments);

std::string usageText();

}  // namespace quil::print
