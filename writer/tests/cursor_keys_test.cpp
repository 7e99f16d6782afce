/*
 * Checks where the cursor and the view go for the movement keys, and what Backspace and Del do to
 * a line. Each test starts a WriterSession on an empty text, sends keys and compares the cursor,
 * given as row and column, or the status fields and text rows. The expected numbers rest on
 * margins at columns 5 and 75, 23 text rows, a page step of 18 lines and a step of 5 when Up
 * leaves row 1.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// A text of this many lines, each holding its number, the cursor on the
// line after the last.
void typeNumberedLines(WriterSession& s, int count) {
  std::vector<KeyEvent> events;
  for (int line = 1; line <= count; ++line) {
    for (const char c : std::to_string(line))
      events.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
    events.push_back(keys::enter);
  }
  s.script(events);
}

TEST(CursorKeys, TabGoesToTheColumnAfterTheNextMultipleOfFour) {
  // The target is one past the next higher multiple of four: 8 gives 12, so column 13, and 70
  // gives 72, so column 73. From 72 on it would be 77, past the margin at 75, and the cursor stays
  // where it is.
  const struct {
    int from, to;
  } cases[] = {{5, 9}, {8, 13}, {9, 13}, {12, 17}, {70, 73}, {72, 72}, {73, 73}, {75, 75}};
  for (const auto& c : cases) {
    WriterSession s;
    s.start();
    s.press(keys::right, c.from - 5);
    s.keys({keys::tab});
    EXPECT_EQ(s.cursor(), (std::pair{1, c.to})) << "from " << c.from;
    EXPECT_EQ(s.textRow(1), "") << "Tab writes nothing";
  }
}

TEST(CursorKeys, ArrowsHomeAndEndMoveWithinTheMargins) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::home});
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  s.keys({keys::left});
  EXPECT_EQ(s.cursor(), (std::pair{1, 5})) << "Left at the margin does nothing";
  EXPECT_EQ(s.shortBeeps(), 0);
  s.keys({keys::end});
  EXPECT_EQ(s.cursor(), (std::pair{1, 14}));
  s.keys({keys::right, keys::right});
  EXPECT_EQ(s.cursor(), (std::pair{1, 16}));
  EXPECT_EQ(s.columnField(), "C 16 ");
  s.keys({keys::ctrlK});
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
}

TEST(CursorKeys, RightOnTheMarginColumnGoesToTheNextLineAsEnterDoes) {
  WriterSession s;
  s.start();
  // Column 5 plus 70 is 75, the right margin itself; the cursor may stand there, and the next
  // Right leaves the line.
  s.press(keys::right, 70);
  EXPECT_EQ(s.cursor(), (std::pair{1, 75}));
  s.keys({keys::right});
  EXPECT_EQ(s.cursor(), (std::pair{2, 5}));
  EXPECT_EQ(s.lineField(), "L 2   ");
}

TEST(CursorKeys, DownAndCtrlJKeepTheColumnEnterGoesToTheMargin) {
  WriterSession s;
  s.start();
  s.type("abc");
  s.keys({keys::down});
  EXPECT_EQ(s.cursor(), (std::pair{2, 8}));
  s.keys({keys::ctrlJ});
  EXPECT_EQ(s.cursor(), (std::pair{3, 8}));
  s.keys({keys::enter});
  EXPECT_EQ(s.cursor(), (std::pair{4, 5}));
  EXPECT_EQ(s.lineField(), "L 4   ");
}

TEST(CursorKeys, UpOnLineOneBeepsAndWithinTheScreenMovesUp) {
  WriterSession s;
  s.start();
  s.keys({keys::up});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({keys::enter, keys::enter, "x", keys::up});
  EXPECT_EQ(s.cursor(), (std::pair{2, 6}));
  EXPECT_EQ(s.lineField(), "L 2   ");
  EXPECT_GE(s.terminal.discarded, 2) << "Up throws the keys typed ahead away";
}

TEST(CursorKeys, UpOnRowOneWithLine20MovesTheViewUpBy5) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 57);
  s.keys({keys::f(1), keys::f(2), keys::pageUp});  // line 58 on row 21, then line 20 on row 1
  ASSERT_EQ(s.lineField(), "L 20  ");
  ASSERT_EQ(s.cursor(), (std::pair{1, 5}));
  s.keys({keys::up});
  EXPECT_EQ(s.lineField(), "L 15  ");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  // The view starts 5 lines higher, at 20 - 5 = 15, so row 23 shows 15 + 22 = 37.
  EXPECT_EQ(s.textRow(1), "15");
  EXPECT_EQ(s.textRow(23), "37");
}

TEST(CursorKeys, UpOnRowOneBelowLine6Beeps) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 30);
  s.keys({keys::f(1)});
  s.press(keys::down, 22);
  s.press(keys::right, 3);
  s.keys({keys::down});  // line 24 runs off the bottom: the view moves by 18
  ASSERT_EQ(s.lineField(), "L 24  ");
  s.press(keys::up, 5);  // to line 19 on row 1
  ASSERT_EQ(s.cursor(), (std::pair{1, 8}));
  s.keys({keys::up});
  EXPECT_EQ(s.textRow(1), "14");
  EXPECT_EQ(s.lineField(), "L 14  ");
  s.keys({keys::pageUp});
  EXPECT_EQ(s.lineField(), "L 1   ");
  s.keys({keys::down, keys::down, keys::down, keys::down, keys::down});
  s.keys({keys::f(1)});
  const int beeps = s.shortBeeps();
  s.keys({keys::pageUp});
  EXPECT_EQ(s.shortBeeps(), beeps + 1) << "PgUp on the first screen";
}

TEST(CursorKeys, PageDownMovesBy18UntilTheLastLineIsOnScreen) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 499);
  s.keys({keys::f(1), keys::pageDown});
  EXPECT_EQ(s.textRow(1), "19");
  EXPECT_EQ(s.lineField(), "L 19  ");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  s.press(keys::pageDown, 25);
  EXPECT_EQ(s.textRow(1), "469");
  EXPECT_EQ(s.textRow(23), "491");
  s.press(keys::pageDown, 1);
  EXPECT_EQ(s.textRow(1), "487");
  const int beeps = s.shortBeeps();
  s.keys({keys::pageDown});
  EXPECT_EQ(s.shortBeeps(), beeps + 1) << "the last line is on screen";
  EXPECT_EQ(s.textRow(1), "487");
}

TEST(CursorKeys, BackspaceRubsOutTheCharacterLeftOfTheCursor) {
  WriterSession s;
  s.start();
  s.type("Dearx");
  s.keys({keys::backspace});
  EXPECT_EQ(s.textRow(1), "Dear");
  EXPECT_EQ(s.cursor(), (std::pair{1, 9}));
  s.keys({keys::home, keys::backspace});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.textRow(1), "Dear");
}

TEST(CursorKeys, DelMovesTheRestOfTheLineLeft) {
  WriterSession s;
  s.start();
  s.type("Deaar Sir");
  s.keys({keys::home, keys::right, keys::right, keys::del});
  EXPECT_EQ(s.textRow(1), "Dear Sir");
  EXPECT_EQ(s.cursor(), (std::pair{1, 7}));
  // The cursor is on column 7, and 68 more make 75, the margin column.
  s.press(keys::right, 68);
  s.keys({keys::del});
  EXPECT_EQ(s.textRow(1), "Dear Sir") << "Del on the margin column changes nothing";
}

}  // namespace
}  // namespace quil::test
