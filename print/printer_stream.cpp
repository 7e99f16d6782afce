#include "print/printer_stream.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace quil::print {
namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kShiftOut = 14;
constexpr std::uint8_t kShiftIn = 15;
constexpr std::uint8_t kCancelCondensed = 18;
constexpr std::uint8_t kCancelDoubleWidth = 20;
constexpr std::uint8_t kEscape = 27;

constexpr int kTabStopCharacters = 8;

std::size_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

// How many bytes follow an Esc command the printer does not carry out,
// from the bytes after the command letter; nothing when the stream ends
// first. The common 9-pin set and its usual relatives: settings with one
// or two parameters, bit images with their counted data, and the lists
// ended by a NUL.
std::optional<std::size_t> parameterLength(std::uint8_t command, std::string_view after) {
  const auto fixed = [&](std::size_t length) -> std::optional<std::size_t> {
    if (after.size() < length) return std::nullopt;
    return length;
  };
  const auto counted = [&](std::size_t lowAt, std::size_t header,
                           std::size_t bytesPerColumn) -> std::optional<std::size_t> {
    if (after.size() < lowAt + 2) return std::nullopt;
    const std::size_t columns = byteAt(after, lowAt) + 256 * byteAt(after, lowAt + 1);
    return fixed(header + columns * bytesPerColumn);
  };
  const auto toNul = [&](std::size_t from, std::size_t most) -> std::optional<std::size_t> {
    for (std::size_t i = from; i < after.size() && i < from + most + 1; ++i)
      if (after[i] == '\0') return i + 1;
    if (after.size() < from + most + 1) return std::nullopt;
    return from + most + 1;
  };
  switch (command) {
    case 'C':  // page length in lines, or Esc C NUL n in inches
      if (after.empty()) return std::nullopt;
      return fixed(after[0] == '\0' ? 2 : 1);
    case 'N':
    case 'Q':
    case 'l':
    case 'R':
    case 'S':
    case 'U':
    case 'x':
    case 'k':
    case 't':
    case 'p':
    case 's':
    case 'j':
    case 'a':
    case 'I':
    case 'i':
    case 'm':
    case 'r':
    case '/':
    case 'q':
    case '%':
    case 25:  // Esc EM: the sheet feeder's bin
      return fixed(1);
    case 'e':
    case 'f':
    case '$':
    case '\\':
    case '?':
      return fixed(2);
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':  // bit images: n1 n2, then n1 + 256 n2 bytes
      return counted(0, 2, 1);
    case '*':  // m n1 n2 and the columns; the 24-pin modes take three bytes a column
      if (after.empty()) return std::nullopt;
      return counted(1, 3, byteAt(after, 0) >= 32 ? 3 : 1);
    case '^':  // 9-pin graphics: two bytes a column
      return counted(1, 3, 2);
    case '(':  // Esc ( c nL nH and nL + 256 nH bytes
      return counted(1, 3, 1);
    case 'B':  // vertical tabs, at most 16 and a NUL
      return toNul(0, 16);
    case 'D':  // horizontal tabs, at most 32 and a NUL
      return toNul(0, 32);
    case 'b':  // a channel's vertical tabs
      return toNul(1, 16);
    case ':':  // NUL n NUL: the ROM characters copied
      return fixed(3);
    case '&': {  // NUL n m, then for each character an attribute and 11 columns
      if (after.size() < 3) return std::nullopt;
      const std::size_t first = byteAt(after, 1);
      const std::size_t last = byteAt(after, 2);
      return fixed(3 + (last >= first ? last - first + 1 : 0) * 12);
    }
    default:
      return 0;
  }
}

class Carriage {
 public:
  explicit Carriage(int linesPerPage) : formLength_(std::max(1, linesPerPage) * kLineSpacing) {
    layout_.pages.emplace_back();
  }

  void feed(std::string_view stream) {
    for (std::size_t i = 0; i < stream.size() && !layout_.cutAtMostPages; ++i) {
      const auto code = static_cast<std::uint8_t>(stream[i]);
      if (code == kEscape) {
        const std::optional<std::size_t> length = command(stream.substr(i + 1));
        if (!length) break;
        i += *length;
      } else if (code >= 32) {
        strike(code);
      } else {
        control(code);
      }
    }
  }

  StreamLayout layout() && {
    auto& pages = layout_.pages;
    while (pages.size() > 1 && pages.back().characters.empty()) pages.pop_back();
    return std::move(layout_);
  }

 private:
  // The command after an Esc, with its parameters: how many bytes it
  // takes, or nothing when the stream ends in the middle of it.
  std::optional<std::size_t> command(std::string_view rest) {
    if (rest.empty()) return std::nullopt;
    const auto letter = static_cast<std::uint8_t>(rest[0]);
    const std::string_view after = rest.substr(1);
    switch (letter) {
      case '@':
        reset();
        return 1;
      case 'E':
        emphasized_ = true;
        return 1;
      case 'F':
        emphasized_ = false;
        return 1;
      case 'G':
        doubleStrike_ = true;
        return 1;
      case 'H':
        doubleStrike_ = false;
        return 1;
      case '4':
        italic_ = true;
        return 1;
      case '5':
        italic_ = false;
        return 1;
      case 'M':
        elite_ = true;
        return 1;
      case 'P':
        elite_ = false;
        return 1;
      case kShiftOut:
        lineWide_ = true;
        return 1;
      case kShiftIn:
        condensed_ = true;
        return 1;
      case '0':
        lineSpacing_ = kUnitsDownPerInch / 8;
        return 1;
      case '1':
        lineSpacing_ = 7 * kUnitsDownPerInch / 72;
        return 1;
      case '2':
        lineSpacing_ = kLineSpacing;
        return 1;
      case '-':
      case 'W':
      case 'w':
      case '3':
      case 'A':
      case 'J':
      case '!':
        // One parameter: its lowest bit says on or off (1 or "1", 0 or
        // "0"), or it is a number.
        if (after.empty()) return std::nullopt;
        setting(letter, static_cast<std::uint8_t>(after[0]));
        return 2;
      default: {
        const std::optional<std::size_t> length = parameterLength(letter, after);
        if (!length) return std::nullopt;
        ++layout_.skippedCommands[letter];
        return 1 + *length;
      }
    }
  }

  void setting(std::uint8_t letter, int n) {
    const bool on = (n & 1) != 0;
    switch (letter) {
      case '-':
        underline_ = on;
        break;
      case 'W':
        wide_ = on;
        break;
      case 'w':
        doubleHeight_ = on;
        break;
      case '3':
        lineSpacing_ = n;
        break;
      case 'A':
        lineSpacing_ = n * kUnitsDownPerInch / 72;
        break;
      case 'J':
        advancePaper(n);
        break;
      default:  // '!': the master select, one mode a bit
        elite_ = (n & 1) != 0;
        condensed_ = (n & 4) != 0;
        emphasized_ = (n & 8) != 0;
        doubleStrike_ = (n & 16) != 0;
        wide_ = (n & 32) != 0;
        italic_ = (n & 64) != 0;
        underline_ = (n & 128) != 0;
        break;
    }
  }

  void reset() {
    emphasized_ = doubleStrike_ = lineWide_ = wide_ = condensed_ = elite_ = false;
    italic_ = underline_ = doubleHeight_ = false;
    lineSpacing_ = kLineSpacing;
  }

  void control(std::uint8_t code) {
    switch (code) {
      case kCarriageReturn:
        x_ = 0;
        lineWide_ = false;
        break;
      case kLineFeed:
        advancePaper(lineSpacing_);
        lineWide_ = false;
        break;
      case kFormFeed:
        newPage();
        x_ = 0;
        lineWide_ = false;
        break;
      case kShiftOut:
        lineWide_ = true;
        break;
      case kCancelDoubleWidth:
        lineWide_ = false;
        break;
      case kShiftIn:
        condensed_ = true;
        break;
      case kCancelCondensed:
        condensed_ = false;
        break;
      case kBackspace:
        x_ = std::max(0, x_ - characterWidth());
        break;
      case kTab: {
        // A tab past the carriage's end is ignored, as the printer does.
        const int stop = kTabStopCharacters * pitchWidth();
        const int next = (x_ / stop + 1) * stop;
        if (next < kCarriageWidth) x_ = next;
        break;
      }
      default:
        break;
    }
  }

  // Elite wins over condensed: a 9-pin head cannot condense elite.
  int pitchWidth() const { return elite_ ? kEliteWidth : condensed_ ? kCondensedWidth : kPicaWidth; }
  bool doubleWidth() const { return lineWide_ || wide_; }
  int characterWidth() const { return pitchWidth() * (doubleWidth() ? 2 : 1); }

  void strike(std::uint8_t code) {
    const int width = characterWidth();
    if (x_ + width > kCarriageWidth) {
      x_ = 0;
      advancePaper(lineSpacing_);
      if (layout_.cutAtMostPages) return;
    }
    // An underlined blank still leaves its stretch of the line.
    if (leavesInk(code) || underline_) {
      layout_.pages.back().characters.push_back({x_, y_, code, static_cast<std::uint8_t>(width),
                                                 emphasized_ || doubleStrike_, doubleWidth(), underline_,
                                                 italic_, doubleHeight_});
    }
    x_ += width;
  }

  // Past a perforation the paper goes on onto the next page.
  void advancePaper(int units) {
    y_ += units;
    while (y_ >= formLength_ && !layout_.cutAtMostPages) {
      y_ -= formLength_;
      addPage();
    }
  }

  void newPage() {
    y_ = 0;
    addPage();
  }

  void addPage() {
    if (layout_.pages.size() == kMostPages)
      layout_.cutAtMostPages = true;
    else
      layout_.pages.emplace_back();
  }

  int formLength_;
  StreamLayout layout_;
  int x_ = 0;
  int y_ = 0;
  int lineSpacing_ = kLineSpacing;
  bool emphasized_ = false;
  bool doubleStrike_ = false;
  bool lineWide_ = false;  // shift-out, to the line's end
  bool wide_ = false;      // Esc W, until cancelled
  bool condensed_ = false;
  bool elite_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool doubleHeight_ = false;
};

}  // namespace

StreamLayout layOutStream(std::string_view stream, int linesPerPage) {
  Carriage carriage(linesPerPage);
  carriage.feed(stream);
  return std::move(carriage).layout();
}

bool leavesInk(const StreamLayout& layout) {
  return std::any_of(layout.pages.begin(), layout.pages.end(),
                     [](const PrintedPage& page) { return !page.characters.empty(); });
}

}  // namespace quil::print
