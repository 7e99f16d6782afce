// The memory register: M adds the total to it, S subtracts the total from
// it, RM adds it to the total as a number typed on the row.

#include <gtest/gtest.h>

#include "calculator/tests/calculator_test_support.h"

namespace quil::test {
namespace {

// These tests move totals between the tape and the memory and read the result from three places:
// the tape rows, the total field and the panel at column 50. M and S change the memory and then
// start a new tape, so the next entry lands on row 3 with a total from nought. RM stays on the
// current tape and takes a row like a typed number. The memory line on row 3 is a 13-character
// label plus the 15-position number, 28 columns in all, the same width as this recall line on row
// 5.
const std::string kRecallLine = "    <RM>  RECALL MEMORY     ";

TEST(CalculatorMemory, MemoryPlusShowsTheMemoryAndStartsANewTape) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"15", "25"});
  s.enter("M");
  EXPECT_SCREEN_GOLDEN(s.screen(), "memory");
  EXPECT_EQ(s.text(3, 50, 28), "   MEMORY =  " + inField("40.00"));
  EXPECT_EQ(s.screen().attributeAt(3, 50), 0x40) << "black on light red shows black on red";
  EXPECT_EQ(s.screen().attributeAt(3, 63), 0x40);
  EXPECT_EQ(s.text(5, 50, 28), kRecallLine);
  EXPECT_EQ(s.screen().attributeAt(5, 50), 0x0E) << "yellow";
  EXPECT_EQ(s.field(3), kShadedField);
  EXPECT_EQ(s.field(4), kShadedField);
  EXPECT_EQ(s.total(), kShadedField);
  s.enter("5");
  EXPECT_EQ(s.field(3), inField("5.00"));
  EXPECT_EQ(s.total(), inField("5.00")) << "the total started again from nought";
}

TEST(CalculatorMemory, MemoryPlusEmptiesTheOperator) {
  CalculatorSession s;
  s.startCalculator();
  // The tape reaches 4 * 2 = 8 before M. A * left in force would multiply the two threes, and the
  // total could not be 6.
  s.enterAll({"4", "2*", "M", "3", "3"});
  EXPECT_EQ(s.operatorAt(3), "█");
  EXPECT_EQ(s.total(), inField("6.00")) << "plain numbers add again";
}

TEST(CalculatorMemory, RecallAddsTheMemoryAndEmptiesIt) {
  CalculatorSession s;
  s.startCalculator();
  // The 2 is on row 3 of the new tape, so the recalled 40 appears on row 4 with a + beside it.
  s.enterAll({"40", "M", "2", "RM"});
  EXPECT_EQ(s.field(4), inField("40.00"));
  EXPECT_EQ(s.operatorAt(4), "+");
  EXPECT_EQ(s.total(), inField("42.00"));
  EXPECT_EQ(s.text(3, 50, 30), std::string(30, ' '));
  EXPECT_EQ(s.text(5, 50, 30), std::string(30, ' '));
  // A recall from an empty memory still uses up a row, as an entry of 0.00.
  s.enter("rm");
  EXPECT_EQ(s.field(5), inField("0.00")) << "nothing left to recall";
  EXPECT_EQ(s.total(), inField("42.00"));
}

TEST(CalculatorMemory, ARecalledMemoryIsRepeatedAsTheNumberItWas) {
  CalculatorSession s;
  s.startCalculator();
  // The memory holds -2.5, and 10 + -2.5 = 7.50.
  s.enterAll({"-2.5", "M", "10", "RM"});
  EXPECT_EQ(s.field(4), inField("-2.50"));
  EXPECT_EQ(s.total(), inField("7.50"));
  // An empty line repeats the row above, so 7.50 - 2.50 = 5.00.
  s.enter("");
  // The row above holds "-2.5", which reads as subtracting 2.5: the same sum.
  EXPECT_EQ(s.field(5), inField("2.50"));
  EXPECT_EQ(s.operatorAt(5), "-");
  EXPECT_EQ(s.total(), inField("5.00"));
}

TEST(CalculatorMemory, MemoryMinusSubtractsTheTotalAndKeepsAnEarlierRecallLine) {
  CalculatorSession s;
  s.startCalculator();
  // S takes the new total from the memory: 40 - 15 = 25.
  s.enterAll({"40", "M", "15", "S"});
  EXPECT_EQ(s.text(3, 50, 28), "   MEMORY =  " + inField("25.00"));
  EXPECT_EQ(s.text(5, 50, 28), kRecallLine);
  EXPECT_EQ(s.total(), kShadedField);
  s.enter("RM");
  EXPECT_EQ(s.total(), inField("25.00"));
}

TEST(CalculatorMemory, MemoryMinusAloneWritesNoRecallLine) {
  CalculatorSession s;
  s.startCalculator();
  // The memory starts at nought, so 0 - 15 = -15 is shown, negative sign included.
  s.enterAll({"15", "s"});
  EXPECT_EQ(s.text(3, 50, 28), "   MEMORY =  " + inField("-15.00"));
  EXPECT_EQ(s.text(5, 50, 28), std::string(28, ' '));
}

TEST(CalculatorMemory, MemoryAndRecallBlankTheCarriedTotal) {
  // The number is how many columns from 27 on must be blank: M clears to column 47, RM to column
  // 46.
  const std::pair<const char*, int> cases[] = {{"M", 21}, {"RM", 20}};
  for (const auto& [command, blanks] : cases) {
    CalculatorSession s;
    s.startCalculator();
    // Thirteen ones are enough to carry the sum, 13.00, to row 2 above the tape.
    for (int line = 1; line <= 13; ++line) s.enter("1");
    EXPECT_EQ(s.text(2, 32, 15), inField("13.00")) << command;
    s.enter(command);
    EXPECT_EQ(s.text(2, 27, blanks), std::string(static_cast<std::size_t>(blanks), ' ')) << command;
  }
}

TEST(CalculatorMemory, CommandsAreUpperOrLowerCaseButNotMixed) {
  // enter() swaps the case and Caps Lock swaps it back, so these reach the calculator exactly as
  // written. Each gets one beep and leaves total and memory alone.
  for (const char* command : {"Rm", "rM", "Mm", "MS"}) {
    CalculatorSession s;
    s.startCalculator();
    s.enterAll({"40", command});
    EXPECT_EQ(s.shortBeeps(), 1) << command;
    EXPECT_EQ(s.text(3, 50, 13), std::string(13, ' ')) << command;
    EXPECT_EQ(s.total(), inField("40.00")) << command;
  }
}

}  // namespace
}  // namespace quil::test
