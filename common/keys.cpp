#include "common/keys.h"

#include <cctype>
#include <string_view>

namespace quil::key {

std::uint8_t altLetterScan(char letter) {
  // The keyboard's scan codes follow the rows of the keys, not the alphabet.
  constexpr std::string_view kRowQ = "qwertyuiop";  // 16-25
  constexpr std::string_view kRowA = "asdfghjkl";   // 30-38
  constexpr std::string_view kRowZ = "zxcvbnm";     // 44-50
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (auto at = kRowQ.find(c); at != std::string_view::npos) return static_cast<std::uint8_t>(16 + at);
  if (auto at = kRowA.find(c); at != std::string_view::npos) return static_cast<std::uint8_t>(30 + at);
  if (auto at = kRowZ.find(c); at != std::string_view::npos) return static_cast<std::uint8_t>(44 + at);
  return 0;
}

}  // namespace quil::key
