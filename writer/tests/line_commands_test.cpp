/*
 * Drives whole editor sessions by key presses and checks the line commands through what the screen
 * shows afterwards. A test starts a session, fills it with text, presses function keys and reads
 * back the rows, the cursor and the line field. Numbered lines hold their own number as text, so a
 * row's content tells how far the view has scrolled. Text starts at column 5, and rows 1 to 23
 * show it.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

void typeNumberedLines(WriterSession& s, int count) {
  std::vector<KeyEvent> events;
  for (int line = 1; line <= count; ++line) {
    if (line > 1) events.push_back(keys::enter);
    for (const char c : std::to_string(line))
      events.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
  }
  s.script(events);
}

TEST(LineCommands, TopShowsTheFirstLineOnRowOne) {
  WriterSession s;
  s.start();
  // Thirty lines do not fit on 23 rows, so F1 has to bring the view back as well as the cursor.
  typeNumberedLines(s, 30);
  s.keys({keys::f(1)});
  EXPECT_EQ(s.textRow(1), "1");
  EXPECT_EQ(s.textRow(23), "23");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  EXPECT_EQ(s.lineField(), "L 1   ");
}

TEST(LineCommands, BottomOnAShortTextMovesTheCursorWithoutRedrawing) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 5);
  // F1 puts the cursor at column 5 and two Rights take it to 7, so a reset of the column by F2
  // would show.
  s.keys({keys::f(1), keys::right, keys::right});
  s.keys({keys::f(2)});
  EXPECT_EQ(s.cursor(), (std::pair{5, 7})) << "the column does not change";
  EXPECT_EQ(s.lineField(), "L 5   ");
  EXPECT_EQ(s.textRow(1), "1");
}

TEST(LineCommands, BottomOnSixtyLinesShowsLines40To62) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 60);
  s.keys({keys::f(1), keys::f(2)});
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(s.textRow(row), std::to_string(39 + row)) << row;
  EXPECT_EQ(s.textRow(22), "");
  EXPECT_EQ(s.textRow(23), "");
  EXPECT_EQ(s.cursor(), (std::pair{21, 5}));
  EXPECT_EQ(s.lineField(), "L 60  ");
  EXPECT_GE(s.terminal.discarded, 2) << "TOP and BOT throw the keys typed ahead away";
}

TEST(LineCommands, DeleteLineMovesTheTextBelowUp) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 3);
  s.keys({keys::up, keys::up, keys::f(3)});
  EXPECT_EQ(s.textRow(1), "2");
  EXPECT_EQ(s.textRow(2), "3");
  EXPECT_EQ(s.textRow(3), "");
  EXPECT_EQ(s.cursor(), (std::pair{1, 6}));
  s.keys({keys::f(2)});
  EXPECT_EQ(s.lineField(), "L 3   ") << "the text keeps its three lines";
}

TEST(LineCommands, DeleteLineOnTheLastAndOnTheOnlyLine) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 3);
  s.keys({keys::f(3)});
  EXPECT_EQ(s.textRow(3), "");
  EXPECT_EQ(s.textRow(2), "2");
  s.keys({keys::f(1), keys::f(2)});
  EXPECT_EQ(s.lineField(), "L 3   ");

  WriterSession only;
  only.start();
  // Nine characters from column 5 leave the cursor at 14, where it stays although the line under
  // it becomes empty.
  only.type("only line");
  only.keys({keys::f(3)});
  EXPECT_EQ(only.textRow(1), "");
  EXPECT_EQ(only.cursor(), (std::pair{1, 14}));
  only.keys({keys::f(2)});
  EXPECT_EQ(only.lineField(), "L 1   ");
}

TEST(LineCommands, InsertLinePutsABlankLineBelowAndMovesOntoIt) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 3);
  s.keys({keys::up, keys::up, keys::f(4)});
  EXPECT_EQ(s.textRow(1), "1");
  EXPECT_EQ(s.textRow(2), "");
  EXPECT_EQ(s.textRow(3), "2");
  EXPECT_EQ(s.textRow(4), "3");
  EXPECT_EQ(s.cursor(), (std::pair{2, 6})) << "the column is kept";
  EXPECT_EQ(s.lineField(), "L 2   ");
}

TEST(LineCommands, InsertLineOnTheBottomRowScrollsTheViewBy18) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 23);
  s.keys({keys::f(4)});
  EXPECT_EQ(s.cursor(), (std::pair{6, 7}));
  EXPECT_EQ(s.lineField(), "L 24  ");
  EXPECT_EQ(s.textRow(5), "23");
  EXPECT_EQ(s.textRow(6), "");
}

TEST(LineCommands, InsertLineOn499LinesShowsNoMoreFreeLines) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 499);
  s.keys({keys::f(1), keys::f(4)});
  EXPECT_EQ(s.longPauses(), 1);
  // back() on an empty vector is undefined, so the test stops here if no pause was recorded.
  ASSERT_FALSE(s.rowsDuringPauses.empty());
  EXPECT_EQ(s.rowsDuringPauses.back().substr(29, 18), "NO MORE FREE LINES");
  EXPECT_EQ(s.textRow(2), "2") << "nothing is inserted";
  EXPECT_EQ(s.lineField(), "L 1   ");
}

TEST(LineCommands, ClearEmptiesTheTextAtOnce) {
  WriterSession s;
  s.start();
  typeNumberedLines(s, 30);
  s.keys({keys::f(9)});
  // The whole screen must equal that of a session just started, which also catches leftovers
  // outside the text rows.
  EXPECT_EQ(s.screen().dump(), [] {
    WriterSession fresh;
    fresh.start();
    return fresh.screen().dump();
  }());
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  s.keys({keys::f(2)});
  EXPECT_EQ(s.lineField(), "L 1   ");
}

TEST(LineCommands, CentreGivesTheExtraBlankToTheRight) {
  // The line is 70 wide. Ten letters leave 60 blanks, 30 on each side, so the word starts at 5 +
  // 30 = 35. Nine letters leave 61: 30 go left and 31 right, again column 35. Leading blanks do
  // not count, so "two words" is centred as nine characters.
  const struct {
    std::string text;
    int column;
  } cases[] = {{"abcdefghij", 35}, {"abcdefghi", 35}, {"   two words", 35}};
  for (const auto& c : cases) {
    WriterSession s;
    s.start();
    s.type(c.text);
    s.keys({keys::altF(1)});
    const std::string word = c.text.substr(c.text.find_first_not_of(' '));
    EXPECT_EQ(s.text(1, c.column, static_cast<int>(word.size())), word) << c.text;
    EXPECT_EQ(s.text(1, 5, c.column - 5), std::string(static_cast<std::size_t>(c.column - 5), ' '));
    EXPECT_EQ(s.cursor(), (std::pair{2, 5})) << "then on to the next line";
  }
  WriterSession blank;
  blank.start();
  blank.keys({keys::altF(1)});
  EXPECT_EQ(blank.cursor(), (std::pair{1, 5})) << "a blank line is left alone";
}

TEST(LineCommands, PageMakesThePageBreakLineInMagenta) {
  WriterSession s;
  s.start();
  // The page break must replace text already on the line, not join it.
  s.type("whatever was here");
  s.keys({keys::altF(2)});
  EXPECT_EQ(s.textRow(1), "**PAGE BREAK**");
  EXPECT_EQ(s.screen().attributeAt(1, 5), 0x05);
  EXPECT_EQ(s.cursor(), (std::pair{2, 5}));
  s.type("x");
  EXPECT_EQ(s.screen().attributeAt(2, 5), 0x0F) << "typing goes on in bright white";
}

}  // namespace
}  // namespace quil::test
