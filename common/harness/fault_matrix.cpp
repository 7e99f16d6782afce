/*
 * Works out where in a file's bytes a fault should strike, sets that byte budget on the fake file
 * system, and counts afterwards which lines did not survive. Both the fault points and the count
 * rest on fileLines(), so they agree on where a line ends.
 */
#include "common/harness/fault_matrix.h"

#include <algorithm>

#include "common/files.h"

namespace quil::test {

const char* faultName(Fault fault) { return fault == Fault::Read ? "read error" : "disk full"; }

std::vector<std::string> fileLines(std::string_view fileBytes) {
  const std::size_t end = fileBytes.find(kEndMark);
  if (end != std::string_view::npos) fileBytes = fileBytes.substr(0, end);
  std::vector<std::string> lines;
  while (!fileBytes.empty()) {
    const std::size_t lineEnd = fileBytes.find('\n');
    std::string_view line = fileBytes.substr(0, lineEnd);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // Without the npos case, npos + 1 would wrap to 0 and an unterminated last line would be taken
    // forever.
    fileBytes = lineEnd == std::string_view::npos ? std::string_view() : fileBytes.substr(lineEnd + 1);
  }
  return lines;
}

// For the lines "AB" and "" the costs are 4 and 2, giving 1, 3 and 5, plus 6 for a write.
std::vector<long long> faultPoints(std::string_view fileBytes, Fault fault) {
  std::vector<long long> points;
  long long before = 0;
  for (const std::string& line : fileLines(fileBytes)) {
    const auto cost = static_cast<long long>(line.size()) + 2;
    points.push_back(before + 1);
    if (cost > 2) points.push_back(before + cost - 1);
    before += cost;
  }
  if (fault == Fault::Write) points.push_back(before);
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

void arm(FakeFileSystem& files, Fault fault, long long point) {
  // Clears the other kind's budget too, so only one of them can strike.
  disarm(files);
  if (fault == Fault::Read)
    files.faults().readBytesLeft = point;
  else
    files.faults().diskBytesLeft = point;
}

void disarm(FakeFileSystem& files) {
  files.faults().readBytesLeft.reset();
  files.faults().diskBytesLeft.reset();
}

long long linesLost(std::string_view before, std::string_view after) {
  const std::vector<std::string> was = fileLines(before);
  const std::vector<std::string> is = fileLines(after);
  long long lost = 0;
  for (std::size_t i = 0; i < was.size(); ++i)
    if (i >= is.size() || is[i] != was[i]) ++lost;
  return lost;
}

}  // namespace quil::test
