#include "print/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdint>
#include <memory>

#include "common/cp437.h"

namespace quil::print {
namespace {

// The print head strikes a character in the upper part of its line; the
// baseline sits where a 9-pin head leaves its descenders room.
constexpr double kBaselineBelowLineTop = 9.5;

struct FaceRelease {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFace = std::unique_ptr<cairo_font_face_t, FaceRelease>;

struct ScaledFontRelease {
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};
using ScaledFont = std::unique_ptr<cairo_scaled_font_t, ScaledFontRelease>;

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

const FcChar8* fontconfigText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// DejaVu Sans Mono has every code page 437 glyph; any other monospace font
// fontconfig knows will do when it is missing, since every glyph is placed
// at its column anyway.
FontFace matchMonospace(bool bold) {
  Pattern wanted(FcPatternCreate());
  if (!wanted) throw RenderError("out of memory for the font pattern");
  FcPatternAddString(wanted.get(), FC_FAMILY, fontconfigText("DejaVu Sans Mono"));
  FcPatternAddString(wanted.get(), FC_FAMILY, fontconfigText("monospace"));
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  if (!found) throw RenderError("no monospace font found (install fonts-dejavu-core)");
  FontFace face(cairo_ft_font_face_create_for_pattern(found.get()));
  if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS)
    throw RenderError("cannot load the monospace font");
  return face;
}

ScaledFont scaledFont(cairo_font_face_t* face, double width, double height) {
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, width, height);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  // Hinted metrics would round a glyph's advance at this size to whole units.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  ScaledFont font(cairo_scaled_font_create(face, &size, &identity, options));
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS)
    throw RenderError("cannot scale the monospace font");
  return font;
}

// One weight of the printer's typeface: the face, its glyph for each code
// page 437 byte, and the size that makes its advance one column.
class Typeface {
 public:
  explicit Typeface(bool bold) : face_(matchMonospace(bold)) {
    const ScaledFont unit = scaledFont(face_.get(), 1, 1);
    for (int code = 32; code < 256; ++code)
      glyphs_[code] = glyphOf(unit.get(), unicodeOf(static_cast<std::uint8_t>(code)));
    const unsigned long missing = glyphOf(unit.get(), U'?');
    for (auto& glyph : glyphs_)
      if (glyph == 0) glyph = missing;
    cairo_glyph_t zero{glyphOf(unit.get(), U'0'), 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(unit.get(), &zero, 1, &extents);
    size_ = extents.x_advance > 0 ? kColumnWidth / extents.x_advance : 12;
  }

  cairo_font_face_t* face() const { return face_.get(); }
  unsigned long glyph(std::uint8_t code) const { return glyphs_[code]; }
  double size() const { return size_; }

 private:
  static unsigned long glyphOf(cairo_scaled_font_t* font, char32_t character) {
    std::string utf8;
    appendUtf8(utf8, character);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count, nullptr, nullptr, nullptr);
    unsigned long index = 0;
    if (status == CAIRO_STATUS_SUCCESS && count == 1) index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    return index;
  }

  FontFace face_;
  std::array<unsigned long, 256> glyphs_{};
  double size_ = 12;
};

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void drawPage(cairo_t* context, const PrintedPage& page, const Form& form, Nudge nudge,
              const std::array<Typeface, 2>& typefaces) {
  // One run of glyphs for each weight and width, so the PDF holds a few
  // text objects a page rather than one a character.
  for (const bool bold : {false, true}) {
    for (const bool doubleWidth : {false, true}) {
      std::vector<cairo_glyph_t> glyphs;
      const Typeface& typeface = typefaces[bold ? 1 : 0];
      for (const PrintedCharacter& character : page.characters) {
        if (character.bold != bold || character.doubleWidth != doubleWidth) continue;
        const GlyphPlace place = placeOf(character, form, nudge);
        glyphs.push_back({typeface.glyph(character.code), place.x, place.baseline});
      }
      if (glyphs.empty()) continue;
      cairo_set_font_face(context, typeface.face());
      cairo_matrix_t size;
      cairo_matrix_init_scale(&size, typeface.size() * form.scale * (doubleWidth ? 2 : 1),
                              typeface.size() * form.scale);
      cairo_set_font_matrix(context, &size);
      cairo_show_glyphs(context, glyphs.data(), static_cast<int>(glyphs.size()));
    }
  }
}

}  // namespace

GlyphPlace placeOf(const PrintedCharacter& character, const Form& form, Nudge nudge) {
  return {form.leftMargin + nudge.right + form.scale * character.column * kColumnWidth,
          form.topMargin + nudge.down + form.scale * (character.line * kLineHeight + kBaselineBelowLineTop)};
}

CellBox cellOf(const PrintedCharacter& character, const Form& form, Nudge nudge) {
  const double left = form.leftMargin + nudge.right + form.scale * character.column * kColumnWidth;
  const double top = form.topMargin + nudge.down + form.scale * character.line * kLineHeight;
  const double width = kColumnWidth * (character.doubleWidth ? 2 : 1);
  return {left, top, left + form.scale * width, top + form.scale * kLineHeight};
}

std::string renderPdf(const std::vector<PrintedPage>& pages, const Form& form, Nudge nudge) {
  const std::array<Typeface, 2> typefaces{Typeface(false), Typeface(true)};
  std::string document;
  std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(
      cairo_pdf_surface_create_for_stream(appendToString, &document, form.pageWidth, form.pageHeight));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "quil-print");
  {
    std::unique_ptr<cairo_t, ContextRelease> context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 0, 0, 0);
    for (const PrintedPage& page : pages) {
      drawPage(context.get(), page, form, nudge, typefaces);
      cairo_show_page(context.get());
    }
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS)
      throw RenderError(cairo_status_to_string(cairo_status(context.get())));
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw RenderError(cairo_status_to_string(cairo_surface_status(surface.get())));
  return document;
}

void releaseFontCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace quil::print
