/*
 * Checks the line table and the text buffer directly, with no screen or keys involved. The buffer
 * keeps two copies of the current line: setLine changes the table alone, the character edits
 * change the work line alone, and load and store carry text between them, so the order of these
 * calls matters here. Expected strings are filled with blanks because lines are held at least at
 * the width, 70 under the default margins of 5 and 75.
 */
#include "writer/text_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace quil {
namespace {

// The text must not be longer than the width: the subtraction is unsigned and would wrap round to
// a huge count.
std::string padded(const std::string& text, std::size_t width = 70) {
  return text + std::string(width - text.size(), ' ');
}

// A buffer whose text holds these lines, the first one current.
TextBuffer bufferWith(const std::vector<std::string>& lines) {
  TextBuffer text;
  text.setLine(1, lines.at(0));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Line i is the last one at this point, so the move appends a blank line i + 1, which setLine
    // then fills.
    text.setCurrent(static_cast<int>(i));
    text.moveToNextLine();
    text.setLine(static_cast<int>(i) + 1, lines[i]);
  }
  text.setCurrent(1);
  // setLine wrote only to the table, so without this the work line would still be the blank one
  // from construction.
  text.load();
  return text;
}

TEST(LineTable, StartsWithOneLineAndHandsOutSlotsInIncreasingOrder) {
  LineTable lines;
  lines.reset("first");
  EXPECT_EQ(lines.lastLine(), 1);
  EXPECT_TRUE(lines.inText(1));
  EXPECT_FALSE(lines.inText(2));
  EXPECT_FALSE(lines.inText(0)) << "slot 0 is never part of the text";
  EXPECT_EQ(lines.append("second"), 2);
  EXPECT_EQ(lines.append("third"), 3);
  EXPECT_EQ(lines.lastLine(), 3);
  EXPECT_EQ(lines.successor(1), 2);
  EXPECT_EQ(lines.predecessor(3), 2);
  EXPECT_EQ(lines.successor(3), 0);
  EXPECT_EQ(lines.text(2), "second");
  EXPECT_EQ(lines.text(0), "");
}

TEST(LineTable, FullAfterFiveHundredLinesAndEmptyAgainAfterReset) {
  LineTable lines;
  for (int slot = 2; slot <= LineTable::kLastSlot; ++slot) ASSERT_EQ(lines.append("x"), slot);
  EXPECT_TRUE(lines.poolEmpty());
  EXPECT_EQ(lines.append("y"), std::nullopt);
  EXPECT_EQ(lines.lastLine(), 500);
  lines.reset("again");
  EXPECT_EQ(lines.lastLine(), 1);
  EXPECT_EQ(lines.text(500), "") << "the slots back in the pool are emptied";
  EXPECT_EQ(lines.append("z"), 2);
}

TEST(TextBuffer, UsedLengthCountsBlanksAndControlCharactersAsBlank) {
  const struct {
    std::string text;
    int used;
  } cases[] = {{"", 0}, {"     ", 0}, {"abc  ", 3}, {"  a b", 5}, {"ab\f  ", 2}, {"a\t", 1}, {"\xDB ", 1}};
  // The form feed and the tab have codes below 32 and count as blank at the end of a text. \xDB
  // lies above 127 and must count as used, which holds only if its code is compared as unsigned.
  for (const auto& c : cases) EXPECT_EQ(usedLength(c.text), c.used) << '"' << c.text << '"';
}

TEST(TextBuffer, LinesAreStoredAtTheLineWidth) {
  TextBuffer text;
  EXPECT_EQ(text.width(), 70);
  EXPECT_EQ(text.blankLine(), std::string(70, ' '));
  EXPECT_EQ(text.line(1), text.blankLine());
  text.setLine(1, "Dear Sir:");
  EXPECT_EQ(text.line(1), padded("Dear Sir:"));
  text.setLine(1, std::string(75, 'x') + "   ");
  EXPECT_EQ(text.line(1), std::string(75, 'x')) << "what is beyond the width is kept, but its last blanks";
  EXPECT_EQ(text.shown(text.line(1)), std::string(70, 'x'));
}

TEST(TextBuffer, APageBreakLineStaysRecognisableAtAnyWidth) {
  TextBuffer text;
  text.setMargins({5, 16});  // a width of 11, below the marker's 14
  const std::string marked = text.held(kPageBreakMarker);
  EXPECT_TRUE(isPageBreak(marked)) << marked;
  EXPECT_EQ(text.shown(marked), kPageBreakMarker) << "shown whole";
  EXPECT_TRUE(isPageBreak(text.held(padded("  **PAGE BREAK**"))));
  // At a width of 20 the marker fits, so the line is shown like an ordinary one: 20 of its 23
  // characters.
  text.setMargins({5, 25});
  EXPECT_EQ(text.held(padded("see **PAGE BREAK** here")), "see **PAGE BREAK** here");
  EXPECT_EQ(text.shown(text.held("see **PAGE BREAK** here")), "see **PAGE BREAK** h");
  EXPECT_EQ(text.shown(text.held(padded("no break on this line here"))), "no break on this lin");
}

TEST(TextBuffer, NarrowerMarginsKeepEveryLineWhole) {
  TextBuffer text = bufferWith({std::string(70, 'a'), std::string(70, 'b'), "c"});
  // The width drops from 70 to 40. The lines of 70 letters keep the 30 beyond it, while the line
  // with "c" has only blanks there and shrinks to 40.
  text.setMargins({5, 45});
  EXPECT_EQ(text.blankLine(), std::string(40, ' '));
  EXPECT_EQ(text.line(1), std::string(70, 'a')) << "line 1 too";
  EXPECT_EQ(text.line(2), std::string(70, 'b'));
  EXPECT_EQ(text.line(3), padded("c", 40));
  text.setCurrent(2);
  text.load();
  EXPECT_EQ(text.work(), std::string(70, 'b'));
  text.store();
  EXPECT_EQ(text.line(2), std::string(70, 'b'));
  text.setMargins({5, 75});
  EXPECT_EQ(text.line(3), padded("c")) << "filled to the width again";
}

TEST(TextBuffer, EditsWithinTheWidthTakeTheLinesEndAlong) {
  const std::string line = "abcdefghij" + std::string(30, ' ') + "klmnopqrst";  // 50 characters
  const struct {
    const char* what;
    void (*edit)(TextBuffer&);
    std::string work;
  } cases[] = {
      {"overtype", [](TextBuffer& t) { t.overtype(2, '*'); }, "a*cdefghij" + line.substr(10)},
      {"insert", [](TextBuffer& t) { t.insert(2, '*'); }, "a*bcdefghij" + line.substr(10)},
      {"remove", [](TextBuffer& t) { t.remove(2); }, "acdefghij" + line.substr(10)},
  };
  // The edits are made at position 2, inside the width of 30. Overtyping leaves 50 characters,
  // inserting makes 51 and removing leaves 49, so the ten letters beyond the width shift with the
  // text before them.
  for (const auto& c : cases) {
    TextBuffer text = bufferWith({line});
    text.setMargins({5, 35});  // a width of 30: "klmnopqrst" is beyond it
    text.load();
    c.edit(text);
    EXPECT_EQ(text.work(), c.work) << c.what;
    text.store();
    EXPECT_EQ(text.line(1), c.work) << c.what;
  }
}

TEST(TextBuffer, InsertMovesTheRestRightAndTheLastCharacterBeyondTheWidth) {
  // Z stands at position 70. Inserting pushes it to 71, out of the 68 characters returned for
  // positions 3 to 70; removing a character brings it back to 70.
  TextBuffer text = bufferWith({padded("abcdef", 69) + "Z"});
  EXPECT_EQ(text.insert(3, '*'), padded("*cdef", 68)) << "what the screen shows";
  EXPECT_EQ(text.work(), padded("ab*cdef") + "Z");
  EXPECT_EQ(text.remove(1), padded("b*cdef", 69) + "Z");
  EXPECT_EQ(text.work(), padded("b*cdef", 69) + "Z");
}

TEST(TextBuffer, WordWrapMovesTheCharactersAfterTheLastBlank) {
  const struct {
    std::string line;
    int point;
    std::string moved;
    std::string kept;
  } cases[] = {
      {std::string(70, 'x'), 65, "xxxxx", std::string(65, 'x')},
      {std::string(61, 'a') + " bcdefghi", 62, "bcdefghi", std::string(61, 'a') + " "},
      {std::string(69, 'a') + " ", 70, "", std::string(69, 'a') + " "},
  };
  // With no blank the cut comes at 70 - 5 = 65. A blank at 62 moves the eight letters after it. A
  // blank at 70 leaves nothing to move, and the next line becomes blank all the same.
  for (const auto& c : cases) {
    TextBuffer text = bufferWith({c.line, "held before"});
    const auto wrapped = text.wrap();
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->point, c.point);
    EXPECT_EQ(wrapped->moved, c.moved);
    EXPECT_EQ(text.line(1), padded(c.kept));
    EXPECT_EQ(text.current(), 2);
    EXPECT_EQ(text.line(2), padded(c.moved)) << "the moved text replaces what the line held";
    EXPECT_EQ(text.work(), padded(c.moved));
  }
}

TEST(TextBuffer, WordWrapOnTheLastOfFiveHundredLinesChangesNothing) {
  TextBuffer text;
  for (int line = 1; line < 500; ++line) {
    text.setCurrent(line);
    ASSERT_TRUE(text.moveToNextLine());
  }
  text.setLine(500, std::string(60, 'a') + " bcdefghi");
  text.load();
  EXPECT_FALSE(text.lineCanFollow());
  // The refusal has to come before the cut, or the eight letters after the blank would be lost.
  EXPECT_EQ(text.wrap(), std::nullopt);
  EXPECT_EQ(text.current(), 500);
  EXPECT_EQ(text.line(500), padded(std::string(60, 'a') + " bcdefghi"));
  EXPECT_FALSE(text.moveToNextLine());
}

TEST(TextBuffer, DeletingALineMovesTheTextUpAndKeepsItsLength) {
  TextBuffer text = bufferWith({"one", "two", "three"});
  text.deleteLine(2);
  EXPECT_EQ(text.lastLine(), 3);
  EXPECT_EQ(text.line(1), padded("one"));
  EXPECT_EQ(text.line(2), padded("three"));
  EXPECT_EQ(text.line(3), text.blankLine());
  TextBuffer single = bufferWith({"only"});
  single.deleteLine(1);
  EXPECT_EQ(single.lastLine(), 1);
  EXPECT_EQ(single.line(1), single.blankLine());
}

TEST(TextBuffer, InsertingALineMovesTheTextDown) {
  TextBuffer text = bufferWith({"one", "two", "three"});
  ASSERT_TRUE(text.insertLineAfter(1));
  EXPECT_EQ(text.lastLine(), 4);
  EXPECT_EQ(text.line(2), text.blankLine());
  EXPECT_EQ(text.line(3), padded("two"));
  EXPECT_EQ(text.line(4), padded("three"));
  EXPECT_EQ(text.current(), 1);
}

TEST(TextBuffer, SplittingPutsTheRestAtTheStartOfTheNextLine) {
  // The empty second line is needed: splitAfter appends none and does nothing on the last line.
  TextBuffer text = bufferWith({"left and right", ""});
  text.splitAfter(9);
  EXPECT_EQ(text.line(1), padded("left and "));
  EXPECT_EQ(text.line(2), padded("right"));
  EXPECT_EQ(text.work(), padded("left and "));
}

TEST(TextBuffer, CentringPutsAnOddBlankOnTheRight) {
  const struct {
    std::string line;
    int lead;
    std::size_t length;
  } cases[] = {{"abcdefghij", 30, 10}, {"abcdefghi", 30, 9}, {"      centred   text", 28, 14}};
  // The lead is half the blanks left over, rounded down: ten letters leave 60 and get 30, nine
  // leave 61 and get 30 with 31 on the right, and the 14 characters of "centred   text" get 28.
  // Blanks between words count as text.
  for (const auto& c : cases) {
    TextBuffer text = bufferWith({c.line});
    ASSERT_TRUE(text.centreWork());
    const std::string expected = std::string(static_cast<std::size_t>(c.lead), ' ') +
                                 c.line.substr(c.line.find_first_not_of(' '), c.length);
    EXPECT_EQ(text.work(), padded(expected)) << c.line;
  }
  TextBuffer blank;
  EXPECT_FALSE(blank.centreWork());
  EXPECT_EQ(blank.work(), blank.blankLine());
}

}  // namespace
}  // namespace quil
