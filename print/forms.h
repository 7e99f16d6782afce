#pragma once
// The paper a printer stream is rendered for. A form's pitch is the number
// of printed lines between two perforations of the continuous stock the
// layouts were made for; the page is the sheet, envelope, label or card.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // A sheet goes through a laser or inkjet printer, which cannot print in a
  // strip along each edge; stock for the tractor feed (envelopes, labels,
  // cards) is printed at the dot-matrix geometry.
  bool sheet = false;
  // How much the dot-matrix page is shrunk to fit the printable area: 1 for
  // the exact geometry.
  double scale = 1;
};

// The form that stands for the system's own paper size.
inline constexpr std::string_view kSystemPageName = "page";

// Every form but the system's page, in the order they are listed.
std::span<const Form> namedForms();
// Every form name, the system's page first.
std::vector<std::string_view> formNames();
// One of namedForms(), whatever the case of the name typed.
std::optional<Form> findForm(std::string_view name);
bool isSystemPageName(std::string_view name);

// The sheet of the system's paper size (libpaper's name for it, empty when
// none is set): the known sizes at six lines an inch, letter when none is
// set. A size libpaper does not know is letter too, with a warning.
struct SystemPage {
  Form form;
  std::string warning;
};
SystemPage systemPage(const std::string& paperName);
// libpaper's name for the system's paper: PAPERSIZE, else the file that
// PAPERCONF names or /etc/papersize; empty when none is set.
std::string systemPaperName();

inline constexpr double kPointsPerInch = 72;
inline constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;

// Printers leave about a quarter inch along every edge unprinted.
inline constexpr double kUnprintableEdge = kPointsPerInch / 4;

// A sheet's whole dot-matrix page (80 columns by its lines) shrunk evenly
// into the printable area, its top at the top of that area and the print
// line still centred on the sheet. Other forms are returned as they are.
Form fittedToPrintableArea(const Form& form);

}  // namespace quil::print
