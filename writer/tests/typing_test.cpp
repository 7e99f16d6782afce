/*
 * Types into a running word processor and reads the result back from the screen: text rows,
 * cursor, status fields and counted beeps. With the default left margin the first character stands
 * in column 5, so the width of 70 ends in column 74 and the cursor can stand in column 75, just
 * past it. The cases cover the wrap at that edge, overtyping against insert mode, and what happens
 * when the 500 lines run out.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

TEST(Typing, SeventyLettersWrapTheirLastFiveToTheNextLine) {
  WriterSession s;
  s.start();
  // Without a blank the line is cut five characters before its width, after the 65th, and the
  // cursor follows the five that moved.
  s.type(repeated('a', 60) + repeated('b', 5) + repeated('c', 5));
  EXPECT_EQ(s.textRow(1), repeated('a', 60) + "bbbbb");
  EXPECT_EQ(s.textRow(2), "ccccc");
  EXPECT_EQ(s.cursor(), (std::pair{2, 10}));
  EXPECT_EQ(s.lineField(), "L 2   ");
  EXPECT_EQ(s.columnField(), "C 10 ");
}

TEST(Typing, TheWordCrossingTheMarginMovesWholeAndItsBlankStays) {
  WriterSession s;
  s.start();
  // The 70th character is the y of "sincerely".
  s.type(repeated('x', 60) + " sincerely yours");
  // The last blank is character 61, so "sincerely" leaves row 1 from column 66 on and the rest of
  // the typing continues after it.
  EXPECT_EQ(s.text(1, 5, 70), repeated('x', 60) + std::string(10, ' '));
  EXPECT_EQ(s.textRow(2), "sincerely yours");
  EXPECT_EQ(s.cursor(), (std::pair{2, 20}));
}

TEST(Typing, ABlankNearTheMarginBreaksTheLineWithoutChangingTheNext) {
  for (int column = 69; column <= 73; ++column) {
    WriterSession s;
    s.start();
    s.keys({keys::down, "next line", keys::up, keys::home});
    s.type(repeated('a', column - 5) + " ");
    EXPECT_EQ(s.cursor(), (std::pair{2, 5})) << column;
    EXPECT_EQ(s.textRow(2), "next line") << column;
    EXPECT_EQ(s.textRow(1), repeated('a', column - 5)) << column;
  }
  WriterSession before;
  before.start();
  before.type(repeated('a', 63) + " ");  // at column 68: no break
  EXPECT_EQ(before.cursor(), (std::pair{1, 69}));
}

TEST(Typing, ABlankAtColumn74WrapsNothingAndLeavesTheNextLineBlank) {
  WriterSession s;
  s.start();
  s.type(repeated('a', 69) + " ");
  EXPECT_EQ(s.textRow(1), repeated('a', 69));
  EXPECT_EQ(s.textRow(2), "");
  EXPECT_EQ(s.cursor(), (std::pair{2, 5}));
}

TEST(Typing, AWrapOnTheBottomRowScrollsTheViewBy18Lines) {
  WriterSession s;
  s.start();
  s.press(keys::enter, 22);
  ASSERT_EQ(s.cursor(), (std::pair{23, 5}));
  s.type(repeated('w', 65) + "moved");
  EXPECT_EQ(s.textRow(5), repeated('w', 65)) << "line 23 is now on row 5";
  EXPECT_EQ(s.textRow(6), "moved");
  EXPECT_EQ(s.cursor(), (std::pair{6, 10}));
  EXPECT_EQ(s.lineField(), "L 24  ");
  for (int row = 7; row <= 23; ++row) EXPECT_EQ(s.textRow(row), "") << row;
}

TEST(Typing, InsertModeSplitsALineOfUsedLength67AtTheFirstInsertion) {
  WriterSession s;
  s.start();
  const std::string line = repeated('a', 30) + " " + repeated('b', 36);  // 67 characters
  s.type(line);
  // The cursor stands on the third letter, so the split leaves "aa" with the X and sends the other
  // 65 characters down. After that row 1 is short, and Y and Z split nothing more.
  s.keys({keys::home, keys::right, keys::right, keys::insert, "X"});
  EXPECT_EQ(s.textRow(1), "aaX");
  EXPECT_EQ(s.textRow(2), line.substr(2));
  EXPECT_EQ(s.cursor(), (std::pair{1, 8}));
  EXPECT_EQ(s.screen().cursorStart(), 3) << "insert mode stays on";
  s.type("YZ");
  EXPECT_EQ(s.textRow(1), "aaXYZ");
  EXPECT_EQ(s.textRow(2), line.substr(2));
}

TEST(Typing, InsertModeMovesTheRestOfTheLineRight) {
  WriterSession s;
  s.start();
  s.type("Dear Sir");
  s.keys({keys::home, keys::insert, "My "});
  EXPECT_EQ(s.textRow(1), "My Dear Sir");
  EXPECT_EQ(s.cursor(), (std::pair{1, 8}));
  // Left puts the cursor on the blank after "My", which the x then replaces.
  s.keys({keys::left, "x"});
  EXPECT_EQ(s.textRow(1), "MyxDear Sir") << "Left switches insert mode off";
}

TEST(Typing, OvertypeReplacesTheCharacterUnderTheCursor) {
  WriterSession s;
  s.start();
  s.type("Dear Sir");
  s.keys({keys::home, "F"});
  EXPECT_EQ(s.textRow(1), "Fear Sir");
  EXPECT_EQ(s.cursor(), (std::pair{1, 6}));
}

TEST(Typing, CtrlLIsStoredAndShownLikeACharacter) {
  WriterSession s;
  s.start();
  s.keys({"a", keys::ctrlL, "b"});
  EXPECT_EQ(s.textRow(1), "a♀b");
  EXPECT_EQ(s.cursor(), (std::pair{1, 8}));
}

// Only Right reaches the margin column itself; the character typed there
// goes to the next line after the wrap, never outside the line.
TEST(Typing, ACharacterTypedOnTheMarginColumnGoesToTheNextLine) {
  WriterSession s;
  s.start();
  s.type(repeated('a', 60) + " bcdefgh");  // to column 73
  s.keys({keys::right, keys::right});
  ASSERT_EQ(s.cursor(), (std::pair{1, 75}));
  s.type("X");
  EXPECT_EQ(s.textRow(1), repeated('a', 60) + " bcdefgh");
  EXPECT_EQ(s.textRow(2), "X");
  EXPECT_EQ(s.cursor(), (std::pair{2, 6}));
  EXPECT_EQ(s.text(1, 75, 6), std::string(6, ' ')) << "nothing written past the line";
}

TEST(Typing, ACharacterOnTheMarginOfAFullLineLandsAfterTheMovedText) {
  WriterSession s;
  s.start();
  s.type(repeated('a', 69));
  // With the right margin at 65, line 1 shows 60 letters, no blank, and
  // keeps the other 9 beyond the width.
  s.keys({keys::f(8), keys::enter});
  s.press(keys::left, 10);
  s.keys({keys::enter, keys::end});
  ASSERT_EQ(s.cursor(), (std::pair{1, 65}));
  // The width is now 60 and the cut comes at 55, so 14 letters move: five that showed and nine
  // from beyond the width. X goes between them, in column 10.
  s.type("X");
  EXPECT_EQ(s.textRow(1), repeated('a', 55));
  EXPECT_EQ(s.textRow(2), "aaaaaXaaaaaaaaa") << "X after the letters that showed, the rest after it";
  EXPECT_EQ(s.cursor(), (std::pair{2, 11}));
}

TEST(Typing, NoMoreFreeLinesOnLine499) {
  WriterSession s;
  s.start();
  s.press(keys::enter, 498);
  ASSERT_EQ(s.lineField(), "L 499 ");
  const auto before = s.cursor();
  s.keys({keys::enter});
  // One long pause sounds two silent tones, and row 25 is recorded at each.
  ASSERT_EQ(s.rowsDuringPauses.size(), 2u);
  EXPECT_EQ(s.rowsDuringPauses[0].substr(29, 18), "NO MORE FREE LINES");
  EXPECT_EQ(s.text(25, 1, 5), " TOP ") << "the help lines come back after the pause";
  EXPECT_EQ(s.standardBeeps(), 1);
  EXPECT_EQ(s.longPauses(), 1);
  EXPECT_EQ(s.cursor(), before);
  EXPECT_EQ(s.lineField(), "L 499 ");
  s.keys({keys::down});
  EXPECT_EQ(s.longPauses(), 2);
  EXPECT_EQ(s.lineField(), "L 499 ");
}

// The wrap takes the 500th line without that test; on the 500th line itself
// no line can follow, so the line stays as it is and the short beep sounds.
TEST(Typing, AWrapOnTheLastOfFiveHundredLinesKeepsTheLine) {
  WriterSession s;
  s.start();
  s.press(keys::enter, 498);
  s.type(repeated('a', 65) + "bbbbb");
  ASSERT_EQ(s.lineField(), "L 500 ");
  const int row = s.cursor().first;
  const std::string last = "bbbbb" + repeated('c', 60) + "ddddd";
  // With the five letters already there, the last d is the 70th character: it is kept, but the
  // wrap it calls for is refused with a beep.
  s.type(repeated('c', 60) + "ddddd");
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.textRow(row), last);
  EXPECT_EQ(s.cursor(), (std::pair{row, 75}));
  s.type("e");
  EXPECT_EQ(s.shortBeeps(), 2) << "nothing can be typed on the margin column";
  EXPECT_EQ(s.textRow(row), last);
  EXPECT_EQ(s.text(row, 75, 6), std::string(6, ' '));
  EXPECT_EQ(s.lineField(), "L 500 ");
}

}  // namespace
}  // namespace quil::test
