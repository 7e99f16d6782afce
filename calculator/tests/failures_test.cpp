// The error handler: a printer that fails, a number out of range, and any
// other failure, after each of which the user goes on typing.

#include <gtest/gtest.h>

#include "calculator/tests/calculator_test_support.h"
#include "common/failure.h"

namespace quil::test {
namespace {

// Each test brings on a failure through the printer's settings, an overflow or a missing program,
// then checks the message, what survives and, in most cases, that typing goes on. The failure is
// set after the lines that must succeed and reset before a retry. Printer messages are still on
// the screen when the keys have been handled and are read directly. The overflow message has gone
// by then, so a TextWatch must be in place before the failing line; declared after the session, it
// is destroyed first and can still detach from the screen.
TEST(CalculatorFailures, APrinterThatFailsSaysCheckPrinterAndTheTotalStays) {
  for (const int code :
       {failure::kDeviceTimeout, failure::kDeviceFault, failure::kOutOfPaper, failure::kDeviceUnavailable}) {
    CalculatorSession s;
    s.startCalculator();
    s.enterAll({"P", "100"});
    s.printer.failure = code;
    // Taken just before the failing line, so earlier waits cannot pass for the pause that shows
    // the message.
    const auto sleptBefore = s.clock.slept();
    s.enter("50+");
    // The 100 took row 3 and the failed entry row 4, which puts the message on row 5.
    EXPECT_EQ(s.text(5, 1, 14), "CHECK PRINTER!") << "at the start of the row after the entry: " << code;
    EXPECT_GT(s.clock.slept(), sleptBefore) << "a pause to read it: " << code;
    EXPECT_EQ(s.field(4), kShadedField) << code;
    EXPECT_EQ(s.operatorAt(4), "█") << code;
    EXPECT_EQ(s.total(), inField("100.00")) << code;
    s.printer.failure.reset();
    s.enter("50+");
    EXPECT_EQ(s.field(4), inField("50.00")) << "typed again on the same row: " << code;
    // 100 + 50 = 150 shows that the refused entry had not been added; otherwise the retry would
    // give 200.
    EXPECT_EQ(s.total(), inField("150.00")) << code;
  }
}

TEST(CalculatorFailures, ASubtotalThePrinterRefusesSaysCheckPrinter) {
  CalculatorSession s;
  s.startCalculator();
  s.enter("100");
  s.printer.failure = failure::kOutOfPaper;
  // One send succeeds before the failure, so the printer gives out partway through the subtotal
  // block. T prints without P having been switched on.
  s.printer.sendsBeforeFailure = 1;
  s.enter("T");
  EXPECT_EQ(s.text(5, 1, 14), "CHECK PRINTER!");
  EXPECT_EQ(s.field(4), kShadedField);
  EXPECT_EQ(s.total(), inField("100.00"));
  EXPECT_EQ(s.screen().row(), 4);
  EXPECT_EQ(s.screen().column(), 32);
}

TEST(CalculatorFailures, ARecallThePrinterRefusesKeepsTheMemory) {
  CalculatorSession s;
  s.startCalculator();
  // M stores 40 and restarts the tape, so the 2 stands on row 3 and RM is tried on row 4.
  s.enterAll({"40", "M", "P", "2"});
  s.printer.failure = failure::kDeviceTimeout;
  s.enter("RM");
  EXPECT_EQ(s.text(5, 1, 14), "CHECK PRINTER!");
  EXPECT_EQ(s.total(), inField("2.00"));
  EXPECT_EQ(s.text(3, 50, 28), "   MEMORY =  " + inField("40.00")) << "the memory is still there";
  s.printer.failure.reset();
  s.enter("RM");
  // The retry adds the stored 40 to the untouched 2, and this time the memory line is blanked.
  EXPECT_EQ(s.total(), inField("42.00"));
  EXPECT_EQ(s.text(3, 50, 30), std::string(30, ' '));
}

TEST(CalculatorFailures, ANumberTooLargeSaysSoAndClears) {
  // 1.7E38 fits, but 1E20 * 1E19 = 1E39, 1.7E38 + 1E37 = 1.8E38 and a memory of 1.7E38 + 1E38 =
  // 2.7E38 do not.
  const std::initializer_list<std::string_view> cases[] = {
      {"1E20", "1E19*"},             // a product beyond the range
      {"1.7E38", "1E37+"},           // a sum beyond it
      {"1E39"},                      // a number typed beyond it
      {"1.7E38", "M", "1E38", "M"},  // a memory beyond it
  };
  for (const auto& lines : cases) {
    CalculatorSession s;
    s.startCalculator();
    // The 40 in memory gives the final RM something to find: 0.00 there means the overflow emptied
    // the memory as well as the total.
    s.enterAll({"40", "M"});
    TextWatch watch(s.screen(), "NUMBER TOO LARGE!");
    const auto sleptBefore = s.clock.slept();
    s.enterAll(lines);
    EXPECT_TRUE(watch.seenAt) << *lines.begin();
    EXPECT_GT(s.clock.slept(), sleptBefore) << *lines.begin();
    EXPECT_EQ(s.total(), kShadedField) << "cleared: " << *lines.begin();
    EXPECT_EQ(s.text(3, 50, 13), std::string(13, ' ')) << *lines.begin();
    s.enter("RM");
    EXPECT_EQ(s.total(), inField("0.00")) << "memory cleared: " << *lines.begin();
  }
}

TEST(CalculatorFailures, AResultBeyondTheRangeIsReportedBelowItsEntry) {
  CalculatorSession s;
  s.startCalculator();
  TextWatch watch(s.screen(), "NUMBER TOO LARGE!");
  s.enterAll({"1E20", "1E19*"});
  ASSERT_TRUE(watch.seenAt);
  EXPECT_EQ(*watch.seenAt, std::pair(5, 1));
}

TEST(CalculatorFailures, TheLargestNumbersStillFit) {
  CalculatorSession s;
  s.startCalculator();
  // The total goes 1.7E38, 0, -1.7E38, -7E37, so it touches both ends of the range without leaving
  // it.
  s.enterAll({"1.7E38", "-1.7E38", "-1.7E38", "1E38+"});
  EXPECT_EQ(s.text(2, 1, 80), std::string(80, ' ')) << "no overflow: the tape goes on";
  EXPECT_EQ(s.shortBeeps(), 0);
  // Four accepted entries fill rows 3 to 6.
  EXPECT_EQ(s.screen().row(), 7);
}

TEST(CalculatorFailures, ATapeThePrinterDoesNotFinishIsReportedBeforeLeaving) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"P", "100"});
  // The entry itself prints; the failure comes when Esc ends the print job, so the chain must wait
  // for that result.
  s.printer.closeFailure = failure::kDeviceTimeout;
  s.keys({keys::esc});
  EXPECT_FALSE(s.finished()) << "the calculator's printer message, not a silent chain";
  EXPECT_EQ(s.printer.jobs, 1);
  s.enter("5");
  EXPECT_EQ(s.total(), inField("105.00")) << "the tape goes on";
  s.keys({keys::esc});
  EXPECT_EQ(s.leftTo(), "QUIL11") << "the second Esc leaves";
}

TEST(CalculatorFailures, ALeaveThatCannotChainLetsTheUserGoOnTyping) {
  CalculatorSession s;
  // With QUIL11 missing, the chain fails after Esc has already begun to leave.
  s.programs.missing.insert("QUIL11");
  s.startCalculator();
  s.enterAll({"100", "50+"});
  s.keys({keys::esc});
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.field(5), kShadedField);
  s.enter("1");
  EXPECT_EQ(s.field(5), inField("1.00"));
  // 100 + 50 + 1 = 151: the plain 1 still adds to the total held before Esc.
  EXPECT_EQ(s.total(), inField("151.00")) << "total and operator survive";
}

}  // namespace
}  // namespace quil::test
