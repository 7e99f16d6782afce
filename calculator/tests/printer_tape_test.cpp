// The printer switch and what goes to the printer: each entry line while
// the switch is on, the subtotal block on T whatever the switch.

#include <gtest/gtest.h>

#include "calculator/tests/calculator_test_support.h"

namespace quil::test {
namespace {

// Here the session's printer collects what is sent as one string, which is compared with the tape
// on the screen. P flips the switch without using up a tape row, and entries are sent while it is
// on. T sends its block in either state and leaves the total and the row as they were. Esc ends
// the tape as a print job.
TEST(CalculatorPrinter, PSwitchesThePrinterAndSaysSoOnTheRow) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"100", "P"});
  EXPECT_EQ(s.text(4, 1, 19), "   PRINTER IS ON   ");
  EXPECT_EQ(s.screen().attributeAt(4, 2), 0x40);
  EXPECT_EQ(s.screen().attributeAt(4, 18), 0x40);
  EXPECT_EQ(s.field(4), kShadedField);
  s.enter("p");
  // Read from column 2, where the message starts; the text checked above began with the blank in
  // column 1.
  EXPECT_EQ(s.text(4, 2, 18), "  PRINTER IS OFF  ");
  s.enter("1");
  EXPECT_EQ(s.field(4), inField("1.00")) << "still the same row";
  EXPECT_EQ(s.printer.output, "");
}

TEST(CalculatorPrinter, NothingIsPrintedWhileTheSwitchIsOff) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"100", "50+", "2*", "P", "P", "3"});
  EXPECT_EQ(s.printer.output, "");
  // (100 + 50) * 2 = 300, and the plain 3 repeats the * before it, giving 900.
  EXPECT_EQ(s.total(), inField("900.00"));
}

TEST(CalculatorPrinter, ATapeWithTheSwitchOnPrintsEachEntryAndTheSubtotal) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"P", "100", "50+", "2*", "-25", "T", "0/"});
  // The sign is printed after the number, so -25 comes out as 25.00-. The refused 0/ is printed
  // too, although the total stays at (100 + 50) * 2 - 25 = 275.
  EXPECT_EQ(s.printer.output,
            "         100.00\r\n"
            "          50.00+\r\n"
            "           2.00*\r\n"
            "          25.00-\r\n"
            "\r\n"
            "         275.00 ST\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "           0.00/\r\n");
  EXPECT_EQ(s.total(), inField("275.00")) << "neither the subtotal nor the refused division changed it";
  s.keys({keys::esc});
  ASSERT_EQ(s.printer.printed.size(), 1u) << "the tape is one job, ended as the calculator leaves";
  EXPECT_EQ(s.printer.printed[0].form, "page");
}

TEST(CalculatorPrinter, TheSubtotalIsPrintedWithTheSwitchOffInTheChosenMask) {
  CalculatorSession s;
  s.startCalculator();
  // D3 sets three decimals for the tape, the total and the printed subtotal alike.
  s.enterAll({"D3", "1234.5", "t"});
  // No line for the 1234.5 entry comes before the block, because the switch is off.
  EXPECT_EQ(s.printer.output, "\r\n      1,234.500 ST\r\n\r\n\r\n\r\n");
  EXPECT_EQ(s.field(4), kShadedField);
  s.enter("1");
  EXPECT_EQ(s.field(4), inField("1.000")) << "the subtotal leaves the user on the row";
  EXPECT_EQ(s.total(), inField("1,235.500"));
}

}  // namespace
}  // namespace quil::test
