/*
 * Turns an unsaved text into bytes and back, and decides when those bytes must be written or
 * removed. keepIfChanged() asks three questions, the cheapest first: whether the revision moved,
 * whether the lines differ from what the file holds, and whether margins or lines differ from the
 * last copy. agreesWithFile() has to be called after a load or save, because it sets the file
 * lines that the second question compares with.
 */
#include "writer/letter_copy.h"

#include <algorithm>
#include <charconv>

#include "common/clock_text.h"
#include "common/text.h"
#include "writer/letter_file.h"

namespace quil {
namespace {

constexpr std::string_view kHeading = "QUIL LETTER 1";

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the check of the end refuses "12x".
  // A minus sign does pass, which is why the callers test the range themselves.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool nothingButBlankLines(const std::vector<std::string>& fileLines) {
  return std::all_of(fileLines.begin(), fileLines.end(),
                     [](const std::string& line) { return line.empty(); });
}

}  // namespace

std::vector<std::string> keptLines(const TextBuffer& text) {
  std::vector<std::string> lines;
  const int last = text.lastLine();
  for (int number = 1; number <= last; ++number) {
    const std::string& line = text.line(number);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the line is
    // kept as an empty string.
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return lines;
}

// A heading, the margins, when it was written, the number of lines, then
// each line as its length and its bytes: a line may hold any byte.
std::string encodeLetterCopy(const KeptLetter& letter) {
  std::string bytes(kHeading);
  bytes += '\n' + std::to_string(letter.margins.left) + ' ' + std::to_string(letter.margins.right) + '\n';
  bytes += letter.written + '\n' + std::to_string(letter.lines.size()) + '\n';
  for (const std::string& line : letter.lines) bytes += std::to_string(line.size()) + '\n' + line + '\n';
  return bytes;
}

std::optional<KeptLetter> decodeLetterCopy(std::string_view bytes) {
  std::string_view heading, margins, written, count;
  if (!takeLine(bytes, heading) || heading != kHeading) return std::nullopt;
  if (!takeLine(bytes, margins) || !takeLine(bytes, written) || !takeLine(bytes, count)) return std::nullopt;
  const std::size_t blank = margins.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto left = wholeNumber(margins.substr(0, blank));
  const auto right = wholeNumber(margins.substr(blank + 1));
  if (!left || !right || *left < 1 || *left + Margins::kClosest > *right || *right > Margins::kRightmost)
    return std::nullopt;
  const auto lines = wholeNumber(count);
  if (!lines || *lines < 1 || *lines > LineTable::kLastSlot) return std::nullopt;
  KeptLetter letter{Margins{*left, *right}, std::string(written), {}};
  for (int number = 0; number < *lines; ++number) {
    std::string_view lengthText;
    if (!takeLine(bytes, lengthText)) return std::nullopt;
    const auto length = wholeNumber(lengthText);
    // The length must leave room for the newline that closes the line: with "ab" and its newline
    // left, 2 passes and 3 is refused before the index could run past the end.
    if (!length || *length < 0 || static_cast<std::size_t>(*length) >= bytes.size() ||
        bytes[static_cast<std::size_t>(*length)] != '\n')
      return std::nullopt;
    letter.lines.emplace_back(bytes.substr(0, static_cast<std::size_t>(*length)));
    bytes.remove_prefix(static_cast<std::size_t>(*length) + 1);
  }
  // Bytes left over mean that the count and the lines disagree, so the whole copy is refused.
  if (!bytes.empty()) return std::nullopt;
  return letter;
}

void LetterCopy::agreesWithFile(const TextBuffer& text) {
  fileLines_ = letterFileLines(text);
  // Without this an unchanged revision would end keepIfChanged() at once, and a copy made before
  // the save would stay on disk.
  compared_.reset();
  keepIfChanged(text);
}

std::optional<int> LetterCopy::keepIfChanged(const TextBuffer& text) {
  if (compared_ == text.revision()) return std::nullopt;
  compared_ = text.revision();
  const std::vector<std::string> fileLines = letterFileLines(text);
  if (fileLines == fileLines_ || nothingButBlankLines(fileLines)) {
    // remove() also forgets the compared revision, so the next call compares the lines once more
    // and then settles.
    if (kept_) remove();
    troubleTold_ = false;
    return std::nullopt;
  }
  std::vector<std::string> lines = keptLines(text);
  if (kept_ && kept_->margins == text.margins() && kept_->lines == lines) return std::nullopt;
  const LocalTime now = clock_.now();
  KeptLetter letter{text.margins(), dateText(now) + " " + timeText(now), std::move(lines)};
  if (const std::optional<int> trouble = file_.write(encodeLetterCopy(letter))) {
    // The copy on disk, if any, is the last one written, whole; the next
    // wait tries again.
    kept_.reset();
    compared_.reset();
    // Only the first of several failures in a row is reported; a write that succeeds, or a text
    // that needs no copy, makes the next failure count as new.
    if (troubleTold_) return std::nullopt;
    troubleTold_ = true;
    return trouble;
  }
  kept_ = std::move(letter);
  troubleTold_ = false;
  return std::nullopt;
}

void LetterCopy::keptAs(const TextBuffer& text) {
  // The time can stay empty, since only margins and lines are compared later. The file lines are
  // left alone, so the text still counts as unsaved.
  kept_ = KeptLetter{text.margins(), {}, keptLines(text)};
  compared_ = text.revision();
}

void LetterCopy::remove() {
  kept_.reset();
  compared_.reset();
  file_.remove();
}

std::optional<KeptLetter> LetterCopy::read() const {
  const std::optional<std::string> bytes = file_.read();
  if (!bytes) return std::nullopt;
  return decodeLetterCopy(*bytes);
}

}  // namespace quil
