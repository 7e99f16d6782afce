/*
 * Drives the word processor's search and block commands through key presses and judges them by the
 * screen, the tones and the line field. The tests put their lines in a file, load it with F6 and
 * walk to places with moveTo. Alt-F4 marks a start and then an end; Alt-F5 copies the block,
 * Alt-F6 moves it and Alt-F7 removes it. Text begins at column 5 here, so the character at index i
 * of a line shows at column 5 + i.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

void loadText(WriterSession& s, const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  s.writeFile("T", file);
  s.start();
  s.keys({keys::f(6), "T", keys::enter});
}

std::vector<std::string> numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i));
  return lines;
}

// Right only while no search is under way: after a match Alt-F3 steps on to the next one, and the
// text would then be typed into the letter.
void find(WriterSession& s, const std::string& text) { s.keys({keys::altF(3), text, keys::enter}); }

// Records row 25 while the tone of a search without a match sounds: the
// help lines come back as soon as the key loop runs again.
void recordNotFound(WriterSession& s, std::vector<std::string>& rows) {
  // The handler in place is copied into before as the lambda is built, ahead of the assignment, so
  // it still gets each tone. Row 25 is read first, while the message stands.
  s.platform().speaker.onTone = [&s, &rows, before = s.platform().speaker.onTone](const Tone& tone) {
    if (tone == Tone{1760, 9}) rows.push_back(s.screen().rowText(25));
    before(tone);
  };
}

const std::string kFoundLine =
    "   SEARCH FOR:  FOUND!--PRESS ALT-F3 TO SEARCH FOR NEXT OCCURENCE             ";

TEST(Find, AltF3VisitsEveryOccurrenceInOrderThenNotFound) {
  WriterSession s;
  std::vector<std::string> notFound;
  recordNotFound(s, notFound);
  loadText(s, {"cat and cat", "dog", "a cat"});
  s.keys({keys::down});
  s.keys({keys::altF(3)});
  EXPECT_EQ(s.row(25), "   SEARCH FOR:" + repeated(' ', 66));
  EXPECT_EQ(s.cursor(), (std::pair{25, 15}));
  s.keys({"cat", keys::enter});
  EXPECT_EQ(s.row(25), kFoundLine + "  ");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5})) << "every search starts at line 1";
  s.keys({keys::altF(3)});
  EXPECT_EQ(s.cursor(), (std::pair{1, 13}));
  s.keys({keys::shiftF(3)});
  EXPECT_EQ(s.cursor(), (std::pair{3, 7})) << "the second binding steps on too";
  EXPECT_EQ(s.lineField(), "L 3   ");
  s.keys({keys::altF(3)});
  ASSERT_EQ(notFound.size(), 1U);
  EXPECT_EQ(notFound[0].substr(16, 23), "      NOT FOUND        ");
  EXPECT_EQ(s.cursor(), (std::pair{3, 7})) << "the cursor does not move";
}

TEST(Find, IsCaseSensitive) {
  WriterSession s;
  std::vector<std::string> notFound;
  recordNotFound(s, notFound);
  loadText(s, {"Dear Sir:"});
  find(s, "dear");
  ASSERT_EQ(notFound.size(), 1U);
  EXPECT_EQ(notFound[0].substr(16, 23), "      NOT FOUND        ");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  find(s, "Sir");
  EXPECT_EQ(s.cursor(), (std::pair{1, 10}));
}

TEST(Find, AMatchOffTheScreenComesToRowOne) {
  WriterSession s;
  std::vector<std::string> lines = numbered(60);
  lines[34] = "below";
  lines[4] = "above";
  loadText(s, lines);
  find(s, "below");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  EXPECT_EQ(s.textRow(1), "below");
  EXPECT_EQ(s.textRow(2), "36");
  EXPECT_EQ(s.lineField(), "L 35  ");
  s.keys({keys::esc, "n"});  // any other key ends the search and is obeyed
  find(s, "above");
  EXPECT_EQ(s.textRow(1), "above");
  EXPECT_EQ(s.lineField(), "L 5   ");
}

TEST(Find, AnyOtherKeyEndsTheSearchAndIsObeyed) {
  WriterSession s;
  loadText(s, {"one two"});
  find(s, "two");
  s.keys({"X"});
  EXPECT_EQ(s.textRow(1), "one Xwo");
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "the help lines come back";
}

struct Position {
  int downs, rights;  // from line 1, column 5
};

void moveTo(WriterSession& s, Position p) {
  s.keys({keys::f(1)});
  s.press(keys::down, p.downs);
  s.press(keys::right, p.rights);
}

std::string sample(int line) { return std::to_string(line) + "-abcdefghijklmnopqrstuvwxyz0123456789"; }

std::vector<std::string> samples(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(sample(i));
  return lines;
}

TEST(Blocks, CopyWritesTheBlockOverTheLinesAtTheCursor) {
  // Marked at column 10 of line 3 and column 20 of line 5, in either order.
  for (const bool backwards : {false, true}) {
    WriterSession s;
    loadText(s, samples(12));
    const Position start{2, 5}, end{4, 15};
    moveTo(s, backwards ? end : start);
    s.keys({keys::altF(4)});
    moveTo(s, backwards ? start : end);
    s.keys({keys::altF(4)});
    moveTo(s, {7, 0});
    s.keys({keys::altF(5)});
    EXPECT_EQ(s.textRow(8), sample(3).substr(5)) << backwards;
    EXPECT_EQ(s.textRow(9), sample(4)) << backwards;
    EXPECT_EQ(s.textRow(10), sample(5).substr(0, 16)) << backwards;
    EXPECT_EQ(s.textRow(11), sample(11)) << backwards;
    EXPECT_EQ(s.textRow(3), sample(3)) << backwards << ": the block itself stays";
    EXPECT_EQ(s.cursor(), (std::pair{11, 5})) << backwards;
    EXPECT_EQ(s.lineField(), "L 11  ") << backwards;
  }
}

TEST(Blocks, AOneLineBlockCoveringTheWholeLineIsRemovedByMinusBlock) {
  WriterSession s;
  loadText(s, {"first", "hello", "third"});
  moveTo(s, {1, 0});
  s.keys({keys::altF(4)});
  moveTo(s, {1, 4});
  s.keys({keys::altF(4), keys::altF(7)});
  EXPECT_EQ(s.textRow(1), "first");
  EXPECT_EQ(s.textRow(2), "third");
  EXPECT_EQ(s.textRow(3), "");
}

TEST(Blocks, MinusBlockOfAPartOfALineKeepsTheRest) {
  WriterSession s;
  loadText(s, {"one two three"});
  moveTo(s, {0, 4});
  s.keys({keys::altF(4)});
  // Index 4 is the t of "two" and index 7 the blank after it, both inside the block, so one blank
  // is left between the other words.
  moveTo(s, {0, 7});
  s.keys({keys::altF(4), keys::altF(7)});
  EXPECT_EQ(s.textRow(1), "one three");
}

TEST(Blocks, MinusBlockOverSeveralLinesKeepsTheEndsOutsideIt) {
  WriterSession s;
  loadText(s, {"x", "abcdefghij", "klmnopqrst", "uvwxyz", "after"});
  moveTo(s, {1, 3});
  s.keys({keys::altF(4)});
  moveTo(s, {3, 2});
  s.keys({keys::altF(4), keys::altF(7)});
  EXPECT_EQ(s.textRow(1), "x");
  EXPECT_EQ(s.textRow(2), "abc");
  EXPECT_EQ(s.textRow(3), "xyz");
  EXPECT_EQ(s.textRow(4), "after");
  EXPECT_EQ(s.cursor(), (std::pair{4, 7})) << "the cursor stays where it was";
}

TEST(Blocks, MoveCopiesThenDeletesTheBlockAsMarked) {
  WriterSession s;
  loadText(s, numbered(9));
  moveTo(s, {1, 0});
  s.keys({keys::altF(4)});
  moveTo(s, {2, 69});
  s.keys({keys::altF(4)});
  moveTo(s, {5, 0});
  s.keys({keys::altF(6)});
  const char* expected[] = {"1", "4", "5", "2", "3", "8", "9", "", ""};
  for (int row = 1; row <= 9; ++row) EXPECT_EQ(s.textRow(row), expected[row - 1]) << row;
  EXPECT_EQ(s.cursor(), (std::pair{6, 5}));
  EXPECT_EQ(s.row(1), "    1" + repeated(' ', 75));
  // The marks stay: a later COPY copies the block as it was marked.
  moveTo(s, {8, 0});
  s.keys({keys::altF(5)});
  EXPECT_EQ(s.textRow(9), "2");
  EXPECT_EQ(s.textRow(10), "3");
  EXPECT_EQ(s.textRow(11), "");
}

TEST(Blocks, CommandsBeforeAnyBlockGiveTheShortBeep) {
  for (const int command : {5, 6, 7}) {
    WriterSession s;
    loadText(s, {"text"});
    const std::string before = s.screen().dump();
    s.keys({keys::altF(command)});
    EXPECT_EQ(s.shortBeeps(), 1) << command;
    EXPECT_EQ(s.screen().dump(), before) << command;
  }
}

const std::string kMarkCancelled = "  A BLOCK CAN HOLD 25 LINES AT MOST: THE MARK IS CANCELLED";

TEST(Blocks, ABlockLongerThan25LinesIsRefusedAndTheMarkCancelled) {
  WriterSession s;
  loadText(s, numbered(40));
  moveTo(s, {0, 0});
  s.keys({keys::altF(4)});
  moveTo(s, {25, 0});
  s.keys({keys::altF(4)});
  EXPECT_EQ(s.shortBeeps(), 1) << "26 lines";
  EXPECT_EQ(s.text(25, 1, static_cast<int>(kMarkCancelled.size())), kMarkCancelled);
  EXPECT_EQ(s.screen().attributeAt(1, 5), attributeOf(colour::kBrightWhite, colour::kBlack))
      << "the start no longer shows";
  moveTo(s, {24, 0});
  s.keys({keys::altF(4)});
  EXPECT_EQ(s.screen().attributeAt(7, 5), attributeOf(colour::kBlack, 14)) << "a new start, not an end";
  s.keys({keys::altF(5)});
  EXPECT_EQ(s.shortBeeps(), 2) << "no block was marked";
  moveTo(s, {25, 0});
  s.keys({keys::altF(4)});
  moveTo(s, {29, 0});
  s.keys({keys::altF(5)});
  EXPECT_EQ(s.textRow(12), "25");
  EXPECT_EQ(s.textRow(13), "2") << "the end line up to the end column";
  EXPECT_EQ(s.lineField(), "L 32  ") << "lines 25 and 26 copied from line 30 on";
}

// A mark started and not ended is given up by CLEAR and LOAD; a block
// already marked stays, and COPY puts it into the new letter.
TEST(Blocks, ClearAndLoadGiveUpAStartedMarkButKeepTheBlock) {
  for (const bool clear : {true, false}) {
    WriterSession s;
    s.writeFile("OTHER", "other one\r\nother two\r\n");
    loadText(s, {"alpha", "beta", "gamma"});
    moveTo(s, {1, 0});
    s.keys({keys::altF(4)});
    moveTo(s, {1, 3});
    s.keys({keys::altF(4)});  // "beta" marked
    moveTo(s, {2, 0});
    s.keys({keys::altF(4)});  // started on "gamma"
    if (clear)
      s.keys({keys::f(9)});
    else
      s.keys({keys::f(6), "OTHER", keys::enter});
    // Had the start on "gamma" lived on, this key would end a block there and put a new one in
    // place of "beta".
    s.keys({keys::altF(4)});
    EXPECT_EQ(s.screen().attributeAt(1, 5), attributeOf(colour::kBlack, 14)) << clear << ": a new start";
    s.keys({keys::down, keys::altF(5)});
    EXPECT_EQ(s.textRow(2), "beta") << clear << ": the block as marked before";
    EXPECT_EQ(s.shortBeeps(), 0) << clear;
  }
}

TEST(Blocks, ACopyPastTheBottomRowScrollsTheView) {
  WriterSession s;
  loadText(s, numbered(30));
  moveTo(s, {0, 0});
  s.keys({keys::altF(4)});
  moveTo(s, {2, 1});
  s.keys({keys::altF(4)});
  moveTo(s, {21, 0});
  s.keys({keys::altF(5)});
  EXPECT_EQ(s.lineField(), "L 25  ");
  EXPECT_EQ(s.cursor(), (std::pair{7, 5})) << "scrolled by 18 lines";
  EXPECT_EQ(s.textRow(4), "1");
  EXPECT_EQ(s.textRow(5), "2");
  EXPECT_EQ(s.textRow(6), "3");
  EXPECT_EQ(s.textRow(7), "25");
}

TEST(Blocks, MarkShowsTheStartAndThenTheBlockInBrown) {
  WriterSession s;
  loadText(s, {"abcdef"});
  moveTo(s, {0, 1});
  s.keys({keys::altF(4)});
  EXPECT_EQ(s.screen().attributeAt(1, 6), attributeOf(colour::kBlack, 14));
  moveTo(s, {0, 3});
  s.keys({keys::altF(4)});
  // Both ends are in the block: one and three steps right are columns 6 and 8, while columns 5 and
  // 9 keep the plain colours.
  for (int column = 6; column <= 8; ++column) EXPECT_EQ(s.screen().attributeAt(1, column), attributeOf(6, 0));
  EXPECT_EQ(s.screen().attributeAt(1, 5), attributeOf(colour::kBrightWhite, colour::kBlack));
  EXPECT_EQ(s.screen().attributeAt(1, 9), attributeOf(colour::kBrightWhite, colour::kBlack));
}

}  // namespace
}  // namespace quil::test
