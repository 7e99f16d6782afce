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

}  // namespace quil
