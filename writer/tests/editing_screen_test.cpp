/*
 * Checks the editing screen as a whole: what it shows at start, the cursor shape and colours on
 * colour and monochrome displays, keys that do nothing, and leaving with Esc. Two tests compare
 * the full screen and its colours with stored goldens; the others read single rows, attributes,
 * cursor values or a dump taken earlier. Settings such as the display, Caps Lock or a missing
 * program are made before start(), and leaving shows as a chain to QUIL11.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

TEST(EditingScreen, StartsOnAnEmptyTextWithTheHelpLines) {
  WriterSession s;
  // Without this the check that Caps Lock ends up off could pass with nothing done.
  s.platform().keyboard.setCapsLock(true);
  s.start();
  EXPECT_SCREEN_GOLDEN(s.screen(), "start");
  EXPECT_COLOURS_GOLDEN(s.screen(), "start");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  EXPECT_TRUE(s.screen().cursorVisible());
  EXPECT_EQ(s.screen().cursorStart(), 7);
  EXPECT_EQ(s.screen().cursorEnd(), 7);
  EXPECT_EQ(s.screen().border(), 8);
  EXPECT_FALSE(s.platform().keyboard.capsLock()) << "Caps Lock is switched off at start";
  EXPECT_EQ(s.lineField(), "L 1   ");
  EXPECT_EQ(s.columnField(), "C 5  ");
}

TEST(EditingScreen, ALetterAsTypedWithACentredLineAndAPageBreak) {
  WriterSession s;
  s.start();
  s.keys({"Dear Mrs. Pennywhistle,", keys::enter, keys::enter,
          "thank you for your kind letter of the fourteenth, which reached us only yesterday because "
          "the post office had sent it to the wrong town first.",
          keys::enter, keys::enter, "Yours sincerely", keys::altF(1), keys::altF(2), "P.S."});
  EXPECT_SCREEN_GOLDEN(s.screen(), "letter");
  EXPECT_COLOURS_GOLDEN(s.screen(), "letter");
  EXPECT_EQ(s.cursor(), (std::pair{9, 9}));
}

TEST(EditingScreen, StartedAloneGoesStraightToTheMainProgram) {
  // A plain Session starts the program by itself here, and it leaves for QUIL11 before it has
  // drawn its help lines.
  Session s;
  s.add("QUIL9", runWordProcessor);
  s.start("QUIL9");
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.row(24), std::string(80, ' ')) << "nothing is drawn";
}

TEST(EditingScreen, CursorShapeFollowsTheDisplayAndTheMode) {
  const struct {
    DisplayType display;
    int overtypeStart, overtypeEnd, insertStart, insertEnd;
  } cases[] = {{DisplayType::Colour, 7, 7, 3, 6}, {DisplayType::Monochrome, 12, 13, 5, 10}};
  for (const auto& c : cases) {
    WriterSession s;
    s.setDisplay(c.display);
    s.start();
    EXPECT_EQ(s.screen().cursorStart(), c.overtypeStart);
    EXPECT_EQ(s.screen().cursorEnd(), c.overtypeEnd);
    s.keys({keys::insert});
    EXPECT_EQ(s.screen().cursorStart(), c.insertStart);
    EXPECT_EQ(s.screen().cursorEnd(), c.insertEnd);
  }
}

TEST(EditingScreen, MonochromeHelpLinesAreBlackOnWhite) {
  WriterSession s;
  s.setDisplay(DisplayType::Monochrome);
  s.start();
  // The high digit is the background and the low one the foreground: 0x70 is black on white, 0x0F
  // bright white on black.
  EXPECT_EQ(s.screen().attributeAt(24, 1), 0x70);
  EXPECT_EQ(s.screen().attributeAt(25, 74), 0x70);
  EXPECT_EQ(s.screen().attributeAt(1, 5), 0x0F);
}

TEST(EditingScreen, KeysWithoutAnActionAreIgnored) {
  WriterSession s;
  s.start();
  s.type("text");
  const std::string before = s.screen().dump();
  s.keys({keys::altF(8), keys::altF(9), KeyEvent::extended(key::kAltEsc), KeyEvent::extended(key::kKeypad5),
          KeyEvent::character(1), KeyEvent::character(31), KeyEvent::extended(key::kCtrlF1)});
  EXPECT_EQ(s.screen().dump(), before);
  EXPECT_EQ(s.shortBeeps(), 0);
  EXPECT_EQ(s.cursor(), (std::pair{1, 9}));
}

TEST(EditingScreen, QuitAnsweredNoGoesOnEditingWithTheTextIntact) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::esc});
  EXPECT_EQ(s.standardBeeps(), 1);
  EXPECT_EQ(s.text(25, 1, 75), "                   ARE YOU SURE ? (Y OR N)                                 ");
  s.type("n");
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.textRow(1), "Dear Sir:");
  EXPECT_EQ(s.text(25, 1, 10), " TOP  BOT ") << "the help lines come back";
  EXPECT_EQ(s.cursor(), (std::pair{1, 14}));
  s.type("!");
  EXPECT_EQ(s.textRow(1), "Dear Sir:!") << "the n is not typed into the text";
}

TEST(EditingScreen, QuitAnsweredYesChainsToTheMainProgram) {
  for (const char* yes : {"Y", "y"}) {
    WriterSession s;
    s.start();
    s.type("Dear Sir:");
    s.keys({keys::esc, yes});
    EXPECT_EQ(s.chains(), std::vector<std::string>{"QUIL11"}) << yes;
    EXPECT_EQ(s.leftTo(), "QUIL11");
  }
}

// A program that cannot be found is failure 53, which the handler takes as
// a bad file name: the name prompt of LOAD, which Enter cancels.
TEST(EditingScreen, QuitWhenTheMainProgramIsMissingAsksForALetterToLoad) {
  WriterSession s;
  s.programs.missing.insert("QUIL11");
  s.start();
  s.type("kept");
  s.keys({keys::esc, "y"});
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.longPauses(), 1);
  ASSERT_EQ(s.rowsDuringPauses.size(), 2U);
  EXPECT_EQ(s.rowsDuringPauses[0].substr(24, 34), " BAD FILE NAME, Please try again. ");
  EXPECT_EQ(s.text(24, 1, 34), " ENTER FILENAME TO BE LOADED ===> ");
  // Enter on the empty name cancels the prompt, and editing goes on with the text and the help
  // lines as before.
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), "kept");
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
}

}  // namespace
}  // namespace quil::test
