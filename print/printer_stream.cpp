#include "print/printer_stream.h"

#include <algorithm>
#include <cstddef>

namespace quil::print {
namespace {

constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kShiftOut = 14;
constexpr std::uint8_t kCancelDoubleWidth = 20;
constexpr std::uint8_t kEscape = 27;

// Blank and the code page's non-breaking blank strike no dots.
bool leavesInk(std::uint8_t code) { return code != ' ' && code != 255; }

class Carriage {
 public:
  explicit Carriage(int linesPerPage) : linesPerPage_(std::max(1, linesPerPage)) { pages_.emplace_back(); }

  void feed(std::string_view stream) {
    for (std::size_t i = 0; i < stream.size() && !cut_; ++i) {
      const auto code = static_cast<std::uint8_t>(stream[i]);
      if (code == kEscape) {
        if (i + 1 == stream.size()) break;
        command(static_cast<std::uint8_t>(stream[++i]));
      } else if (code >= 32) {
        strike(code);
      } else {
        control(code);
      }
    }
  }

  StreamLayout layout() && {
    while (pages_.size() > 1 && pages_.back().characters.empty()) pages_.pop_back();
    return {std::move(pages_), cut_};
  }

 private:
  void command(std::uint8_t letter) {
    switch (letter) {
      case '@':
        emphasized_ = doubleStrike_ = doubleWidth_ = false;
        break;
      case 'E':
        emphasized_ = true;
        break;
      case 'F':
        emphasized_ = false;
        break;
      case 'G':
        doubleStrike_ = true;
        break;
      case 'H':
        doubleStrike_ = false;
        break;
      default:
        break;
    }
  }

  void control(std::uint8_t code) {
    switch (code) {
      case kCarriageReturn:
        column_ = 0;
        doubleWidth_ = false;
        break;
      case kLineFeed:
        advanceLine();
        doubleWidth_ = false;
        break;
      case kFormFeed:
        newPage();
        column_ = 0;
        doubleWidth_ = false;
        break;
      case kShiftOut:
        doubleWidth_ = true;
        break;
      case kCancelDoubleWidth:
        doubleWidth_ = false;
        break;
      default:
        break;
    }
  }

  void strike(std::uint8_t code) {
    const int width = doubleWidth_ ? 2 : 1;
    if (column_ + width > kCarriageColumns) {
      column_ = 0;
      advanceLine();
      if (cut_) return;
    }
    if (leavesInk(code))
      pages_.back().characters.push_back({line_, column_, code, emphasized_ || doubleStrike_, doubleWidth_});
    column_ += width;
  }

  void advanceLine() {
    if (++line_ == linesPerPage_) newPage();
  }

  void newPage() {
    line_ = 0;
    if (pages_.size() == kMostPages)
      cut_ = true;
    else
      pages_.emplace_back();
  }

  int linesPerPage_;
  std::vector<PrintedPage> pages_;
  int line_ = 0;
  int column_ = 0;
  bool emphasized_ = false;
  bool doubleStrike_ = false;
  bool doubleWidth_ = false;
  bool cut_ = false;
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
