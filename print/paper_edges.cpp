/*
 * Finds the characters whose cells reach past the paper and words a message for each line and
 * edge. textOffThePaper takes each character's box from cellOf, tests it with edgesPassed, gathers
 * the offenders of a page by line and edge, and has textOf spell out each group. The limit on
 * messages runs across all pages.
 */
#include "print/paper_edges.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "common/cp437.h"

namespace quil::print {
namespace {

// Less than a hundredth of a point is rounding, not ink off the paper.
constexpr double kTolerance = 0.01;

// The order is shared with kEdgeNames and with the array edgesPassed returns; change all three
// together.
enum Edge { kLeft, kRight, kTop, kLower, kEdges };
constexpr std::array<std::string_view, kEdges> kEdgeNames{"left", "right", "top", "lower"};

// A character over a corner passes two edges and is reported under both.
std::array<bool, kEdges> edgesPassed(const CellBox& cell, const Form& form) {
  return {cell.left<-kTolerance, cell.right> form.pageWidth + kTolerance,
          cell.top<-kTolerance, cell.bottom> form.pageHeight + kTolerance};
}

// The characters of one line past one edge, in the order of the line, a
// blank where the line has a gap.
struct Overflow {
  // These point into the caller's pages, which must stay unchanged while the groups are in use.
  std::vector<const PrintedCharacter*> characters;
};

std::string textOf(std::vector<const PrintedCharacter*> characters) {
  std::stable_sort(characters.begin(), characters.end(),
                   [](const PrintedCharacter* a, const PrintedCharacter* b) { return a->x < b->x; });
  std::string text;
  // The position just after the last character, or -1 before the first. A gap of any width gives
  // one blank; overstruck characters give none.
  int next = -1;
  for (const PrintedCharacter* character : characters) {
    if (next >= 0 && character->x > next) text += ' ';
    appendUtf8(text, unicodeOf(character->code));
    next = character->x + character->width;
  }
  return text;
}

}  // namespace

std::vector<std::string> textOffThePaper(const std::vector<PrintedPage>& pages, const Form& form,
                                         Nudge nudge) {
  std::vector<std::string> reports;
  std::size_t unreported = 0;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    // By line, then edge: a message for each.
    std::map<std::pair<int, int>, Overflow> overflows;
    for (const PrintedCharacter& character : pages[page].characters) {
      const auto passed = edgesPassed(cellOf(character, form, nudge), form);
      for (int edge = 0; edge < kEdges; ++edge)
        if (passed[static_cast<std::size_t>(edge)])
          overflows[{character.line(), edge}].characters.push_back(&character);
    }
    for (const auto& [where, overflow] : overflows) {
      // With 25 groups, 20 get messages and the last entry counts the other 5.
      if (reports.size() == kMostEdgeReports) {
        ++unreported;
        continue;
      }
      reports.push_back("page " + std::to_string(page + 1) + ", line " + std::to_string(where.first + 1) +
                        ": \"" + textOf(overflow.characters) + "\" runs past the " +
                        std::string(kEdgeNames[static_cast<std::size_t>(where.second)]) +
                        " edge of the paper");
    }
  }
  if (unreported > 0)
    reports.push_back("and " + std::to_string(unreported) + " more lines run past the paper's edges");
  return reports;
}

}  // namespace quil::print
