#include "print/pdf_document.h"

#include <fontconfig/fontconfig.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "common/cp437.h"
#include "print/pdf_font.h"

namespace quil::print {
namespace {

// The print head strikes a character in the upper part of its line; the
// baseline sits where a 9-pin head leaves its descenders room.
constexpr double kBaselineBelowLineTop = 9.5;

// A gap of up to this many blanks is written as blanks, a wider one as a
// move of the pen: whichever is shorter.
constexpr int kMostBlanksWritten = 6;

// Numbers as a PDF writes them: at most three decimals, no trailing zeros.
void appendNumber(std::string& out, double value) {
  const double rounded = std::round(value * 1000) / 1000;
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                          std::chars_format::fixed, 3);
  std::string_view text(buffer, error == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  out += text;
}

std::string number(double value) {
  std::string text;
  appendNumber(text, value);
  return text;
}

std::string deflated(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw RenderError("cannot compress the PDF's content");
  packed.resize(size);
  return packed;
}

// A PDF file as it is written: numbered objects and where each begins.
class PdfFile {
 public:
  PdfFile() { out_ = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"; }

  int reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }
  void object(int number, std::string_view body) {
    begin(number);
    out_ += body;
    out_ += "\nendobj\n";
  }
  // A compressed stream; extra goes into its dictionary.
  void stream(int number, std::string_view data, std::string_view extra = {}) {
    const std::string packed = deflated(data);
    begin(number);
    out_ += "<</Length ";
    out_ += std::to_string(packed.size());
    out_ += "/Filter/FlateDecode";
    out_ += extra;
    out_ += ">>stream\n";
    out_ += packed;
    out_ += "\nendstream\nendobj\n";
  }
  std::string finish(int catalog, int info) && {
    const std::size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (const std::size_t offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      out_ += entry;
    }
    out_ += "trailer\n<</Size " + std::to_string(offsets_.size() + 1) + "/Root " + reference(catalog) +
            "/Info " + reference(info) + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

  static std::string reference(int number) { return std::to_string(number) + " 0 R"; }

 private:
  void begin(int number) {
    offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
    out_ += std::to_string(number);
    out_ += " 0 obj\n";
  }

  std::string out_;
  std::vector<std::size_t> offsets_;
};

// The two weights of the printer's typeface, and which codes each prints.
struct Typefaces {
  std::array<PdfFont, 2> fonts{PdfFont(false), PdfFont(true)};
  std::array<std::array<bool, 256>, 2> used{};
};

// How a run of characters is struck: one font, one size, one width, upright
// or slanted.
struct Style {
  int face = 0;  // 0 regular, 1 bold
  double size = 0;
  double stretch = 100;  // per cent of the font's width
  bool italic = false;
  bool operator==(const Style&) const = default;
};

// A 9-pin printer's italics lean about 12 degrees.
constexpr double kItalicSlant = 0.21;

// The underline: under the baseline, as thick as a dot of the head.
constexpr double kUnderlineBelowBaseline = 1.6;
constexpr double kUnderlineThickness = 0.7;

// The text of one page as PDF content: a line's characters of one style,
// left to right, make one string; only the first character of each run is
// placed, and blanks or a move of the pen put the rest at their columns.
class PageText {
 public:
  PageText(const Form& form, Nudge nudge, Typefaces& typefaces, double fontSize)
      : form_(form), nudge_(nudge), typefaces_(typefaces), fontSize_(fontSize) {}

  std::string content(const PrintedPage& page) {
    std::vector<const PrintedCharacter*> order;
    order.reserve(page.characters.size());
    for (const PrintedCharacter& character : page.characters) order.push_back(&character);
    std::stable_sort(order.begin(), order.end(), [](const PrintedCharacter* a, const PrintedCharacter* b) {
      return a->y != b->y ? a->y < b->y : a->x < b->x;
    });
    // Each page's content starts with the text state of its own.
    out_.clear();
    underlines_.clear();
    inStyle_ = inRun_ = sheared_ = false;
    lineX_ = lineY_ = 0;
    if (order.empty()) return out_;
    out_ += "BT\n";
    for (const PrintedCharacter* character : order) add(*character);
    endRun();
    out_ += "ET\n";
    drawUnderlines();
    return out_;
  }

 private:
  Style styleOf(const PrintedCharacter& character) const {
    const double height = character.doubleHeight ? 2 : 1;
    return {character.bold ? 1 : 0, fontSize_ * form_.scale * height,
            100.0 * character.width / kPicaWidth / height, character.italic};
  }

  // The pen's advance for a code in this style, in points.
  double advance(const Style& style, std::uint8_t code) const {
    return typefaces_.fonts[static_cast<std::size_t>(style.face)].advance(code) / 1000 * style.size *
           style.stretch / 100;
  }

  void add(const PrintedCharacter& character) {
    if (character.underline) underline(character);
    if (!leavesInk(character.code)) return;
    const Style style = styleOf(character);
    const GlyphPlace place = placeOf(character, form_, nudge_);
    const double x = place.x;
    const double y = form_.pageHeight - place.baseline;
    const bool sameLine = inRun_ && style == style_ && std::abs(y - runY_) < 1e-6;
    if (sameLine && x >= penX_ - 1e-6) {
      const double gap = x - penX_;
      const double blank = advance(style, ' ');
      const double blanks = blank > 0 ? gap / blank : 0;
      const auto whole = static_cast<int>(std::lround(blanks));
      if (gap < 1e-3) {
        // straight on
      } else if (std::abs(blanks - whole) < 1e-3 && whole <= kMostBlanksWritten) {
        run_.append(static_cast<std::size_t>(whole), ' ');
        typefaces_.used[static_cast<std::size_t>(style.face)][' '] = true;
      } else {
        moves_ = true;
        closeString();
        appendNumber(run_, -gap / (style.size * style.stretch / 100) * 1000);
        run_ += '(';
      }
    } else {
      endRun();
      startRun(style, x, y);
    }
    appendCode(character.code);
    typefaces_.used[static_cast<std::size_t>(style.face)][character.code] = true;
    penX_ = x + advance(style, character.code);
  }

  void startRun(const Style& style, double x, double y) {
    if (!inStyle_ || style.face != style_.face || style.size != style_.size) {
      out_ += style.face == 0 ? "/R " : "/B ";
      appendNumber(out_, style.size);
      out_ += " Tf\n";
    }
    if (!inStyle_ || style.stretch != style_.stretch) {
      appendNumber(out_, style.stretch);
      out_ += " Tz\n";
    }
    inStyle_ = true;
    style_ = style;
    if (style.italic || sheared_) {
      // A slanted run, or the first after one, sets the whole matrix.
      out_ += style.italic ? "1 0 " + number(kItalicSlant) + " 1 " : std::string("1 0 0 1 ");
      appendNumber(out_, x);
      out_ += ' ';
      appendNumber(out_, y);
      out_ += " Tm\n";
      sheared_ = style.italic;
    } else {
      // Td moves from the start of the last run.
      appendNumber(out_, x - lineX_);
      out_ += ' ';
      appendNumber(out_, y - lineY_);
      out_ += " Td\n";
    }
    lineX_ = x;
    lineY_ = y;
    runY_ = y;
    inRun_ = true;
    moves_ = false;
    run_ = "(";
  }

  void closeString() { run_ += ')'; }

  void endRun() {
    if (!inRun_) return;
    closeString();
    if (moves_) {
      out_ += '[';
      out_ += run_;
      out_ += "]TJ\n";
    } else {
      out_ += run_;
      out_ += "Tj\n";
    }
    inRun_ = false;
  }

  // Underlines join up along a line into one bar.
  void underline(const PrintedCharacter& character) {
    const CellBox cell = cellOf(character, form_, nudge_);
    const GlyphPlace place = placeOf(character, form_, nudge_);
    const double top = form_.pageHeight - place.baseline - kUnderlineBelowBaseline * form_.scale;
    if (!underlines_.empty() && std::abs(underlines_.back().top - top) < 1e-6 &&
        std::abs(underlines_.back().right - cell.left) < 1e-6) {
      underlines_.back().right = cell.right;
      return;
    }
    underlines_.push_back({cell.left, top, cell.right, 0});
  }

  void drawUnderlines() {
    if (underlines_.empty()) return;
    for (const CellBox& bar : underlines_) {
      appendNumber(out_, bar.left);
      out_ += ' ';
      appendNumber(out_, bar.top - kUnderlineThickness * form_.scale);
      out_ += ' ';
      appendNumber(out_, bar.right - bar.left);
      out_ += ' ';
      appendNumber(out_, kUnderlineThickness * form_.scale);
      out_ += " re\n";
    }
    out_ += "f\n";
  }

  // The byte itself is the character's code: the font's encoding maps it.
  void appendCode(std::uint8_t code) {
    if (code == '(' || code == ')' || code == '\\') run_ += '\\';
    run_ += static_cast<char>(code);
  }

  const Form& form_;
  Nudge nudge_;
  Typefaces& typefaces_;
  double fontSize_;
  std::string out_;
  std::string run_;
  Style style_;
  std::vector<CellBox> underlines_;  // in the PDF's coordinates, top as the bar's top
  bool inStyle_ = false;
  bool inRun_ = false;
  bool sheared_ = false;
  bool moves_ = false;
  double penX_ = 0, runY_ = 0, lineX_ = 0, lineY_ = 0;
};

// One byte, one character: each code is its own CID, so the same encoding
// serves both weights.
constexpr std::string_view kEncoding =
    "/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
    "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>def\n"
    "/CMapName/Quil-CP437-H def/CMapType 1 def\n"
    "1 begincodespacerange <00><FF> endcodespacerange\n"
    "1 begincidrange <00><FF> 0 endcidrange\n"
    "endcmap CMapName currentdict/CMap defineresource pop end end\n";

std::string hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

// What each code used stands for in Unicode, for copying and searching text.
std::string toUnicode(const std::array<bool, 256>& used) {
  std::string map =
      "/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
      "1 begincodespacerange <00><FF> endcodespacerange\n";
  std::vector<int> codes;
  for (int code = 0; code < 256; ++code)
    if (used[static_cast<std::size_t>(code)]) codes.push_back(code);
  // At most 100 entries a block.
  for (std::size_t first = 0; first < codes.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, codes.size() - first);
    map += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = first; i < first + count; ++i) {
      const char32_t character = unicodeOf(static_cast<std::uint8_t>(codes[i]));
      map += "<" + hex(static_cast<unsigned>(codes[i]), 2) + "><" +
             (character > 0xFFFF ? hex(static_cast<unsigned>(character), 8)
                                 : hex(static_cast<unsigned>(character), 4)) +
             ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap CMapName currentdict/CMap defineresource pop end end\n";
  return map;
}

// A subset's tag: six capitals that differ with the glyphs it holds.
std::string subsetTag(const std::array<bool, 256>& used, int face) {
  std::uint32_t hash = 2166136261u + static_cast<std::uint32_t>(face);
  for (std::size_t code = 0; code < 256; ++code)
    if (used[code]) hash = (hash ^ static_cast<std::uint32_t>(code)) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
  return tag;
}

// Writes one weight of the typeface as a Type 0 font with the glyphs used.
void writeFont(PdfFile& file, int fontObject, int encodingObject, const PdfFont& font,
               const std::array<bool, 256>& used, int face) {
  const PdfFont::Subset subset = font.subset(used);
  const std::string name = subsetTag(used, face) + "+" + font.postScriptName();
  const int descendant = file.reserve();
  const int descriptor = file.reserve();
  const int fontFile = file.reserve();
  const int glyphMap = file.reserve();
  const int unicode = file.reserve();
  const double width = font.advance('0');
  std::string widths;
  for (int code = 0; code < 256; ++code) {
    const auto index = static_cast<std::uint8_t>(code);
    if (!used[index] || font.advance(index) == width) continue;
    widths += std::to_string(code) + "[" + number(font.advance(index)) + "]";
  }
  file.object(fontObject, "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding " +
                              PdfFile::reference(encodingObject) + "/DescendantFonts[" +
                              PdfFile::reference(descendant) + "]/ToUnicode " + PdfFile::reference(unicode) +
                              ">>");
  file.object(descendant,
              "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                  "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
                  PdfFile::reference(descriptor) + "/DW " + number(width) +
                  (widths.empty() ? "" : "/W[" + widths + "]") + "/CIDToGIDMap " +
                  PdfFile::reference(glyphMap) + ">>");
  const FontMetrics& metrics = font.metrics();
  // Flags: fixed pitch (1) and symbolic (4), as a font of its own encoding is.
  file.object(descriptor, "<</Type/FontDescriptor/FontName/" + name + "/Flags " +
                              std::to_string(font.fixedPitch() ? 5 : 4) + "/FontBBox[" +
                              number(metrics.box[0]) + " " + number(metrics.box[1]) + " " +
                              number(metrics.box[2]) + " " + number(metrics.box[3]) +
                              "]/ItalicAngle 0/Ascent " + number(metrics.ascent) + "/Descent " +
                              number(metrics.descent) + "/CapHeight " + number(metrics.capHeight) +
                              "/StemV " + std::string(face == 1 ? "120" : "80") + "/FontFile2 " +
                              PdfFile::reference(fontFile) + ">>");
  file.stream(fontFile, subset.font, "/Length1 " + std::to_string(subset.font.size()));
  std::string map;
  map.reserve(512);
  for (const std::uint16_t glyph : subset.glyphOfCode) {
    map += static_cast<char>(glyph >> 8);
    map += static_cast<char>(glyph & 0xFF);
  }
  file.stream(glyphMap, map);
  file.stream(unicode, toUnicode(used));
}

}  // namespace

constexpr double kPointsAcross = 72.0 / kUnitsAcrossPerInch;
constexpr double kPointsDown = 72.0 / kUnitsDownPerInch;

GlyphPlace placeOf(const PrintedCharacter& character, const Form& form, Nudge nudge) {
  const double baseline = kBaselineBelowLineTop * (character.doubleHeight ? 2 : 1);
  return {form.leftMargin + nudge.right + form.scale * character.x * kPointsAcross,
          form.topMargin + nudge.down + form.scale * (character.y * kPointsDown + baseline)};
}

CellBox cellOf(const PrintedCharacter& character, const Form& form, Nudge nudge) {
  const double left = form.leftMargin + nudge.right + form.scale * character.x * kPointsAcross;
  const double top = form.topMargin + nudge.down + form.scale * character.y * kPointsDown;
  const double height = kLineHeight * (character.doubleHeight ? 2 : 1);
  return {left, top, left + form.scale * character.width * kPointsAcross, top + form.scale * height};
}

// The pages share one resource dictionary, one page size and one subset of
// each weight, so that a page costs its own text and little more.
std::string renderPdf(const std::vector<PrintedPage>& pages, const Form& form, Nudge nudge) {
  Typefaces typefaces;
  // The size that makes the font's advance one column.
  const double advance = typefaces.fonts[0].advance('0');
  const double fontSize = advance > 0 ? kColumnWidth * 1000 / advance : 12;

  std::vector<std::string> contents;
  contents.reserve(pages.size());
  PageText text(form, nudge, typefaces, fontSize);
  for (const PrintedPage& page : pages) contents.push_back(text.content(page));

  PdfFile file;
  const int catalog = file.reserve();
  const int pageTree = file.reserve();
  const int resources = file.reserve();
  const int info = file.reserve();
  const std::array<bool, 2> faceUsed{
      std::find(typefaces.used[0].begin(), typefaces.used[0].end(), true) != typefaces.used[0].end(),
      std::find(typefaces.used[1].begin(), typefaces.used[1].end(), true) != typefaces.used[1].end()};
  const int encoding = faceUsed[0] || faceUsed[1] ? file.reserve() : 0;
  std::array<int, 2> fontObjects{};
  std::string fonts;
  for (std::size_t face = 0; face < 2; ++face) {
    if (!faceUsed[face]) continue;
    fontObjects[face] = file.reserve();
    fonts += (face == 0 ? "/R " : "/B ") + PdfFile::reference(fontObjects[face]);
  }
  std::string kids;
  std::vector<int> pageObjects;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    pageObjects.push_back(file.reserve());
    file.reserve();  // its content
    kids += PdfFile::reference(pageObjects.back()) + " ";
  }

  file.object(catalog, "<</Type/Catalog/Pages " + PdfFile::reference(pageTree) + ">>");
  file.object(pageTree, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages.size()) +
                            "/MediaBox[0 0 " + number(form.pageWidth) + " " + number(form.pageHeight) +
                            "]/Resources " + PdfFile::reference(resources) + ">>");
  file.object(resources, "<</Font<<" + fonts + ">>>>");
  file.object(info, "<</Creator(quil-print)/Producer(quil-print)>>");
  if (encoding) {
    file.stream(encoding, kEncoding,
                "/Type/CMap/CMapName/Quil-CP437-H"
                "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>");
  }
  for (std::size_t face = 0; face < 2; ++face)
    if (faceUsed[face])
      writeFont(file, fontObjects[face], encoding, typefaces.fonts[face], typefaces.used[face],
                static_cast<int>(face));
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const int object = pageObjects[page];
    file.object(object, "<</Type/Page/Parent " + PdfFile::reference(pageTree) + "/Contents " +
                            PdfFile::reference(object + 1) + ">>");
    file.stream(object + 1, contents[page]);
  }
  return std::move(file).finish(catalog, info);
}

void releaseFontCaches() { FcFini(); }

}  // namespace quil::print
