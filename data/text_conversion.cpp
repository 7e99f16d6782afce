#include "data/text_conversion.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <string>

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

// The converter finds near forms through the character type rules of the
// current locale; the plain C locale knows almost none, so the conversion
// runs under the C library's UTF-8 locale where the machine has it.
class TransliterationLocale {
 public:
  TransliterationLocale() : locale_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
    if (locale_) previous_ = ::uselocale(locale_);
  }
  ~TransliterationLocale() {
    if (!locale_) return;
    ::uselocale(previous_);
    ::freelocale(locale_);
  }
  TransliterationLocale(const TransliterationLocale&) = delete;
  TransliterationLocale& operator=(const TransliterationLocale&) = delete;

 private:
  locale_t locale_;
  locale_t previous_ = static_cast<locale_t>(0);
};

std::string blanksForControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // one blank per line end
    out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
  }
  return out;
}

}  // namespace

std::optional<CodePageText> toCodePage437(std::string_view utf8) {
  const std::string oneLine = blanksForControls(utf8);
  TransliterationLocale locale;
  Converter converter("IBM437//TRANSLIT", "UTF-8");
  if (!converter.ok()) return std::nullopt;
  const auto converted = converter.convert(oneLine);
  if (!converted) return std::nullopt;
  return CodePageText{converted->first, converted->second > 0};
}

std::string fromCodePage437(std::string_view bytes) {
  Converter converter("UTF-8", "IBM437");
  if (converter.ok())
    if (const auto converted = converter.convert(bytes)) return converted->first;
  // Without the converter's tables only the ASCII half can be trusted.
  std::string out(bytes);
  for (char& c : out)
    if (static_cast<unsigned char>(c) >= 128) c = '?';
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
