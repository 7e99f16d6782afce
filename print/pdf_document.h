#pragma once
// The laid-out printer pages drawn into a PDF: a fixed-pitch font at 10
// characters an inch and 6 lines an inch, bold for emphasized and
// double-strike, glyphs stretched to two columns for double width.

#include <stdexcept>
#include <string>
#include <vector>

#include "print/forms.h"
#include "print/printer_stream.h"

namespace quil::print {

inline constexpr double kColumnWidth = 72.0 / 10;  // points
inline constexpr double kLineHeight = 72.0 / 6;

// Moves everything on every page, in points, right and down; negative
// values move it left and up, for a printer whose margins sit elsewhere.
struct Nudge {
  double right = 0;
  double down = 0;
};

// A font or PDF surface that cannot be made.
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the glyph for a character sits: its left edge and its baseline.
struct GlyphPlace {
  double x = 0;
  double baseline = 0;
};
GlyphPlace placeOf(const PrintedCharacter& character, const Form& form, Nudge nudge);

// The cell a character takes on the page, in points from its top left.
struct CellBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};
CellBox cellOf(const PrintedCharacter& character, const Form& form, Nudge nudge);

// The whole document, one PDF page per printed page. The pages share one
// resource dictionary and one font subset of each weight, and each page's
// text is one compressed content stream, so that a page costs little more
// than its text.
std::string renderPdf(const std::vector<PrintedPage>& pages, const Form& form, Nudge nudge);

// Gives back the font cache fontconfig keeps for the life of the process, so that the leak checker of the
// sanitizer builds reports only real leaks. Called once at the end, when nothing draws any more.
void releaseFontCaches();

}  // namespace quil::print
