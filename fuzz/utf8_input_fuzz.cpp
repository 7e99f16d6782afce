// Typed UTF-8 against a strict reading written out here: every character in
// its shortest form gives its code page 437 key, or the keys of its near
// form, or a refusal when it has neither; nothing else gives a character at
// all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/real/key_decoder.h"
#include "common/transliteration.h"

namespace {

// The characters of well-formed UTF-8 in bytes; malformed bytes give none.
std::vector<char32_t> strictCharacters(const std::string& bytes) {
  std::vector<char32_t> characters;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = length != 0 && at + length <= bytes.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (whole && c >= kShortest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) {
      characters.push_back(c);
      at += length;
    } else {
      at += 1;
    }
  }
  return characters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Without Esc every byte is plain input, not the start of a key sequence.
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != 0x1B) bytes += static_cast<char>(data[i]);

  // Built once: making the table is most of the time of a short input.
  static const quil::KeyTable table = quil::KeyTable::builtIn();
  quil::KeyDecoder decoder(table);
  decoder.feed(bytes);
  std::vector<quil::KeyEvent> keys;
  while (const auto key = decoder.next(quil::kDefaultEscapeDelay))
    if (key->kind != quil::KeyEvent::Kind::Refused) keys.push_back(*key);

  std::vector<quil::KeyEvent> expected;
  for (const char32_t c : strictCharacters(bytes)) {
    if (c == 0x7F || c == 0x08) {
      expected.push_back(quil::KeyEvent::character(0x08));  // both are Backspace
    } else if (const auto form = quil::nearCodePage437(c)) {
      for (const char byte : *form)
        expected.push_back(quil::KeyEvent::character(static_cast<std::uint8_t>(byte)));
    }
  }
  if (keys != expected) std::abort();
  return 0;
}
