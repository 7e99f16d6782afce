#include "print/forms.h"

#include <paper.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/text.h"

namespace quil::print {
namespace {

constexpr int kLinesPerInch = 6;
// The carriage prints 80 columns at 10 an inch; on a wider sheet the tractor
// holds the 8-inch print line in the middle of the paper, so a letterhead
// centred on column 40 is centred on the sheet.
constexpr double kPrintLineWidth = 8 * kPointsPerInch;

// A sheet holds as many whole lines as its height at six lines an inch:
// 66 on letter, 70 on A4.
constexpr Form sheetForm(std::string_view name, double width, double height) {
  return Form{name,
              width,
              height,
              static_cast<int>(height / kPointsPerInch * kLinesPerInch + 1e-6),
              (width - kPrintLineWidth) / 2,
              0,
              true};
}

constexpr Form kLetter = sheetForm("letter", 8.5 * kPointsPerInch, 11 * kPointsPerInch);

constexpr std::array kForms = {
    kLetter,
    sheetForm("a4", 210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre),
    // A No. 10 envelope is 4 1/8 inches high; the 21 lines of one envelope
    // (3 1/2 inches) sit in its middle, with a quarter inch at the left for
    // the return address.
    Form{"envelope", 9.5 * kPointsPerInch, 4.125 * kPointsPerInch, 21, 0.25 * kPointsPerInch,
         (4.125 - 3.5) / 2 * kPointsPerInch},
    // Without a return address the run prints one empty line and the address
    // block at column 40: loaded so that the block's first line sits 2
    // inches from the top and 4 inches from the left, where a No. 10
    // envelope carries its address. The empty lines that end each envelope
    // fall past its lower edge.
    Form{"envelope-plain", 9.5 * kPointsPerInch, 4.125 * kPointsPerInch, 21,
         4 * kPointsPerInch - 39 * kPointsPerInch / 10, 2 * kPointsPerInch - kPointsPerInch / kLinesPerInch},
    // 15/16-inch labels on a 1-inch pitch: the sixth line falls in the gap,
    // and an address block never prints there.
    Form{"label", 3.5 * kPointsPerInch, 15.0 / 16 * kPointsPerInch, 6, 0, 0},
    // A sticker's first line is double width: 35 characters of it take 7
    // inches, twice a label's width, on the same pitch.
    Form{"sticker", 7 * kPointsPerInch, 15.0 / 16 * kPointsPerInch, 6, 0, 0},
    // The cards are loaded one line below the top perforation.
    Form{"rolodex", 4 * kPointsPerInch, 13.0 / 6 * kPointsPerInch, 13, 0, kPointsPerInch / 6},
};

// libpaper's names are its own ("a4", "letter", "legal", ...); each size
// becomes a sheet under the name of the system's page.
std::optional<Form> paperOfName(const std::string& name) {
  paperinit();
  const paper* known = paperinfo(name.c_str());
  std::optional<Form> form;
  if (known) form = sheetForm(kSystemPageName, paperpswidth(known), paperpsheight(known));
  paperdone();
  return form;
}

}  // namespace

std::span<const Form> namedForms() { return kForms; }

std::vector<std::string_view> formNames() {
  std::vector<std::string_view> names{kSystemPageName};
  for (const Form& form : kForms) names.push_back(form.name);
  return names;
}

std::optional<Form> findForm(std::string_view name) {
  for (const Form& form : kForms)
    if (sameIgnoringCase(name, form.name)) return form;
  return std::nullopt;
}

bool isSystemPageName(std::string_view name) { return sameIgnoringCase(name, kSystemPageName); }

SystemPage systemPage(const std::string& paperName) {
  Form letter = kLetter;
  letter.name = kSystemPageName;
  if (paperName.empty()) return {letter, ""};
  if (const auto form = paperOfName(paperName); form && form->linesPerPage > 0) return {*form, ""};
  return {letter, "the system's paper size '" + paperName + "' is not known; printing on letter"};
}

std::string systemPaperName() {
  paperinit();
  std::unique_ptr<char, decltype(&std::free)> name(systempapername(), &std::free);
  std::string found = name ? name.get() : "";
  paperdone();
  return found;
}

Form fittedToPrintableArea(const Form& form) {
  if (!form.sheet) return form;
  const double pageHeight = form.linesPerPage * kPointsPerInch / kLinesPerInch;
  const double scale = std::min({1.0, (form.pageWidth - 2 * kUnprintableEdge) / kPrintLineWidth,
                                 (form.pageHeight - 2 * kUnprintableEdge) / pageHeight});
  Form fitted = form;
  fitted.scale = scale;
  fitted.leftMargin = (form.pageWidth - kPrintLineWidth * scale) / 2;
  fitted.topMargin = kUnprintableEdge;
  return fitted;
}

}  // namespace quil::print
