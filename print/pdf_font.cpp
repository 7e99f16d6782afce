/*
 * Finds a monospace font through fontconfig, reads it with HarfBuzz and cuts it down to the glyphs
 * a document draws. The constructor does the lookup work once: it matches a file, opens it, and
 * fills a table of glyph numbers and one of advances, both indexed by code page 437 byte. The
 * accessors then read what it stored, and subset() starts from the same glyph table, so declared
 * widths and embedded glyphs agree. Failing to find, read or subset the font ends in a
 * RenderError.
 */
#include "print/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <vector>

#include "common/cp437.h"
#include "print/pdf_document.h"

namespace quil::print {
// The libraries' handles, each released by its own call. A named namespace,
// not an anonymous one: the loaded font, a member type of the class, holds
// them.
namespace handles {

struct PatternRelease {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternRelease>;

// HarfBuzz objects are reference counted: a destroy call drops this owner's reference, and the
// object lives on while another, such as a face over its blob, still holds one.
struct BlobRelease {
  void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceRelease {
  void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct FontRelease {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct SubsetInputRelease {
  void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
struct SubsetPlanRelease {
  void operator()(hb_subset_plan_t* plan) const { hb_subset_plan_destroy(plan); }
};
using Blob = std::unique_ptr<hb_blob_t, BlobRelease>;
using Face = std::unique_ptr<hb_face_t, FaceRelease>;

}  // namespace handles
using namespace handles;  // NOLINT(google-build-using-namespace): this file's own

namespace {

const FcChar8* fontconfigText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

struct FontFile {
  std::string path;
  int index = 0;
};

// DejaVu Sans Mono has every code page 437 glyph; any other monospace font
// fontconfig knows will do when it is missing, since every glyph is placed
// at its column anyway.
FontFile matchMonospace(bool bold) {
  Pattern wanted(FcPatternCreate());
  if (!wanted) throw RenderError("out of memory for the font pattern");
  FcPatternAddString(wanted.get(), FC_FAMILY, fontconfigText("DejaVu Sans Mono"));
  FcPatternAddString(wanted.get(), FC_FAMILY, fontconfigText("monospace"));
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  // Matching needs both substitutions first: the configuration's own rules, then defaults for what
  // the pattern leaves open. FcFontMatch gives the nearest font, not an exact one, so weight and
  // spacing are wishes and fixedPitch is worked out from the real advances.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* file = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw RenderError("no monospace font found (install fonts-dejavu-core)");
  // The file string belongs to the found pattern, so it is copied before that pattern is released.
  // The index picks a face within a collection file and stays 0 if the pattern has none.
  FontFile font{reinterpret_cast<const char*>(file), 0};
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &font.index);
  return font;
}

// For example, 1233 units at 2048 units an em give 1233 * 1000 / 2048, about 602.05.
double thousandths(hb_position_t units, unsigned int unitsPerEm) {
  return units * 1000.0 / static_cast<double>(unitsPerEm);
}

// The font's box from its head table: four signed 16-bit numbers from byte 36.
std::array<double, 4> fontBox(hb_face_t* face, unsigned int unitsPerEm) {
  const Blob head(hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd')));
  unsigned int length = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(hb_blob_get_data(head.get(), &length));
  std::array<double, 4> box{0, -250, 600, 800};
  // The last value ends at byte 43, so a table shorter than 44 bytes, a missing one included,
  // yields the fallback box.
  if (length < 44) return box;
  for (std::size_t i = 0; i < 4; ++i) {
    // TrueType numbers are big-endian. Bytes 0xFF and 0x06 make 0xFF06, which the cast to a signed
    // 16-bit number turns into -250 instead of 65286.
    const auto value = static_cast<std::int16_t>((bytes[36 + 2 * i] << 8) | bytes[37 + 2 * i]);
    box[i] = thousandths(value, unitsPerEm);
  }
  return box;
}

}  // namespace

// The glyph numbers kept here are those of the full font; subset() hands out different ones, valid
// only in the font it returns.
struct PdfFont::Loaded {
  Face face;
  std::unique_ptr<hb_font_t, FontRelease> font;
  std::string name;
  std::array<hb_codepoint_t, 256> glyphs{};
  std::array<double, 256> advances{};
  FontMetrics metrics;
  bool fixedPitch = true;
};

PdfFont::PdfFont(bool bold) : loaded_(std::make_unique<Loaded>()) {
  const FontFile file = matchMonospace(bold);
  const Blob blob(hb_blob_create_from_file_or_fail(file.path.c_str()));
  if (!blob) throw RenderError("cannot read the font " + file.path);
  // The face takes its own reference to the blob, so the font data outlives the local owner.
  loaded_->face.reset(hb_face_create(blob.get(), static_cast<unsigned int>(file.index)));
  hb_face_t* face = loaded_->face.get();
  // Asking for an absent table gives an empty blob, so a font with CFF outlines, which has no glyf
  // table, stops here.
  const Blob glyf(hb_face_reference_table(face, HB_TAG('g', 'l', 'y', 'f')));
  if (hb_blob_get_length(glyf.get()) == 0)
    throw RenderError("the font " + file.path + " is no TrueType font");
  // A new font's scale is the face's units per em, so the positions read below come in font units,
  // as thousandths() expects.
  loaded_->font.reset(hb_font_create(face));
  hb_font_t* font = loaded_->font.get();
  const unsigned int unitsPerEm = hb_face_get_upem(face);

  char name[128] = {};
  unsigned int size = sizeof name;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
  // A PDF name takes no blanks or delimiters.
  for (const char c : std::string(name))
    if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
      loaded_->name += c;
  if (loaded_->name.empty()) loaded_->name = bold ? "Monospace-Bold" : "Monospace";

  // Codes the font lacks borrow the question mark; if that is lacking too, missing stays 0, the
  // .notdef glyph.
  hb_codepoint_t missing = 0;
  hb_font_get_nominal_glyph(font, U'?', &missing);
  for (int code = 0; code < 256; ++code) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font, unicodeOf(static_cast<std::uint8_t>(code)), &glyph)) glyph = missing;
    loaded_->glyphs[static_cast<std::size_t>(code)] = glyph;
    // Whole thousandths, since readers take no fraction in a CID font's widths.
    loaded_->advances[static_cast<std::size_t>(code)] =
        std::round(thousandths(hb_font_get_glyph_h_advance(font, glyph), unitsPerEm));
  }
  // The advances are already rounded to whole numbers, so comparing them exactly is sound. Codes
  // below 32 are left out and cannot make the font count as uneven.
  for (int code = 32; code < 256; ++code)
    if (loaded_->advances[static_cast<std::size_t>(code)] != loaded_->advances['0'])
      loaded_->fixedPitch = false;

  hb_position_t value = 0;
  FontMetrics& metrics = loaded_->metrics;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
    metrics.ascent = thousandths(value, unitsPerEm);
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
    metrics.descent = thousandths(value, unitsPerEm);
  // Derived from the ascent, so it must follow it: an ascent of 900 gives 630. It stands only when
  // the font reports no positive cap height.
  metrics.capHeight = metrics.ascent * 0.7;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &value) && value > 0)
    metrics.capHeight = thousandths(value, unitsPerEm);
  metrics.box = fontBox(face, unitsPerEm);
}

// Defined here because destroying or moving the unique_ptr needs the complete Loaded type. A
// moved-from font has no Loaded, so its accessors must not be called.
PdfFont::~PdfFont() = default;
PdfFont::PdfFont(PdfFont&&) noexcept = default;
PdfFont& PdfFont::operator=(PdfFont&&) noexcept = default;

const std::string& PdfFont::postScriptName() const { return loaded_->name; }
double PdfFont::advance(std::uint8_t code) const { return loaded_->advances[code]; }
const FontMetrics& PdfFont::metrics() const { return loaded_->metrics; }
bool PdfFont::fixedPitch() const { return loaded_->fixedPitch; }

PdfFont::Subset PdfFont::subset(const std::array<bool, 256>& codesUsed) const {
  std::unique_ptr<hb_subset_input_t, SubsetInputRelease> input(hb_subset_input_create_or_fail());
  if (!input) throw RenderError("out of memory for the font subset");
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  // This is a set, so codes that share a glyph, such as several replaced by the question mark, add
  // it once and later map to the same new number.
  for (std::size_t code = 0; code < 256; ++code)
    if (codesUsed[code]) hb_set_add(glyphs, loaded_->glyphs[code]);
  // The glyphs' instructions only matter on a screen at a few pixels an em.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NO_HINTING);
  std::unique_ptr<hb_subset_plan_t, SubsetPlanRelease> plan(
      hb_subset_plan_create_or_fail(loaded_->face.get(), input.get()));
  if (!plan) throw RenderError("cannot subset the font " + loaded_->name);
  const Face subsetFace(hb_subset_plan_execute_or_fail(plan.get()));
  if (!subsetFace) throw RenderError("cannot subset the font " + loaded_->name);
  // Subsetting renumbers the glyphs, and this map from old to new belongs to the plan, so it is
  // read while the plan is alive.
  const hb_map_t* newGlyphs = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
  Subset subset;
  for (std::size_t code = 0; code < 256; ++code) {
    if (!codesUsed[code]) continue;
    const hb_codepoint_t glyph = hb_map_get(newGlyphs, loaded_->glyphs[code]);
    subset.glyphOfCode[code] = glyph == HB_MAP_VALUE_INVALID ? 0 : static_cast<std::uint16_t>(glyph);
  }
  const Blob bytes(hb_face_reference_blob(subsetFace.get()));
  unsigned int length = 0;
  const char* data = hb_blob_get_data(bytes.get(), &length);
  // Copied with its length, since font data contains zero bytes and the blob is released on
  // return.
  subset.font.assign(data, length);
  return subset;
}

}  // namespace quil::print
