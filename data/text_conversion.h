#pragma once
// Text between the outside world (UTF-8) and the address files (code page
// 437): the system's one table of near forms for what the code page lacks,
// and the C library's converter for the character sets of contact files.

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quil::data {

// What some programs write before UTF-8 text, and readers pass over.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct CodePageText {
  std::string bytes;
  // Some character had no code page 437 form and was given a near one
  // ("“" as '"', "ő" as 'o') or '?'.
  bool transliterated = false;
  // Some character had not even a near form and became '?'.
  bool lacking = false;
};

// Nothing when the text is not UTF-8. A line end or other control character
// becomes a blank, since a record field is one line of a file.
std::optional<CodePageText> toCodePage437(std::string_view utf8);

// Every code page 437 byte has a Unicode character, so this never fails.
std::string fromCodePage437(std::string_view bytes);

// Code page 437 text of a file as a message shows it: UTF-8, control
// characters (which a terminal would act on) as "?", cut to `longest`
// bytes with "..." after.
std::string shownInMessage(std::string_view bytes, std::size_t longest = std::string_view::npos);

// A character set of the C library's converter, named by the user
// (--charset) or by a contact file (vCard CHARSET), opened once for a run.
// UTF-8 passes through as it is; its checking is toCodePage437's.
class Charset {
 public:
  // Nothing when the C library does not know the set.
  static std::unique_ptr<Charset> named(std::string_view name);
  ~Charset();
  Charset(const Charset&) = delete;
  Charset& operator=(const Charset&) = delete;

  const std::string& name() const { return name_; }
  bool isUtf8() const { return utf8_; }

  struct Decoded {
    std::string utf8;
    // Where a byte (or sequence) the set does not have starts; the text is
    // converted up to it.
    std::optional<std::size_t> badByte;
  };
  Decoded toUtf8(std::string_view text);

  struct Encoded {
    std::string text;
    std::size_t lacking = 0;  // characters the set has not, written as '?'
  };
  Encoded fromUtf8(std::string_view utf8);

  // Whether ASCII text is the same bytes in the set, as the lines of a
  // vCard must be for its values to be read one by one.
  bool keepsAscii();

 private:
  explicit Charset(std::string name);

  std::string name_;
  bool utf8_;
  iconv_t toUtf8_;
  iconv_t fromUtf8_;
};

}  // namespace quil::data
