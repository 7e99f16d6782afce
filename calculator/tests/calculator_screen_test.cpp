// The calculator's start, its screen, typing a line and leaving.

#include <gtest/gtest.h>

#include "calculator/tests/calculator_test_support.h"
#include "common/cp437.h"
#include "main/main_program.h"

namespace quil::test {
namespace {

// A scripted session stands in for the user: each test starts QUIL10, sends keys, then reads back
// the screen, the keyboard locks, the shared block or the program chained to. What decides the
// start is the block's top border: start("QUIL10") leaves it unset and ends in QUIL11, while
// startCalculator() sets it first and the tape appears. Block values a test wants to see again are
// therefore set before the start. Strings given to type() or keys() are raw key presses that Caps
// Lock still changes, whereas enter() swaps the case beforehand so that the line arrives as
// written.
TEST(CalculatorStart, StartedAloneGoesToTheMainProgramBeforeDrawingAnything) {
  CalculatorSession s;
  s.start("QUIL10");
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.screen().dump(), Screen().dump()) << "nothing drawn";
  EXPECT_FALSE(s.platform().keyboard.numLock());
  EXPECT_FALSE(s.platform().keyboard.capsLock());
}

TEST(CalculatorStart, DrawsTheTapeTheTotalFieldAndTheLegendInTheirColours) {
  CalculatorSession s;
  s.startCalculator();
  EXPECT_SCREEN_GOLDEN(s.screen(), "start");
  EXPECT_COLOURS_GOLDEN(s.screen(), "start");
  // The high digit of an attribute is the background and the low digit the foreground, so 0x0D is
  // colour 13 on black.
  EXPECT_EQ(s.screen().attributeAt(1, 35), 0x0D) << "title in light magenta";
  EXPECT_EQ(s.screen().attributeAt(3, 32), 0x06) << "tape in brown";
  EXPECT_EQ(s.screen().attributeAt(17, 32), 0x0F) << "total field in bright white";
  EXPECT_EQ(s.screen().attributeAt(21, 17), 0x0A) << "legend in light green";
  EXPECT_EQ(s.screen().border(), colour::kDarkGrey);
  EXPECT_TRUE(s.screen().cursorVisible());
  // The cursor waits in the first cell of the entry field on the first tape row.
  EXPECT_EQ(s.screen().row(), 3);
  EXPECT_EQ(s.screen().column(), 32);
}

TEST(CalculatorStart, MonochromeShowsThePaletteAsWhiteAndBrightWhite) {
  CalculatorSession s;
  s.setDisplay(DisplayType::Monochrome);
  s.startCalculator();
  // M starts a new tape, so P is typed on row 3 and its message shares that row with the memory
  // line.
  s.enterAll({"40", "M", "P"});
  EXPECT_COLOURS_GOLDEN(s.screen(), "memory_and_printer_monochrome");
  EXPECT_EQ(s.screen().attributeAt(1, 35), 0x0F) << "title";
  EXPECT_EQ(s.screen().attributeAt(4, 32), 0x07) << "tape";
  EXPECT_EQ(s.screen().attributeAt(3, 50), 0x70) << "memory line black on white";
  EXPECT_EQ(s.screen().attributeAt(3, 2), 0x70) << "printer message black on white";
  EXPECT_EQ(s.screen().attributeAt(5, 50), 0x0F) << "recall line";
}

TEST(CalculatorStart, SwitchesNumLockAndCapsLockOnAndKeepsItsPanelBlank) {
  CalculatorSession s;
  s.startCalculator();
  EXPECT_TRUE(s.platform().keyboard.numLock());
  EXPECT_TRUE(s.platform().keyboard.capsLock());
  EXPECT_EQ(s.block().panelBlank, std::string(32, ' '));
  EXPECT_EQ(s.terminal.discarded, 1) << "keys typed before the tape are thrown away";
}

TEST(CalculatorStart, TheLocksMakeTheKeypadTypeDigitsAndLettersCommands) {
  CalculatorSession s;
  s.startCalculator();
  // Keypad events give digits under Num Lock; without it the 4 and the 0 would not reach the line
  // as a number.
  s.keys({KeyEvent::keypad('4'), KeyEvent::keypad('0'), keys::enter});
  EXPECT_EQ(s.field(3), inField("40.00"));
  // The plain "m" goes in without keysFor, so it is Caps Lock itself that has to turn it into the
  // command.
  s.keys({"m", keys::enter});
  EXPECT_EQ(s.text(3, 50, 28), "   MEMORY =  " + inField("40.00")) << "m typed under Caps Lock is M";
}

TEST(CalculatorLeaving, EscClearsTheScreenAndGoesBackWithTheRecords) {
  CalculatorSession s;
  // The records go into the block before the start, so finding them after Esc shows that the whole
  // run left them alone.
  s.block().recordCount = 2;
  s.block().field(1, 1) = "1";
  s.startCalculator();
  s.enterAll({"100", "50+"});
  s.keys({keys::esc});
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.screen().dump(), Screen().dump());
  EXPECT_EQ(s.block().recordCount, 2);
  EXPECT_EQ(s.block().field(1, 1), "1");
}

// The locks the calculator switches on for its typing are invisible on a
// terminal: left on, they would change the case of every name typed after.
TEST(CalculatorLeaving, EscPutsTheLockStatesBackAsTheyWere) {
  // All four combinations are tried, because restoring a fixed state, or one lock copied to both,
  // would still pass for some of them.
  for (const Keyboard::Locks before : {Keyboard::Locks{false, false}, Keyboard::Locks{true, false},
                                       Keyboard::Locks{false, true}, Keyboard::Locks{true, true}}) {
    CalculatorSession s;
    s.platform().keyboard.restoreLocks(before);
    s.startCalculator();
    // The parentheses around the braced value keep the macro from splitting it at its comma.
    EXPECT_EQ(s.platform().keyboard.locks(), (Keyboard::Locks{true, true})) << "both on while it runs";
    s.keys({keys::esc});
    EXPECT_EQ(s.leftTo(), "QUIL11");
    EXPECT_EQ(s.platform().keyboard.locks(), before) << before.capsLock << before.numLock;
  }
}

TEST(CalculatorLeaving, TheMainProgramComesBackToItsMenuWithoutAskingForAFile) {
  CalculatorSession s;
  // With the real main program registered as QUIL11, the session runs on into the menu after the
  // chain.
  s.add("QUIL11", runMainProgram);
  s.block().recordCount = 1;
  s.block().field(1, 1) = "1";
  s.block().fileName = "TEST.DAT";
  s.startCalculator();
  s.keys({keys::esc});
  // A single entry shows that the main program stayed at its menu and did not chain any further.
  EXPECT_EQ(s.chains(), std::vector<std::string>{"QUIL11"});
  EXPECT_EQ(s.text(18, 30, 13), "8  Calculator");
  EXPECT_EQ(s.text(24, 24, 23), "  FILE IN USE: TEST.DAT");
}

TEST(CalculatorTyping, ShowsEachCharacterAndRubsOutWithBackspace) {
  CalculatorSession s;
  s.startCalculator();
  // No Enter follows, so the line stays open and can still be rubbed out.
  s.type("12x4");
  EXPECT_EQ(s.field(3), "12X4░░░░░░░░░░░") << "Caps Lock is on";
  // Four characters from column 32 leave the cursor at 32 + 4 = 36.
  EXPECT_EQ(s.screen().column(), 36);
  s.keys({keys::backspace, keys::backspace});
  EXPECT_EQ(s.field(3), "12  ░░░░░░░░░░░") << "the line and one blank written again";
  EXPECT_EQ(s.screen().column(), 34);
  // The 5 joins the remaining "12", giving 125; an X or 4 left in the line would change the
  // result.
  s.keys({"5", keys::enter});
  EXPECT_EQ(s.total(), inField("125.00"));
  EXPECT_EQ(s.shortBeeps(), 0);
}

TEST(CalculatorTyping, BackspaceAtTheStartOfTheFieldBeeps) {
  CalculatorSession s;
  s.startCalculator();
  s.keys({keys::backspace});
  EXPECT_EQ(s.shortBeeps(), 1);
  // The first backspace removes the 7 and the second finds an empty line, so the count rises by
  // one, from 1 to 2.
  s.keys({"7", keys::backspace, keys::backspace});
  EXPECT_EQ(s.shortBeeps(), 2);
  // The rubbed-out cell stays a blank and does not go back to shading.
  EXPECT_EQ(s.field(3), " ░░░░░░░░░░░░░░");
}

TEST(CalculatorTyping, CursorAndFunctionKeysAreNoCharactersOfTheLine) {
  CalculatorSession s;
  s.startCalculator();
  // Up, F1 and left beep once each, and the digits around them join up as 34.
  s.keys({"3", keys::up, keys::f(1), keys::left, "4"});
  EXPECT_EQ(s.shortBeeps(), 3);
  EXPECT_EQ(s.field(3), "34░░░░░░░░░░░░░");
  s.keys({keys::enter});
  EXPECT_EQ(s.total(), inField("34.00"));
}

TEST(CalculatorTyping, ALineWithNoColumnLeftStartsAgainWithNothingHiddenInIt) {
  CalculatorSession s;
  s.startCalculator();
  // The 49th character lands in column 32 + 48 = 80, the last of the row, and is still accepted.
  s.type(std::string(49, '1'));  // columns 32 to 80
  EXPECT_EQ(s.text(3, 80, 1), "1");
  // The fiftieth character has no column: the whole line is dropped, this 9 included, and the
  // field is shaded again.
  s.type("9");
  EXPECT_EQ(s.field(3), kShadedField);
  EXPECT_EQ(s.text(3, 80, 1), "1") << "only the field is erased";
  // A total of 5.00 proves that neither the ones still visible to the right nor the 9 were kept in
  // the line.
  s.enter("5");
  EXPECT_EQ(s.field(3), inField("5.00"));
  EXPECT_EQ(s.total(), inField("5.00")) << "what the row showed is what counted";
}

}  // namespace
}  // namespace quil::test
