/*
 * Sets the margins through the two-step dialogue, arrows and Enter for the left one and then for
 * the right one, and checks what narrower lines do to the text. The width is the right margin less
 * the left, 75 - 5 = 70 at the start. A narrower width changes what is drawn but not what a line
 * holds. The later tests therefore load lines longer than the new width and look for their ends by
 * saving, refilling, editing and printing.
 */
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
  // No text cursor is shown while the ruler is up.
  EXPECT_FALSE(s.screen().cursorVisible());
  s.keys({keys::enter});
  EXPECT_EQ(s.text(25, 1, 78),
            "  MOVE CURSOR TO RIGHT MARGIN SETTING AND PRESS ENTER WHEN POSITIONED         ");
  EXPECT_EQ(s.screen().attributeAt(25, 1), 0x40) << "black on red";
}

TEST(Margins, ArrowsMoveTheMarginsWithinTheirLimits) {
  // Each case starts from margins 5 and 75 in a new session, so the limits do not build on each
  // other. The last case stays inside them: 5 - 2 = 3 and 75 - 5 = 70.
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
    // The search goes byte by byte, so a single byte of either arrow left on the row is enough to
    // fail.
    EXPECT_EQ(s.text(1, 1, 80).find_first_of("-►◄"), std::string::npos) << "the ruler is gone";
    // Eighty letters are more than the widest line here, 80 - 5 = 75, so the text has to wrap in
    // every case. There is no blank to break at: row 1 keeps width - 5 letters, 62 for margins 3
    // and 70, and the rest goes below.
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
  // The two Rights took the left margin from 5 to 7. Neither x nor Up may move it, so the field
  // reads 7 and the marker stays at column 7.
  s.keys({"x", keys::up});
  EXPECT_EQ(s.text(25, 74, 5), "C  7 ");
  EXPECT_EQ(s.text(1, 7, 2), "►-");
  s.keys({keys::enter, keys::left, "q"});
  EXPECT_EQ(s.text(25, 74, 5), "C  74");
  s.keys({keys::enter});
  // The row is read from column 7, the new left margin.
  EXPECT_EQ(s.textRow(1, 7), "") << "the x and the q were not typed";
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "the help lines come back";
}

// Narrower margins leave rows 2 to 23 as they were until they are next
// drawn; then a line longer than the width shows its first characters.
TEST(Margins, LongerLinesShowTheirFirstCharactersOnceDrawnAgain) {
  WriterSession s;
  s.start();
  // 60 + 9 = 69 characters, one short of the width of 70, so the line does not wrap by itself.
  s.type(std::string(60, 'a') + " bcdefghi");
  s.keys({keys::enter});
  s.type(std::string(60, 'c') + " dddddddd");
  s.keys({keys::f(1), keys::f(8), keys::enter});
  s.press(keys::left, 30);  // right margin 45, width 40
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), std::string(40, 'a'));
  EXPECT_EQ(s.textRow(2), std::string(60, 'c') + " dddddddd") << "shown as it was";
  // Forty characters show from column 5, so End stops at 5 + 40 = 45, though the line goes on.
  s.keys({keys::down, keys::end});
  EXPECT_EQ(s.cursor(), (std::pair{2, 45})) << "End stops at the margin";
  s.keys({keys::up, keys::f(1)});
  EXPECT_EQ(s.textRow(2), std::string(40, 'c'));
  // Columns 45 to 80 must be blank too, or the end of the old, longer row would still be on the
  // screen.
  EXPECT_EQ(s.text(2, 45, 36), std::string(36, ' '));
}

TEST(Margins, APageBreakStaysWholeOnANarrowLine) {
  WriterSession s;
  s.start();
  s.keys({keys::altF(2), keys::f(1), keys::f(8), keys::enter});
  // 75 - 60 = 15 is just the limit of 10 columns after the left margin. The page break text has 14
  // characters and is still shown whole on a width of 10.
  s.press(keys::left, 60);  // right margin 15, width 10
  s.keys({keys::enter, keys::f(1)});
  EXPECT_EQ(s.textRow(1), "**PAGE BREAK**");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// Closes a text file, after the line end of its last line.
const std::string kEndMark(1, '\x1a');

// A letter whose lines are 64 to 68 characters long, as typed with the
// default margins.
const std::vector<std::string> kWideLetter = {
    "We thank you for your order of the twelfth, which reached us today.",
    "The forty cases of the Model 7 lamps will leave our store Monday,",
    "the rest of the order as soon as the maker sends it to us here.",
    "Please let us know if the lamps should go to your other address.",
};

// Builds the bytes of a file as the editor saves it: a CR LF after each line, the last included,
// then the end mark. An empty list gives the end mark alone.
std::string crLfFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + kEndMark;
}

// MARG from the margins as they are: the left margin moved by `left`
// columns, then the right one by `right` (negative: to the left).
void moveMargins(WriterSession& s, int left, int right) {
  // The left margin is set first, so its limit comes from the right margin as it was before this
  // call. A count of 0 presses no arrow and leaves that margin alone.
  s.keys({keys::f(8)});
  s.press(left < 0 ? keys::left : keys::right, std::abs(left));
  s.keys({keys::enter});
  s.press(right < 0 ? keys::left : keys::right, std::abs(right));
  s.keys({keys::enter});
}

TEST(Margins, NarrowerMarginsKeepTheEndsOfLongerLines) {
  const struct {
    const char* what;
    int left, right;  // how far MARG moves each margin
  } cases[] = {{"right margin 75 to 65", 0, -10}, {"margins 10 and 70", 5, -5}};
  for (const auto& c : cases) {
    WriterSession s;
    s.writeFile("ORDER.LTR", crLfFile(kWideLetter));
    s.start();
    s.keys({keys::f(6), "ORDER.LTR", keys::enter});
    moveMargins(s, c.left, c.right);
    // Both cases give 60: 70 - 0 - 10 and 70 - 5 - 5. All four lines are longer than that.
    const int width = 70 - c.left + c.right;
    s.press(keys::down, 4);
    s.keys({keys::f(1)});
    EXPECT_EQ(s.textRow(2, 5 + c.left), kWideLetter[1].substr(0, static_cast<std::size_t>(width)))
        << c.what << ": the screen shows the first characters";
    s.keys({keys::f(5), "NARROW", keys::enter});
    EXPECT_EQ(s.readFile("NARROW.LTR"),
              crLfFile(kWideLetter).insert(crLfFile(kWideLetter).size() - 1, "\r\n"))
        << c.what << ": saved whole while narrow";
    // The opposite moves bring back 5 and 75.
    moveMargins(s, -c.left, -c.right);
    s.keys({keys::f(5), "WIDE", keys::enter});
    EXPECT_EQ(s.readFile("WIDE.LTR"), s.readFile("NARROW.LTR")) << c.what << ": and again once wide";
  }
}

TEST(Margins, ReformTakesTheEndsIntoTheParagraph) {
  WriterSession s;
  std::vector<std::string> letter = kWideLetter;
  letter.insert(letter.end(), {"", "Yours truly"});
  s.writeFile("ORDER.LTR", crLfFile(letter));
  s.start();
  s.keys({keys::f(6), "ORDER.LTR", keys::enter});
  moveMargins(s, 5, -5);  // a width of 60
  s.keys({keys::f(10)});
  std::string words;
  for (const std::string& line : kWideLetter) words += (words.empty() ? "" : " ") + line;
  std::string refilled;
  // The four lines joined by blanks make 262 characters. Rows of at most 59 cannot hold them in
  // four, so the paragraph grows to five rows and pushes the text below down by one.
  for (int row = 1; row <= 5; ++row) {
    const std::string shown = s.textRow(row, 10);
    EXPECT_LE(shown.size(), 59U) << "row " << row << " fits the width and keeps its last column free";
    // Rows are joined by one blank, as the source lines were, so a word that is lost, split or out
    // of order makes the strings differ.
    if (!shown.empty()) refilled += (refilled.empty() ? "" : " ") + shown;
  }
  EXPECT_EQ(refilled, words) << "every word kept, in order";
  EXPECT_EQ(s.textRow(6, 10), "") << "a line more for the paragraph";
  EXPECT_EQ(s.textRow(7, 10), "Yours truly") << "the text below moved down";
  s.keys({keys::f(5), "REFILLED", keys::enter});
  const std::string saved = s.readFile("REFILLED.LTR");
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), s.textRow(1, 10)) << "the file holds what the screen shows";
}

TEST(Margins, EditsOnANarrowedLineKeepItsEnd) {
  WriterSession s;
  s.writeFile("ONE.LTR", crLfFile({kWideLetter[1]}));
  s.start();
  s.keys({keys::f(6), "ONE.LTR", keys::enter});
  moveMargins(s, 0, -10);  // a width of 60: "...our store Mo" shows, "nday," does not
  // Del takes the T at the start, leaving 64 of 65 characters. The 60 shown now end in "Mon", and
  // End puts the cursor right behind them.
  s.keys({keys::del, keys::end});
  EXPECT_EQ(s.textRow(1), "he forty cases of the Model 7 lamps will leave our store Mon")
      << "Del pulls the end in";
  s.type("x");
  EXPECT_EQ(s.textRow(2), "Monxday,")
      << "typed at the margin: the word wraps with its end, x after what showed";
  s.keys({keys::f(5), "EDITED", keys::enter});
  // The 56 characters from index 1 run from "he" to "store", so the blank before the wrapped word
  // is not saved.
  EXPECT_EQ(s.readFile("EDITED.LTR"), crLfFile({kWideLetter[1].substr(1, 56), "Monxday,"}));
}

TEST(Margins, PrintSendsTheEndsOfNarrowedLines) {
  WriterSession s;
  s.writeFile("ONE.LTR", crLfFile({kWideLetter[1]}));
  s.start();
  s.keys({keys::f(6), "ONE.LTR", keys::enter});
  moveMargins(s, 0, -10);
  s.keys({keys::f(7), "x"});
  // Four blanks stand for columns 1 to 4. The line is longer than the width of 60, so its CR LF
  // follows without padding.
  EXPECT_NE(s.printer.output.find("    " + kWideLetter[1] + "\r\n"), std::string::npos) << s.printer.output;
}

}  // namespace
}  // namespace quil::test
