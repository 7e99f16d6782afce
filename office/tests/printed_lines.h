#pragma once
// Expected printer bytes, written the way a reader counts paper columns.

#include <algorithm>
#include <string>

namespace quil::test {

// A line of text starting at a paper column.
inline std::string lineAt(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text + "\r\n";
}
inline std::string emptyLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "\r\n";
  return lines;
}
inline int lineCount(const std::string& bytes) {
  int lines = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
  return lines;
}

}  // namespace quil::test
