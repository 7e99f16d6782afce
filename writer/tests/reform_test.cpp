#include <gtest/gtest.h>

#include <algorithm>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// A text set up by loading it, so that lines can hold what typing would
// wrap; the cursor then goes down to the given line.
void loadText(WriterSession& s, const std::vector<std::string>& lines, int cursorLine) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  s.writeFile("T", file);
  s.start();
  s.keys({keys::f(6), "T", keys::enter});
  if (cursorLine > 1) s.press(keys::down, cursorLine - 1);
}

std::string words(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? "word" : " word";
  return text;
}

struct ReformCase {
  const char* what;
  std::vector<std::string> text;
  int cursorLine;
  std::vector<std::string> expected;  // rows 1 on, from the left margin
  std::pair<int, int> cursor;
};

TEST(Reform, RefillsTheParagraphAsItsStepsGive) {
  const std::vector<std::string> thirty(30, "word");
  std::vector<std::string> longParagraph{words(14), words(7)};
  longParagraph.resize(21, "");
  longParagraph.resize(30, "word");
  const std::string seventy(70, 'x');
  const ReformCase cases[] = {
      {"three short lines below a blank line off row 1",
       {"Title", "", "Dear Peter", "I hope you're", "well and fit", "", "After"},
       4,
       {"Title", "", "Dear Peter I hope you're well and fit", "", "", "", "After"},
       {3, 42}},
      {"the same from its last line",
       {"Title", "", "Dear Peter", "I hope you're", "well and fit", "", "After"},
       5,
       {"Title", "", "Dear Peter I hope you're well and fit", "", "", "", "After"},
       {3, 42}},
      {"the blank line above on row 1 is refilled too",
       {"", "Dear Peter", "I hope you're", "well and fit", "", "After"},
       3,
       {" Dear Peter I hope you're well and fit", "", "", "", "", "After"},
       {1, 43}},
      {"a next line indented by two blanks is not joined",
       {"Short line", "  Indented next"},
       1,
       {"Short line", "  Indented next"},
       {1, 15}},
      {"an indented first line belongs to the paragraph",
       {"x", "  Indented first", "and more"},
       3,
       {"x", "  Indented first and more", ""},
       {2, 30}},
      {"a 70-character word below is never moved up", {"Start", seventy}, 1, {"Start", seventy}, {2, 75}},
      {"no more than 20 lines below the current one", thirty, 1, longParagraph, {2, 39}},
  };
  for (const ReformCase& c : cases) {
    WriterSession s;
    loadText(s, c.text, c.cursorLine);
    s.keys({keys::f(10)});
    for (std::size_t row = 0; row < std::min<std::size_t>(c.expected.size(), 23); ++row)
      EXPECT_EQ(s.textRow(static_cast<int>(row) + 1), c.expected[row]) << c.what << ", row " << row + 1;
    EXPECT_EQ(s.cursor(), c.cursor) << c.what;
    // What the screen shows is the text itself.
    s.keys({keys::f(5), "OUT", keys::enter});
    const std::string saved = s.readFile("OUT.LTR");
    std::string expectedStart;
    for (const std::string& line : c.expected) expectedStart += line + "\r\n";
    EXPECT_EQ(saved.substr(0, expectedStart.size()), expectedStart) << c.what;
  }
}

TEST(Reform, AWordIsMovedUpOnlyWhenItEndsBeforeTheLastColumn) {
  // 60 characters, then a word of 8 with its blank: 60 + 1 + 8 = 69 fits
  // (the blank after the moved word takes character 70, the margin column
  // stays free); a word of 9 does not.
  const std::string sixty = std::string(59, 'a') + "b";
  for (const auto& [word, joins] :
       {std::pair{std::string("12345678"), true}, {std::string("123456789"), false}}) {
    WriterSession s;
    loadText(s, {sixty, word + " end"}, 1);
    s.keys({keys::f(10)});
    if (joins) {
      EXPECT_EQ(s.textRow(1), sixty + " " + word) << word;
      EXPECT_EQ(s.textRow(2), "end") << word;
    } else {
      EXPECT_EQ(s.textRow(1), sixty) << word;
      EXPECT_EQ(s.textRow(2), word + " end") << word;
    }
  }
}

TEST(Reform, AParagraphPastTheBottomRowLeavesTheCursorOnRow23) {
  std::vector<std::string> text(30, "word");
  WriterSession s;
  loadText(s, text, 10);
  s.keys({keys::f(10)});
  // Lines 1 to 30 are one paragraph, refilled from line 1 to line 30 (10 +
  // 20): 14 words, 14 words and 2 words, then blank lines.
  EXPECT_EQ(s.textRow(1), words(14));
  EXPECT_EQ(s.textRow(2), words(14));
  EXPECT_EQ(s.textRow(3), words(2));
  EXPECT_EQ(s.textRow(4), "");
  EXPECT_EQ(s.cursor(), (std::pair{23, 5})) << "the column does not change";
  EXPECT_EQ(s.lineField(), "L 23  ");
}

// A paragraph that began above the screen and shrank into lines above it:
// the view moves so that the cursor, after the paragraph's end, is seen.
TEST(Reform, AParagraphEndingAboveTheScreenBringsItsEndToRowOne) {
  WriterSession s;
  loadText(s, std::vector<std::string>(30, "word"), 1);
  s.keys({keys::f(2), keys::up});
  ASSERT_EQ(s.cursor(), (std::pair{20, 5}));
  s.keys({keys::f(10)});
  EXPECT_EQ(s.textRow(1), words(2));
  EXPECT_EQ(s.cursor(), (std::pair{1, 14}));
  EXPECT_EQ(s.lineField(), "L 3   ");
  s.keys({keys::f(1)});
  EXPECT_EQ(s.textRow(1), words(14));
  EXPECT_EQ(s.textRow(2), words(14));
}

}  // namespace
}  // namespace quil::test
