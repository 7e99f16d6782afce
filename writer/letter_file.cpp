#include "writer/letter_file.h"

#include <algorithm>

namespace quil {

std::vector<std::string> letterFileLines(const TextBuffer& text) {
  std::vector<std::string> fileLines;
  const int last = text.lastLine();
  for (int line = 1; line <= last; ++line) {
    const std::string& stored = text.line(line);
    if (isPageBreak(stored))
      fileLines.emplace_back(1, kFormFeed);
    else
      fileLines.push_back(stored.substr(0, static_cast<std::size_t>(usedLength(stored))));
  }
  return fileLines;
}

void writeLetterFile(FileSystem& files, std::string_view name, const std::vector<std::string>& fileLines) {
  FileWriter file = files.openToWrite(name);
  for (const std::string& fileLine : fileLines) file.writeLine(fileLine);
  file.close();
}

std::string textLineFromFile(std::string_view fileLine) {
  if (fileLine.find(kFormFeed) != std::string_view::npos) return std::string(kPageBreakMarker);
  return std::string(fileLine);
}

Margins marginsToHold(std::size_t length, const Margins& current) {
  if (length <= static_cast<std::size_t>(current.width())) return current;
  Margins wider;
  const auto fitting = std::min<std::size_t>(length, static_cast<std::size_t>(Margins::kRightmost));
  wider.left = (Margins::kRightmost - static_cast<int>(fitting)) / 2;
  wider.right = Margins::kRightmost - wider.left;
  // A line of 79 characters or more would start left of the screen's first
  // column: it gets columns 1 to 80 and is cut to the 79 characters they
  // hold.
  if (wider.left < 1) wider = Margins{1, Margins::kRightmost};
  return wider;
}

}  // namespace quil
