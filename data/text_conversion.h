#pragma once
// Text between the outside world (UTF-8) and the address files (code page
// 437): the system's one table of near forms for what the code page lacks,
// and the C library's converter for the character sets of contact files.

#include <optional>
#include <string>
#include <string_view>

namespace quil::data {

struct CodePageText {
  std::string bytes;
  // Some character had no code page 437 form and was given a near one
  // ("“" as '"', "ő" as 'o') or '?'.
  bool transliterated = false;
};

// Nothing when the text is not UTF-8. A line end or other control character
// becomes a blank, since a record field is one line of a file.
std::optional<CodePageText> toCodePage437(std::string_view utf8);

// Every code page 437 byte has a Unicode character, so this never fails.
std::string fromCodePage437(std::string_view bytes);

// Text in another character set named by a contact file (vCard CHARSET) as
// UTF-8; nothing when the set is unknown or the text is not in it.
std::optional<std::string> toUtf8From(std::string_view charset, std::string_view text);

}  // namespace quil::data
