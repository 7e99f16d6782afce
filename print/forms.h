#pragma once
// The paper a printer stream is rendered for. A form's pitch is the number
// of printed lines between two perforations of the continuous stock the
// layouts were made for; the page is the sheet, envelope, label or card.

#include <optional>
#include <span>
#include <string_view>

namespace quil::print {

// Every position is in points (1/72 inch), the unit of the PDF page.
struct Form {
  std::string_view name;
  double pageWidth = 0;
  double pageHeight = 0;
  int linesPerPage = 0;
  // Where print column 1 of the first line lands on the page: the place the
  // paper was loaded to before the run started.
  double leftMargin = 0;
  double topMargin = 0;
};

// Every form, the default first.
std::span<const Form> allForms();
const Form& defaultForm();
std::optional<Form> findForm(std::string_view name);

}  // namespace quil::print
