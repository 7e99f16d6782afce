/*
 * Converts between code page 437 bytes, Unicode characters and UTF-8. kGlyphs gives the character
 * of a byte directly; bytesOfGlyphs turns that table round for cp437Of, which answers ASCII by
 * itself and tries a few look-alikes last. cp() walks UTF-8 with decodeUtf8 and cp437Of, while
 * toUtf8 goes back through unicodeOf and appendUtf8. The two ways are not mirror images for
 * control codes: cp() keeps a line feed as byte 10, but toUtf8 turns byte 10 into U+25D9.
 */
#include "common/cp437.h"

#include <array>
#include <unordered_map>

namespace quil {
namespace {

// The glyph of every byte, sixteen to a row (0x00, 0x10, ...). Byte 0
// shows blank, the control range shows what the display adapter drew.
// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// The reverse of kGlyphs for the upper half and the control range, made
// once: the code page is looked up for every character typed or read.
const std::unordered_map<char32_t, std::uint8_t>& bytesOfGlyphs() {
  static const std::unordered_map<char32_t, std::uint8_t> map = [] {
    std::unordered_map<char32_t, std::uint8_t> bytes;
    // Bytes 32 to 126 are left out because cp437Of answers characters below 0x80 before it looks
    // here; byte 127 is in, as its glyph is U+2302 and not an ASCII character.
    for (int byte = 1; byte < 256; ++byte)
      if (byte < 32 || byte >= 127) bytes.emplace(kGlyphs[byte], static_cast<std::uint8_t>(byte));
    return bytes;
  }();
  return map;
}

}  // namespace

char32_t unicodeOf(std::uint8_t byte) { return kGlyphs[byte]; }

std::optional<std::uint8_t> cp437Of(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const auto& bytes = bytesOfGlyphs();
  // U+2591, the light shade, is found here as 176.
  if (const auto found = bytes.find(character); found != bytes.end()) return found->second;
  // Alternative forms terminals send for the same glyphs.
  switch (character) {
    case U'\u03B2':
      return 225;  // beta for sharp s
    case U'\u2211':
      return 228;  // n-ary sum for sigma
    case U'\u00B5':
      return 230;
    case U'\u2205':
      return 237;    // empty set for phi
    case U'\u2208':  // element of for epsilon
    case U'\u220A':
      return 238;
    default:
      break;
  }
  return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: U+2591 becomes E2 96 91.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The lead byte tells the length and gives the top bits; each following byte adds six more. A used
// count of 0 means the sequence may still be completed, so a caller reading piece by piece can
// keep the bytes and try again with more.
Utf8Step decodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return {lead, 1};
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else
    return {U'\uFFFD', 1};
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {};
    const auto next = static_cast<unsigned char>(bytes[i]);
    // Only the bytes before the wrong one are used up, so that one is decoded afresh: E2 41 gives
    // U+FFFD with 1 byte used, then the letter A.
    if ((next & 0xC0) != 0x80) return {U'\uFFFD', i};
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length};
}

std::string cp(std::string_view utf8) {
  std::string out;
  // Enough for any input: each step takes at least one byte and adds exactly one.
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = decodeUtf8(utf8);
    // A sequence cut off at the end reports 0 bytes used; taking the whole rest then ends the
    // loop, which would otherwise stand still.
    const std::size_t used = step.used == 0 ? utf8.size() : step.used;
    const auto byte = cp437Of(step.character);
    out += byte ? static_cast<char>(*byte) : '?';
    utf8.remove_prefix(used);
  }
  return out;
}

std::string toUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // The cast comes first because a char above 127 may be negative, which is no index into kGlyphs.
  for (const char c : cp437) appendUtf8(out, unicodeOf(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace quil
