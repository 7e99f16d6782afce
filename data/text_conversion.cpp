#include "data/text_conversion.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "common/cp437.h"
#include "common/transliteration.h"

namespace quil::data {
namespace {

// One conversion descriptor, closed however the conversion ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(::iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) ::iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open answers (iconv_t)-1 when it has no such conversion.
  bool ok() const {
    return descriptor_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // The whole text converted and the count of characters given a near form,
  // or nothing on an invalid or incomplete sequence.
  std::optional<std::pair<std::string, std::size_t>> convert(std::string_view text) {
    // One call for the whole text, so that its count of near forms is the
    // count for the text; a near form can be longer than the character.
    for (std::size_t room = text.size() * 4 + 16;; room *= 2) {
      ::iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
      std::string input(text);
      std::string out(room, '\0');
      char* in = input.data();
      std::size_t inLeft = input.size();
      char* outAt = out.data();
      std::size_t outLeft = out.size();
      const std::size_t result = ::iconv(descriptor_, &in, &inLeft, &outAt, &outLeft);
      if (result == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        return std::nullopt;
      }
      out.resize(out.size() - outLeft);
      return std::make_pair(out, result);
    }
  }

 private:
  iconv_t descriptor_;
};

// One character of UTF-8, held to the rules the C library's converter keeps:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<Utf8Step> strictUtf8Step(std::string_view bytes) {
  const Utf8Step step = decodeUtf8(bytes);
  if (step.used == 0) return std::nullopt;
  if (step.character == U'\uFFFD' && bytes.substr(0, 3) != "\xEF\xBF\xBD") return std::nullopt;
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (step.character < kLeast[step.used]) return std::nullopt;
  if ((step.character >= 0xD800 && step.character <= 0xDFFF) || step.character > 0x10FFFF) return std::nullopt;
  return step;
}

}  // namespace

std::optional<CodePageText> toCodePage437(std::string_view utf8) {
  CodePageText text;
  text.bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    // Most of a contact is ASCII, which stands for itself.
    if (const auto byte = static_cast<unsigned char>(utf8.front()); byte >= 32 && byte < 0x80) {
      text.bytes += static_cast<char>(byte);
      utf8.remove_prefix(1);
      continue;
    }
    const std::optional<Utf8Step> step = strictUtf8Step(utf8);
    if (!step) return std::nullopt;
    utf8.remove_prefix(step->used);
    const char32_t character = step->character;
    if (character < 0x80) {
      // A field is one line of a file: a line end (CR LF as one) or another
      // control character becomes a blank.
      if (character == U'\r' && !utf8.empty() && utf8.front() == '\n') continue;
      text.bytes += character < 32 ? ' ' : static_cast<char>(character);
      continue;
    }
    if (const std::optional<std::string> form = nearCodePage437(character)) {
      text.bytes += *form;
      if (needsNearForm(character)) text.transliterated = true;
    } else {
      text.bytes += '?';
      text.transliterated = true;
    }
  }
  return text;
}

std::string fromCodePage437(std::string_view bytes) {
  // The lower half is ASCII as the files have it, control bytes included;
  // the glyphs the screen shows for those are for the screen alone.
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80)
      out += c;
    else
      appendUtf8(out, unicodeOf(byte));
  }
  return out;
}

std::optional<std::string> toUtf8From(std::string_view charset, std::string_view text) {
  const std::string name(charset);
  Converter converter("UTF-8", name.c_str());
  if (!converter.ok()) return std::nullopt;
  const auto converted = converter.convert(text);
  if (!converted) return std::nullopt;
  return converted->first;
}

}  // namespace quil::data
