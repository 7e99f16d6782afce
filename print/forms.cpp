#include "print/forms.h"

#include <array>
#include <cctype>

namespace quil::print {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;
// The carriage prints 80 columns at 10 an inch; on a wider sheet the tractor
// holds the 8-inch print line in the middle of the paper, so a letterhead
// centred on column 40 is centred on the sheet.
constexpr double kPrintLineWidth = 8 * kPointsPerInch;

constexpr std::array kForms = {
    Form{"letter", 8.5 * kPointsPerInch, 11 * kPointsPerInch, 66,
         (8.5 * kPointsPerInch - kPrintLineWidth) / 2, 0},
    Form{"a4", 210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre, 70,
         (210 * kPointsPerMillimetre - kPrintLineWidth) / 2, 0},
    // A No. 10 envelope is 4 1/8 inches high; the 21 lines of one envelope
    // (3 1/2 inches) sit in its middle, with a quarter inch at the left for
    // the return address.
    Form{"envelope", 9.5 * kPointsPerInch, 4.125 * kPointsPerInch, 21, 0.25 * kPointsPerInch,
         (4.125 - 3.5) / 2 * kPointsPerInch},
    // 15/16-inch labels on a 1-inch pitch: the sixth line falls in the gap,
    // and an address block never prints there.
    Form{"label", 3.5 * kPointsPerInch, 15.0 / 16 * kPointsPerInch, 6, 0, 0},
    // The cards are loaded one line below the top perforation.
    Form{"rolodex", 4 * kPointsPerInch, 13.0 / 6 * kPointsPerInch, 13, 0, kPointsPerInch / 6},
};

bool sameName(std::string_view typed, std::string_view name) {
  if (typed.size() != name.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(typed[i])) != name[i]) return false;
  return true;
}

}  // namespace

std::span<const Form> allForms() { return kForms; }

const Form& defaultForm() { return kForms.front(); }

std::optional<Form> findForm(std::string_view name) {
  for (const Form& form : kForms)
    if (sameName(name, form.name)) return form;
  return std::nullopt;
}

}  // namespace quil::print
