#pragma once
// Text that does not fit on the paper: a line too long for a label, a line
// below a card's lower edge. It is drawn all the same (the PDF keeps it
// past the page's edge), but the user hears of it.

#include <string>
#include <vector>

#include "print/forms.h"
#include "print/pdf_document.h"
#include "print/printer_stream.h"

namespace quil::print {

// A run of 300 stickers on the wrong form should not bury the terminal.
inline constexpr std::size_t kMostEdgeReports = 20;

// One message a line and edge: 'page 1, line 1: "ITH CARE" runs past the
// right edge of the paper', pages and lines counted from 1; past
// kMostEdgeReports, one line that counts the rest.
std::vector<std::string> textOffThePaper(const std::vector<PrintedPage>& pages, const Form& form,
                                         Nudge nudge);

}  // namespace quil::print
