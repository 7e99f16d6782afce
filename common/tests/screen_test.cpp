/*
 * Drives a screen of 25 rows by 80 columns through its public calls: each Screen test starts from
 * a fresh one, moves the cursor, writes, and reads back text, attributes or the cursor. Rows and
 * columns count from 1, and an attribute packs background and foreground into one byte. The last
 * test covers the conversion between UTF-8 and code page 437, which the first test needs to write
 * its box character.
 */
#include "common/screen.h"

#include <gtest/gtest.h>

#include "common/cp437.h"
#include "common/failure.h"

namespace quil {
namespace {

TEST(Screen, WritesAtTheCursorInTheCurrentColours) {
  Screen screen;
  screen.setColours(14, 0);
  screen.locate(8, 24);
  screen.write(cp("║ December"));
  EXPECT_EQ(screen.utf8Text(8, 24, 10), "║ December");
  EXPECT_EQ(screen.characterAt(8, 24), 186);
  EXPECT_EQ(screen.attributeAt(8, 24), 0x0E);
  EXPECT_EQ(screen.column(), 34);
  // Foreground 31 is 16 + 15: the 16 becomes the blink bit 0x80, the 15 stays as 0x0F, and
  // background 4 adds 0x40, which makes 0xCF.
  screen.setColours(31, 4);
  screen.write("x");
  EXPECT_EQ(screen.attributeAt(8, 34), 0xCF) << "blinking bright white on red";
}

TEST(Screen, BackgroundAboveSevenShowsItsLowBits) {
  Screen screen;
  // 15 keeps only its low three bits, 7, so the attribute is 0x70 and the blink bit stays clear.
  screen.setColours(0, 15);
  screen.write("a");
  EXPECT_EQ(screen.attributeAt(1, 1), 0x70);
}

TEST(Screen, ClearFillsWithTheCurrentBackgroundAndHomesTheCursor) {
  Screen screen;
  screen.locate(10, 10);
  screen.setColours(7, 1);
  screen.clear();
  EXPECT_EQ(screen.attributeAt(25, 80), 0x17);
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, TextPastColumnEightyContinuesOnTheNextRow) {
  Screen screen;
  screen.locate(3, 78);
  // Columns 78 to 80 take "abc"; "de" fills columns 1 and 2 below, leaving the cursor at 3.
  screen.write("abcde");
  EXPECT_EQ(screen.text(3, 78, 3), "abc");
  EXPECT_EQ(screen.text(4, 1, 2), "de");
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 3);
}

TEST(Screen, ClippedTextStopsAtItsLastColumnAndNeverScrolls) {
  struct Case {
    int column;
    int lastColumn;
    const char* text;
    const char* row;  // columns 75 to 80 of row 25 afterwards
  };
  // A last column of 90 is held to 80, and a start beyond the last column (78 after 77) writes
  // nothing.
  for (const Case& c :
       {Case{75, 80, "abcdefgh", "abcdef"}, Case{75, 77, "abcdefgh", "abc   "},
        Case{75, 90, "abcdefgh", "abcdef"}, Case{78, 77, "abc", "      "}, Case{75, 80, "ab", "ab    "}}) {
    SCOPED_TRACE(c.text);
    Screen screen;
    screen.writeAt(1, 1, "top");
    screen.locate(25, c.column);
    screen.writeClipped(c.text, c.lastColumn);
    EXPECT_EQ(screen.text(25, 75, 6), c.row);
    EXPECT_EQ(screen.text(1, 1, 3), "top") << "nothing scrolled";
    EXPECT_EQ(screen.row(), 25);
  }
}

TEST(Screen, WritingTheLastColumnDoesNotMoveOnUntilTheNextCharacter) {
  Screen screen;
  screen.locate(25, 1);
  screen.write(std::string(80, 'x'));
  EXPECT_EQ(screen.row(), 25);
  EXPECT_EQ(screen.text(1, 1, 1), " ") << "no scroll yet";
  screen.write("y");
  EXPECT_EQ(screen.text(24, 1, 3), "xxx") << "scrolled up one row";
  EXPECT_EQ(screen.text(25, 1, 2), "y ");
}

TEST(Screen, LineEndAtTheBottomScrollsTheWholeScreen) {
  Screen screen;
  screen.locate(1, 1);
  screen.write("top");
  screen.locate(25, 1);
  screen.writeLine("bottom");
  EXPECT_EQ(screen.text(24, 1, 6), "bottom");
  EXPECT_EQ(screen.text(1, 1, 3), "   ");
  EXPECT_EQ(screen.scrollCount(), 1u);
}

TEST(Screen, LineBlankTwiceOnRowTwentyFiveLeavesTheCursorAtColumn79) {
  Screen screen;
  screen.locate(25, 1);
  // Twice 39 is 78 blanks, two short of the full row, so nothing wraps or scrolls.
  screen.write(std::string(39, ' '));
  screen.write(std::string(39, ' '));
  EXPECT_EQ(screen.column(), 79);
}

TEST(Screen, TabMovesRightOrToTheNextRow) {
  Screen screen;
  screen.locate(2, 5);
  screen.tab(10);
  EXPECT_EQ(screen.column(), 10);
  // Column 3 lies left of the cursor at 10, so it is reached on the row below.
  screen.tab(3);
  EXPECT_EQ(screen.row(), 3);
  EXPECT_EQ(screen.column(), 3);
}

TEST(Screen, PositionsOutsideTheScreenFailWithCodeFive) {
  Screen screen;
  try {
    screen.locate(26, 1);
    // Without this, a locate that did not throw would pass unnoticed.
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), 5);
  }
  EXPECT_THROW(screen.characterAt(1, 81), Failure);
}

TEST(Cp437, BoxAndShadeCharactersRoundTrip) {
  const std::string text = "╔═╗║╚╝╟─╢░▒▓█";
  EXPECT_EQ(cp(text).size(), 13u);
  EXPECT_EQ(toUtf8(cp(text)), text);
  EXPECT_EQ(static_cast<unsigned char>(cp("░")[0]), 176);
  EXPECT_EQ(static_cast<unsigned char>(cp("▒")[0]), 177);
  EXPECT_EQ(static_cast<unsigned char>(cp("↓")[0]), 25);
  // A character the code page lacks becomes a question mark.
  EXPECT_EQ(cp("€"), "?");
}

}  // namespace
}  // namespace quil
