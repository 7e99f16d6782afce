#pragma once
// Small text helpers shared by the programs.

#include <algorithm>
#include <string>
#include <string_view>

namespace quil {

// Case, wherever the programs pass over it (DOS names, the letters of
// single-key answers), is A to Z against a to z; every other character is
// itself.
constexpr char lowerCaseLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool sameIgnoringCase(char a, char b) { return lowerCaseLetter(a) == lowerCaseLetter(b); }

constexpr bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return sameIgnoringCase(x, y); });
}

// An extension or other ending, without regard to case: "smith.dat" ends
// with ".DAT".
constexpr bool endsWithIgnoringCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && sameIgnoringCase(text.substr(text.size() - end.size()), end);
}

// Name order without regard to case, bytes compared unsigned.
constexpr bool lessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(lowerCaseLetter(x)) < static_cast<unsigned char>(lowerCaseLetter(y));
  });
}

inline std::string repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(text);
  return out;
}

// A yes answer of a single-key wait, either case.
constexpr bool isKey(char key, char letter) { return sameIgnoringCase(key, letter); }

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
