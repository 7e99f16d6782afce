// The Print menu and the screens on the way to an envelope or label run.

#include <gtest/gtest.h>

#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

// The clock is set before the key, so the golden screen is drawn at a fixed date and time. In an
// attribute the high digit is the background and the low one the text: 0x60 is black (0) on brown
// (6).
TEST(PrintMenu, IsDrawnOverTheMenuPanel) {
  PrintSession s;
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.keys({"5"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "print_menu");
  EXPECT_EQ(s.screen().attributeAt(8, 25), 0x60) << "title black on brown";
  EXPECT_EQ(s.screen().attributeAt(11, 30), 0x0F) << "items bright white on black";
}

// PrintSession already starts the program in its constructor, so a bare MainSession is used here
// to choose the display before the start.
TEST(PrintMenu, MonochromeTitleIsBlackOnWhite) {
  MainSession s;
  s.setDisplay(DisplayType::Monochrome);
  s.startWithRecords(numberedRecords(1));
  s.keys({"5"});
  EXPECT_EQ(s.screen().attributeAt(8, 25), 0x70);
}

// Row 8 tells the two panels apart: it holds the title in the Print menu and the date line in the
// main menu.
TEST(PrintMenu, OtherKeysBeepEscReturnsToTheMenuPanel) {
  PrintSession s;
  s.keys({"5", "9"});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.text(8, 25, 35), "           Print Menu              ") << "still the Print menu";
  s.keys({keys::esc});
  EXPECT_EQ(s.text(15, 24, 37), "║     5  Print Menu                 ║");
  EXPECT_EQ(s.text(8, 24, 19), "║ December 20, 2026") << "the date line over the title";
}

// No beep shows that the key was taken as a choice.
TEST(PrintMenu, OneStartsTheFormLetters) {
  PrintSession s;
  s.keys({"5", "1"});
  EXPECT_EQ(s.text(11, 29, 28), "FORM LETTERS merge the Date,");
  EXPECT_EQ(s.shortBeeps(), 0);
}

TEST(PrintMenu, TheTelephoneDirectoryIsAProgramOfItsOwn) {
  PrintSession s;
  s.keys({"5", "4"});
  EXPECT_EQ(s.leftTo(), "QUIL15");
}

// Esc goes straight to the main menu, not back to the Print menu, and nothing has been sent to the
// printer by then.
TEST(RecordSourceMenu, IsDrawnUnderThePrintMenuTitle) {
  PrintSession s;
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.keys({"5", "2"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "record_source_menu");
  s.keys({"7"});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({keys::esc});
  EXPECT_EQ(s.text(11, 24, 37), "║     1  Enter Addresses            ║");
  EXPECT_EQ(s.printer.output, "");
}

// A key that is no choice costs one beep and leaves the notice waiting, so the Esc after it still
// works.
TEST(SubsetNotice, BeforeASelectionIsPrinted) {
  PrintSession s;
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.writeFile("QUIL7", addressFile({threeAddressees()[0]}));
  s.keys({"5", "5", "2"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "print_subset_notice");
  s.keys({"q"});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({keys::esc});
  EXPECT_EQ(s.text(11, 24, 37), "║     1  Enter Addresses            ║") << "the main menu without clearing";
  EXPECT_EQ(s.text(1, 14, 3), "▄██");
  EXPECT_EQ(s.printer.output, "");
}

// The capital S is taken, and the program is left for QUIL4 with no run started.
TEST(SubsetNotice, SelectChainsToTheSelectionProgram) {
  PrintSession s;
  s.keys({"5", "2", "2", "S"});
  EXPECT_EQ(s.leftTo(), "QUIL4");
}

// The three screens come from one session, each reached from the one before, so a step that fails
// makes the later goldens fail too.
TEST(ReturnAddressQuestion, AndThePrinterPromptAndThePause) {
  PrintSession s;
  s.keys({"5", "2", "1"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "return_address_question");
  s.keys({"n"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "envelope_printer_prompt");
  s.keys({" "});
  EXPECT_SCREEN_GOLDEN(s.screen(), "load_next_envelope");
}

// Labels go from the record source straight to the printer prompt, where envelopes ask about the
// return address first.
TEST(PrinterPrompt, ForLabelsOffersTheSample) {
  PrintSession s;
  s.keys({"5", "5", "1"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "label_printer_prompt");
}

}  // namespace
}  // namespace quil::test
