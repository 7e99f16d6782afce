#pragma once
// The printer's typeface as a PDF embeds it: a monospace TrueType font that
// fontconfig finds, its glyph for every code page 437 byte, its metrics in
// the PDF's thousandths of an em, and the subset of the glyphs a document
// uses.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace quil::print {

struct FontMetrics {
  double ascent = 0, descent = 0, capHeight = 0;  // thousandths of an em
  std::array<double, 4> box{};                    // left, bottom, right, top
};

class PdfFont {
 public:
  // DejaVu Sans Mono, or the monospace font fontconfig offers; throws a
  // RenderError when there is none or it is no TrueType font.
  explicit PdfFont(bool bold);
  ~PdfFont();
  PdfFont(PdfFont&&) noexcept;
  PdfFont& operator=(PdfFont&&) noexcept;

  // The font's own name ("DejaVuSansMono-Bold").
  const std::string& postScriptName() const;
  // How far a glyph moves the pen, in whole thousandths of an em: what the
  // PDF declares and readers go by.
  double advance(std::uint8_t code) const;
  const FontMetrics& metrics() const;
  bool fixedPitch() const;

  // A TrueType font of the glyphs of the codes marked, and for each code
  // its glyph's number in that font (0, no glyph, for the others).
  struct Subset {
    std::string font;
    std::array<std::uint16_t, 256> glyphOfCode{};
  };
  Subset subset(const std::array<bool, 256>& codesUsed) const;

 private:
  struct Loaded;
  std::unique_ptr<Loaded> loaded_;
};

}  // namespace quil::print
