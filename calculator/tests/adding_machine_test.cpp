// The adding machine on its own: totals, memory and decimal places without
// a screen.

#include "calculator/adding_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/failure.h"

namespace quil {
namespace {

// Gives 0 when the step ends without a Failure, so a failure that does not come shows up as a
// wrong code. Exceptions of other types pass through.
int failureCode(const auto& step) {
  try {
    step();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

TEST(AddingMachine, AppliesEachOperandWithTheOperatorInForce) {
  struct Step {
    const char* symbol;
    const char* operand;
    const char* total;
  };
  // One machine runs through the whole table, so each total builds on the row before: 100, then
  // 100 + 50 = 150, then 150 * 2 = 300.
  const std::vector<Step> steps = {
      {"", "100", "100"},   {"+", "50", "150"},      {"*", "2", "300"},
      {"*", "3", "900"},    {"-", "0.01", "899.99"}, {"/", "3", "299.99666666666666666666666666667"},
      {"*", "3", "899.99"},  // 32 digits: the third is put back exactly
  };
  AddingMachine machine;
  for (const Step& step : steps) {
    machine.setOperator(step.symbol);
    ASSERT_TRUE(machine.apply(decimalFromText(step.operand)));
    EXPECT_EQ(plainText(machine.total()), step.total) << step.symbol << step.operand;
  }
}

TEST(AddingMachine, DivisionByNoughtChangesNothing) {
  AddingMachine machine;
  machine.apply(Decimal(7));
  machine.setOperator("/");
  EXPECT_FALSE(machine.apply(Decimal(0)));
  EXPECT_EQ(machine.total(), 7);
}

TEST(AddingMachine, ATotalBeyondTheRangeFailsAndStaysAsItWas) {
  AddingMachine machine;
  machine.apply(decimalFromText("1E20"));
  machine.setOperator("*");
  // Both operands are in range, but 1E20 * 1E19 = 1E39 is above the limit of about 1.7E38.
  EXPECT_EQ(failureCode([&] { machine.apply(decimalFromText("1E19")); }), failure::kOverflow);
  EXPECT_EQ(plainText(machine.total()), "100000000000000000000");
  EXPECT_EQ(failureCode([&] { (void)decimalFromText("1E39"); }), failure::kOverflow);
  // These exponents are settled before the decimal type parses the text: a huge one fails, a huge
  // negative one gives 0, and a zero mantissa stays 0 whatever its exponent.
  EXPECT_EQ(failureCode([&] { (void)decimalFromText("1E99999999999999999999"); }), failure::kOverflow);
  EXPECT_EQ(decimalFromText("1E-99999999999999999999"), 0);
  EXPECT_EQ(decimalFromText("0E99999999999999999999"), 0);
  EXPECT_EQ(plainText(decimalFromText("-1.7E38")), "-170000000000000000000000000000000000000");
}

TEST(AddingMachine, MemoryTakesTheTotalAndANewTapeStartsFromNought) {
  AddingMachine machine;
  machine.apply(Decimal(40));
  machine.addTotalToMemory();
  machine.startNewTape();
  EXPECT_EQ(machine.total(), 0);
  EXPECT_EQ(machine.currentOperator(), "");
  machine.apply(Decimal(15));
  machine.subtractTotalFromMemory();
  // The first tape left 40 in the memory, and the second takes 15 away.
  EXPECT_EQ(machine.memory(), 25);
  machine.clear();
  EXPECT_EQ(machine.memory(), 0);
}

TEST(AddingMachine, DecimalPlacesDecideOnlyHowNumbersAreShown) {
  AddingMachine machine;
  const Decimal value = decimalFromText("12345678.123456789");
  EXPECT_EQ(machine.shown(value), "  12,345,678.12");
  EXPECT_TRUE(machine.chooseDecimals("d9"));
  // Nine decimals make 18 characters for a mask of 15, so the number is written whole behind a %
  // instead of being cut.
  EXPECT_EQ(machine.shown(value), "%12345678.123456789");
  EXPECT_FALSE(machine.chooseDecimals("D0"));
  EXPECT_FALSE(machine.chooseDecimals("Dx"));
  EXPECT_EQ(machine.shown(value), "%12345678.123456789") << "a text that is no command changes nothing";
  machine.clear();
  EXPECT_EQ(machine.shown(Decimal(1)), "    1.000000000") << "Clear keeps the decimal places";
}

TEST(DecimalText, ReadsTheNumberATextBeginsWith) {
  struct Case {
    const char* text;
    const char* value;
  };
  // Reading stops at the first character that cannot continue the number: 25- loses its operator,
  // 1e without exponent digits is 1, and x12 begins with no number and gives 0.
  const Case cases[] = {
      {"  25-", "25"},    {"-5*", "-5"}, {"1.5E3", "1500"}, {"1.5d3", "1500"},
      {"x12", "0"},       {"", "0"},     {".5", "0.5"},     {"99999999999999.99", "99999999999999.99"},
      {"0.001", "0.001"}, {"1e", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(plainText(decimalFromText(c.text)), c.value) << c.text;
}

}  // namespace
}  // namespace quil
