#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

TEST(Margins, TheRulerShowsBothMarginsAndTheLeftPhaseMessage) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(8)});
  EXPECT_SCREEN_GOLDEN(s.screen(), "margins_left_phase");
  EXPECT_COLOURS_GOLDEN(s.screen(), "margins_left_phase");
  EXPECT_FALSE(s.screen().cursorVisible());
  s.keys({keys::enter});
  EXPECT_EQ(s.text(25, 1, 78),
            "  MOVE CURSOR TO RIGHT MARGIN SETTING AND PRESS ENTER WHEN POSITIONED         ");
  EXPECT_EQ(s.screen().attributeAt(25, 1), 0x40) << "black on red";
}

TEST(Margins, ArrowsMoveTheMarginsWithinTheirLimits) {
  const struct {
    int leftPresses;  // negative: Left, positive: Right
    int rightPresses;
    int left, right;
  } cases[] = {
      {-10, 0, 1, 75},   // the left margin stops at column 1
      {+80, 0, 65, 75},  // ... and 10 columns before the right one
      {0, +10, 5, 80},   // the right margin stops at column 80
      {0, -80, 5, 15},   // ... and 10 columns after the left one
      {-2, -5, 3, 70},
  };
  for (const auto& c : cases) {
    WriterSession s;
    s.start();
    s.keys({keys::f(8)});
    s.press(c.leftPresses < 0 ? keys::left : keys::right, std::abs(c.leftPresses));
    EXPECT_EQ(s.text(1, c.left, 2), "►-") << c.left;
    s.keys({keys::enter});
    s.press(c.rightPresses < 0 ? keys::left : keys::right, std::abs(c.rightPresses));
    EXPECT_EQ(s.text(1, c.right - 1, 2), "-◄") << c.right;
    s.keys({keys::enter});
    EXPECT_EQ(s.cursor(), (std::pair{1, c.left}));
    EXPECT_EQ(s.text(1, 1, 80).find_first_of("-►◄"), std::string::npos) << "the ruler is gone";
    s.type(std::string(80, 'm'));
    const int width = c.right - c.left;
    EXPECT_EQ(s.text(1, c.left, width),
              std::string(static_cast<std::size_t>(width - 5), 'm') + std::string(5, ' '))
        << "the text wraps at the new right margin";
    EXPECT_GE(s.cursor().first, 2);
  }
}

TEST(Margins, OtherKeysOnlyRefreshTheColumnField) {
  WriterSession s;
  s.start();
  s.keys({keys::f(8), keys::right, keys::right});
  s.keys({"x", keys::up});
  EXPECT_EQ(s.text(25, 74, 5), "C  7 ");
  EXPECT_EQ(s.text(1, 7, 2), "►-");
  s.keys({keys::enter, keys::left, "q"});
  EXPECT_EQ(s.text(25, 74, 5), "C  74");
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1, 7), "") << "the x and the q were not typed";
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "the help lines come back";
}

// Narrower margins cut line 1 at once; every other line keeps its text,
// shown beyond the new margin, until it is next used.
TEST(Margins, LongerLinesAreCutWhenTheyAreNextUsed) {
  WriterSession s;
  s.start();
  s.type(std::string(60, 'a') + " bcdefghi");
  s.keys({keys::enter});
  s.type(std::string(60, 'c') + " dddddddd");
  s.keys({keys::f(1), keys::f(8), keys::enter});
  s.press(keys::left, 30);  // right margin 45, width 40
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), std::string(40, 'a'));
  EXPECT_EQ(s.textRow(2), std::string(60, 'c') + " dddddddd") << "shown as it was";
  s.keys({keys::down, keys::end});
  EXPECT_EQ(s.cursor(), (std::pair{2, 45})) << "the line was fitted when it was loaded";
  s.keys({keys::up, keys::f(1)});
  EXPECT_EQ(s.textRow(2), std::string(40, 'c'));
  EXPECT_EQ(s.text(2, 45, 36), std::string(36, ' '));
}

TEST(Margins, APageBreakStaysWholeOnANarrowLine) {
  WriterSession s;
  s.start();
  s.keys({keys::altF(2), keys::f(1), keys::f(8), keys::enter});
  s.press(keys::left, 60);  // right margin 15, width 10
  s.keys({keys::enter, keys::f(1)});
  EXPECT_EQ(s.textRow(1), "**PAGE BREAK**");
}

}  // namespace
}  // namespace quil::test
