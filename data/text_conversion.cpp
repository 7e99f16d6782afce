#include "data/text_conversion.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>

#include "common/cp437.h"
#include "common/transliteration.h"

namespace quil::data {
namespace {

// One character of UTF-8, held to the rules the C library's converter keeps:
// no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<Utf8Step> strictUtf8Step(std::string_view bytes) {
  const Utf8Step step = decodeUtf8(bytes);
  if (step.used == 0) return std::nullopt;
  if (step.character == U'\uFFFD' && bytes.substr(0, 3) != "\xEF\xBF\xBD") return std::nullopt;
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (step.character < kLeast[step.used]) return std::nullopt;
  if ((step.character >= 0xD800 && step.character <= 0xDFFF) || step.character > 0x10FFFF)
    return std::nullopt;
  return step;
}

}  // namespace

std::optional<CodePageText> toCodePage437(std::string_view utf8) {
  CodePageText text;
  text.bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    // Most of a contact is ASCII, which stands for itself.
    std::size_t plain = 0;
    while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) >= 32 &&
           static_cast<unsigned char>(utf8[plain]) < 0x80)
      ++plain;
    if (plain > 0) {
      text.bytes.append(utf8.substr(0, plain));
      utf8.remove_prefix(plain);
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
      text.transliterated = text.lacking = true;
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

std::string shownInMessage(std::string_view bytes, std::size_t longest) {
  std::string safe(bytes.substr(0, longest));
  for (char& c : safe)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return fromCodePage437(safe) + (bytes.size() > longest ? "..." : "");
}

namespace {

// iconv_open and iconv answer (iconv_t)-1 and (size_t)-1 on failure.
iconv_t noConverter() {
  return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

bool namesUtf8(std::string_view name) {
  const std::string lower = [&] {
    std::string text;
    for (const char c : name)
      if (c != '-' && c != '_') text += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
  }();
  return lower == "utf8";
}

}  // namespace

std::unique_ptr<Charset> Charset::named(std::string_view name) {
  std::unique_ptr<Charset> charset(new Charset(std::string(name)));
  if (charset->isUtf8()) return charset;
  // Both ways are opened now, so that an unknown set is told at once.
  charset->toUtf8_ = ::iconv_open("UTF-8", charset->name_.c_str());
  charset->fromUtf8_ = ::iconv_open(charset->name_.c_str(), "UTF-8");
  if (charset->toUtf8_ == noConverter() || charset->fromUtf8_ == noConverter()) return nullptr;
  return charset;
}

Charset::Charset(std::string name)
    : name_(std::move(name)), utf8_(namesUtf8(name_)), toUtf8_(noConverter()), fromUtf8_(noConverter()) {}

Charset::~Charset() {
  if (toUtf8_ != noConverter()) ::iconv_close(toUtf8_);
  if (fromUtf8_ != noConverter()) ::iconv_close(fromUtf8_);
}

namespace {

// Runs a converter over the whole text. Where it meets a sequence it cannot
// convert, `stuck` is given the sequence's offset and the text converted so
// far; it answers how many bytes to pass over (having written what stands
// for them), or 0 to stop there.
std::string convertAll(iconv_t converter, std::string_view text,
                       const std::function<std::size_t(std::size_t, std::string&)>& stuck) {
  ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string input(text);
  char* in = input.data();
  std::size_t inLeft = input.size();
  std::string converted;
  converted.reserve(text.size() + text.size() / 4);
  char piece[4096];
  while (inLeft > 0) {
    char* out = piece;
    std::size_t outLeft = sizeof piece;
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    converted.append(piece, sizeof piece - outLeft);
    if (result != kFailed || errno == E2BIG) continue;
    const std::size_t skipped = stuck(static_cast<std::size_t>(in - input.data()), converted);
    if (skipped == 0) break;
    in += skipped;
    inLeft -= skipped;
  }
  return converted;
}

}  // namespace

Charset::Decoded Charset::toUtf8(std::string_view text) {
  Decoded decoded;
  if (utf8_) {
    decoded.utf8.assign(text);
    return decoded;
  }
  // A byte the set does not have, or a sequence cut short at the end, stops
  // the reading: the text is in another set.
  decoded.utf8 = convertAll(toUtf8_, text, [&](std::size_t at, std::string&) {
    decoded.badByte = at;
    return std::size_t{0};
  });
  return decoded;
}

Charset::Encoded Charset::fromUtf8(std::string_view utf8) {
  Encoded encoded;
  if (utf8_) {
    encoded.text.assign(utf8);
    return encoded;
  }
  // A character the set lacks (or bytes that are no UTF-8) is written '?'.
  encoded.text = convertAll(fromUtf8_, utf8, [&](std::size_t at, std::string& out) {
    const Utf8Step step = decodeUtf8(utf8.substr(at));
    out += '?';
    ++encoded.lacking;
    return std::clamp<std::size_t>(step.used, 1, utf8.size() - at);
  });
  return encoded;
}

bool Charset::keepsAscii() {
  constexpr std::string_view kSample = "BEGIN:VCARD;=,\"\r\n azAZ09";
  return utf8_ || fromUtf8(kSample).text == kSample;
}

}  // namespace quil::data
