#pragma once
// Code page 437: the character set of every screen cell, file and printer
// line of the system. Texts inside the programs are code page 437 bytes;
// the source code writes box and shade characters in UTF-8 and converts
// them once with cp().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil {

// The Unicode character a code page 437 byte shows as. Byte 0 shows blank,
// the control range shows the glyphs the display adapter drew for it.
char32_t unicodeOf(std::uint8_t byte);

// The code page 437 byte for a Unicode character, if the code page has one.
std::optional<std::uint8_t> cp437Of(char32_t character);

// UTF-8 text to code page 437. Characters the code page lacks become '?'.
std::string cp(std::string_view utf8);

// Code page 437 bytes as UTF-8, for terminals and golden dumps.
std::string toUtf8(std::string_view cp437);
void appendUtf8(std::string& out, char32_t character);

// Decodes one UTF-8 sequence at the start of bytes. Returns the character
// and the number of bytes it used, 0 when the sequence is not complete
// yet, or a used count with character U+FFFD when the bytes are invalid.
struct Utf8Step {
  char32_t character = 0;
  std::size_t used = 0;
};
Utf8Step decodeUtf8(std::string_view bytes);

}  // namespace quil
