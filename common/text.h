#pragma once
// Small text helpers shared by the programs.

#include <string>
#include <string_view>

namespace quil {

inline std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(text);
  return out;
}

// A yes answer of a single-key wait, either case.
inline bool isKey(char key, char letter) {
  return key == letter || (letter >= 'A' && letter <= 'Z' && key == letter - 'A' + 'a');
}

// A count with its noun: "1 record", "22 records".
inline std::string plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Takes one line off the front of the bytes, up to its LF (which goes);
// false when no whole line is left.
inline bool takeLine(std::string_view& bytes, std::string_view& line) {
  const std::size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return false;
  line = bytes.substr(0, end);
  bytes.remove_prefix(end + 1);
  return true;
}

}  // namespace quil
