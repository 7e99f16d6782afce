// Entries applied to the total: operators, repeats, clearing, the display
// masks and the tape filling up.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "calculator/tests/calculator_test_support.h"

namespace quil::test {
namespace {

TEST(CalculatorArithmetic, APlainNumberRepeatsTheLastOperator) {
  CalculatorSession s;
  s.startCalculator();
  // No operator is in force for the first number, so the bar at the tape's edge stays uncovered.
  // The last line brings none of its own and takes the * from the line before: 300 * 3 = 900.
  const struct {
    const char* line;
    const char* tape;
    const char* operatorShown;
    const char* total;
  } steps[] = {
      {"100", "100.00", "█", "100.00"},
      {"50+", "50.00", "+", "150.00"},
      {"2*", "2.00", "*", "300.00"},
      {"3", "3.00", "*", "900.00"},
  };
  int row = 3;
  for (const auto& step : steps) {
    s.enter(step.line);
    EXPECT_EQ(s.field(row), inField(step.tape)) << step.line;
    EXPECT_EQ(s.operatorAt(row), step.operatorShown) << step.line;
    EXPECT_EQ(s.total(), inField(step.total)) << step.line;
    ++row;
  }
  EXPECT_SCREEN_GOLDEN(s.screen(), "worked_example");
  EXPECT_EQ(s.screen().attributeAt(3, 32), 0x07) << "tape numbers in white";
  EXPECT_EQ(s.screen().attributeAt(4, 47), 0x07) << "operators in white";
  EXPECT_EQ(s.screen().attributeAt(17, 32), 0x0F) << "total in bright white";
  // Four lines from row 3 on leave the cursor waiting at the start of row 7.
  EXPECT_EQ(s.screen().row(), 7);
  EXPECT_EQ(s.screen().column(), 32);
}

TEST(CalculatorArithmetic, TheOperatorMayComeBeforeOrAfterTheNumber) {
  // In --5 the first sign is the operator and the rest is the number -5, so 100 - -5 = 105. In -5+
  // the closing plus decides and the minus stays with the number: 100 + -5 = 95.
  const struct {
    const char* line;
    const char* total;
    const char* operatorShown;
  } cases[] = {
      {"25-", "75.00", "-"},   {"-25", "75.00", "-"}, {"25+", "125.00", "+"}, {"+25", "125.00", "+"},
      {"4*", "400.00", "*"},   {"*4", "400.00", "*"}, {"4/", "25.00", "/"},   {"/4", "25.00", "/"},
      {"-5*", "-500.00", "*"}, {"-5+", "95.00", "+"}, {"2.5-", "97.50", "-"}, {"--5", "105.00", "-"},
  };
  for (const auto& c : cases) {
    CalculatorSession s;
    s.startCalculator();
    // A fresh session for each case puts 100 on row 3 and the tested line on row 4.
    s.enterAll({"100", c.line});
    EXPECT_EQ(s.total(), inField(c.total)) << c.line;
    EXPECT_EQ(s.operatorAt(4), c.operatorShown) << c.line;
  }
}

TEST(CalculatorArithmetic, DivisionByZeroBeepsAndLeavesTheTotal) {
  CalculatorSession s;
  s.startCalculator();
  s.enter("100");
  // The operand and operator are written before the division is refused. Erasing then shades
  // columns 32 to 46, and the / in column 47 is left alone.
  s.enter("0/");
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.total(), inField("100.00"));
  EXPECT_EQ(s.field(4), kShadedField);
  EXPECT_EQ(s.operatorAt(4), "/") << "the operator stays written";
  EXPECT_EQ(s.screen().row(), 4);
  // The refused line had already set the operator, so a bare 4 divides: 100 / 4 = 25.
  s.enter("4");
  EXPECT_EQ(s.field(4), inField("4.00")) << "typed again on the same row";
  EXPECT_EQ(s.total(), inField("25.00")) << "division stays the operator";
}

TEST(CalculatorArithmetic, EmptyAndPunctuationLedLinesRepeatTheLineAbove) {
  // A repeat replaces the whole line, so the 9 after the blank and the x after the # count for
  // nothing. Row 4 takes 5+ from row 3.
  for (const char* line : {"", " 9", "!", "\"", "#x", "$", "%", "&", "'", "(", ")", "\x01"}) {
    CalculatorSession s;
    s.startCalculator();
    s.enter("5+");
    s.enter(line);
    EXPECT_EQ(s.field(4), inField("5.00")) << line;
    EXPECT_EQ(s.operatorAt(4), "+") << line;
    EXPECT_EQ(s.total(), inField("10.00")) << line;
    // The repeat stored 5+ as the entry of row 4 itself, so the empty line on row 5 finds it
    // there: 10 + 5 = 15.
    s.enter("");
    EXPECT_EQ(s.total(), inField("15.00")) << "a repeated line is repeated again: " << line;
  }
}

TEST(CalculatorArithmetic, OtherLinesLedByPunctuationAreNumbers) {
  // A closing parenthesis repeats the line above when it stands alone, not when more follows.
  // These lines start with characters below the colon and so pass as numbers: )5 and ,5 have no
  // numeric prefix and give 0, while 7,5 stops at the comma and gives 7.
  const std::pair<const char*, const char*> cases[] = {
      {")5", "0.00"}, {".5", "0.50"}, {",5", "0.00"}, {"7,5", "7.00"}};
  for (const auto& [line, tape] : cases) {
    CalculatorSession s;
    s.startCalculator();
    s.enterAll({"5+", line});
    EXPECT_EQ(s.field(4), inField(tape)) << line;
  }
}

TEST(CalculatorArithmetic, LettersAreNoNumberButALetterBeforeAnOperatorIsNought) {
  CalculatorSession s;
  s.startCalculator();
  s.enter("50");
  s.enter("X");
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.field(4), kShadedField);
  EXPECT_EQ(s.total(), inField("50.00"));
  // The colon is the lowest character refused as the start of a number. Ç has a code above 127 and
  // is compared as unsigned, so it is refused as well and does not count as a low character that
  // repeats the line above.
  for (const char* line : {":", "@", "Ç1"}) {
    s.enter(line);
    EXPECT_EQ(s.field(4), kShadedField) << line;
  }
  // One beep came from X and one from each of the three lines in the loop.
  EXPECT_EQ(s.shortBeeps(), 4);
  // The operator rule is tried before the check for a leading letter, so X reads as 0 and 50 * 0 =
  // 0.
  s.enter("X*");
  EXPECT_EQ(s.field(4), inField("0.00"));
  EXPECT_EQ(s.operatorAt(4), "*");
  EXPECT_EQ(s.total(), inField("0.00"));
}

TEST(CalculatorArithmetic, LinesEndingInCOrBeginningWithLowerCaseCClearEverything) {
  for (const char* line : {"123C", "c123", "C", "c", "5+C", "cE"}) {
    CalculatorSession s;
    s.startCalculator();
    // M moves the first 40 to the memory and begins a new tape, so the second 40 stands on row 3
    // and the tested line on row 4. Total, memory and tape all hold something to clear.
    s.enterAll({"40", "M", "40", line});
    EXPECT_EQ(s.shortBeeps(), 0) << line;
    // The field is shaded rather than 0.00 because a total is written after an entry is applied,
    // not when the machine is emptied.
    EXPECT_EQ(s.total(), kShadedField) << line;
    EXPECT_EQ(s.text(3, 50, 28), std::string(28, ' ')) << "the memory line is gone: " << line;
    EXPECT_EQ(s.field(3), kShadedField) << line;
    // Start-up clears once too, so a single clear by the tested line makes two.
    EXPECT_EQ(s.terminal.discarded, 2) << "type-ahead thrown away: " << line;
    s.enter("RM");
    EXPECT_EQ(s.total(), inField("0.00")) << "the memory is cleared too: " << line;
  }
}

TEST(CalculatorArithmetic, ClearEntryAndTheLinesThatOnlyLookLikeClear) {
  // Clear entry needs both letters in the same case at the end of the line. Ce and C123 fit
  // neither clear rule and beep as lines led by a letter. 123c merely ends in a small c, so it is
  // the number 123: 40 + 123 = 163.
  const struct {
    const char* line;
    int beeps;
    const char* field;
    const char* total;
  } cases[] = {
      {"123CE", 0, "", "40.00"}, {"ce", 0, "", "40.00"},   {"CE", 0, "", "40.00"},
      {"Ce", 1, "", "40.00"},    {"C123", 1, "", "40.00"}, {"123c", 0, "123.00", "163.00"},
  };
  for (const auto& c : cases) {
    CalculatorSession s;
    s.startCalculator();
    s.enterAll({"40", "M", "40", c.line});
    EXPECT_EQ(s.shortBeeps(), c.beeps) << c.line;
    // An empty text in the table stands for a field shaded again.
    EXPECT_EQ(s.field(4), *c.field ? inField(c.field) : kShadedField) << c.line;
    EXPECT_EQ(s.total(), inField(c.total)) << c.line;
    EXPECT_EQ(s.text(3, 50, 13), "   MEMORY =  ") << c.line;
  }
}

TEST(CalculatorArithmetic, ClearEntryLeavesTheUserOnTheSameRow) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"40", "7CE", "1"});
  EXPECT_EQ(s.field(4), inField("1.00"));
  EXPECT_EQ(s.total(), inField("41.00"));
}

TEST(CalculatorArithmetic, TheTapeFullCarriesTheTotalToTheTopAndStartsAgain) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"10", "1*"});
  // Rows 3 and 4 are taken; ten lines multiplying by 1 fill rows 5 to 14 and keep the total at 10.
  for (int row = 5; row <= 14; ++row) s.enter("1");
  EXPECT_EQ(s.field(14), inField("1.00"));
  EXPECT_EQ(s.total(), inField("10.00"));
  // This entry fills row 15, the last: 10 + 2 = 12 is carried to row 2 before the tape and the
  // total field are drawn again.
  s.enter("2+");
  EXPECT_SCREEN_GOLDEN(s.screen(), "tape_carried");
  EXPECT_EQ(s.text(2, 32, 15), inField("12.00"));
  EXPECT_EQ(s.screen().attributeAt(2, 32), 0x0F);
  EXPECT_EQ(s.field(15), kShadedField);
  EXPECT_EQ(s.text(15, 47, 1), "█");
  EXPECT_EQ(s.total(), kShadedField) << "the total field is drawn again";
  s.enter("3");
  EXPECT_EQ(s.field(3), inField("3.00"));
  EXPECT_EQ(s.operatorAt(3), "+") << "the operator is kept";
  EXPECT_EQ(s.total(), inField("15.00")) << "applied to the carried total";
  EXPECT_EQ(s.text(2, 32, 15), inField("12.00"));
  EXPECT_EQ(s.screen().row(), 4);
}

TEST(CalculatorArithmetic, ARepeatOnTheFirstRowAppliesTheOperatorToNought) {
  const std::pair<const char*, const char*> cases[] = {{"1+", "17.00"}, {"2*", "0.00"}};
  for (const auto& [line, total] : cases) {
    CalculatorSession s;
    s.startCalculator();
    s.enter("5");
    // The 5 and these twelve lines fill the thirteen rows 3 to 15, so the next line falls on row 3
    // of a new tape.
    for (int count = 1; count <= 12; ++count) s.enter(line);
    // Row 2 holds no entry, so the repeat reads as 0 under the operator in force: 5 + 12 + 0 = 17,
    // while the doubled total times 0 is 0.
    s.enter("");
    EXPECT_EQ(s.field(3), inField("0.00")) << line;
    EXPECT_EQ(s.total(), inField(total)) << line;
  }
}

TEST(CalculatorMasks, EachDecimalsCommandChoosesItsMask) {
  // 1234.5678 is rounded up by D1 to D3 and filled out with zeros from D5 on. The D8 mask is 14
  // places wide, so the last cell of the field keeps its shading.
  const std::pair<const char*, const char*> cases[] = {
      {"D1", "        1,234.6"}, {"D2", "       1,234.57"}, {"D3", "      1,234.568"},
      {"D4", "     1,234.5678"}, {"D5", "    1,234.56780"}, {"D6", "   1,234.567800"},
      {"D7", "  1,234.5678000"}, {"D8", "1,234.56780000░"}, {"D9", " 1234.567800000"},
      {"d3", "      1,234.568"},
  };
  for (const auto& [command, shown] : cases) {
    CalculatorSession s;
    s.startCalculator();
    s.enter(command);
    EXPECT_EQ(s.field(3), kShadedField) << command;
    s.enter("1234.5678");
    EXPECT_EQ(s.field(3), shown) << command;
    EXPECT_EQ(s.total(), shown) << command;
  }
}

TEST(CalculatorMasks, OtherTextsBeginningWithDChangeNothing) {
  // A leading D settles the matter before the other rules are tried, so D9+ is neither a number
  // nor a plus.
  for (const char* command : {"D0", "D10", "Dx", "D", "d", "D 1", "D9+"}) {
    CalculatorSession s;
    s.startCalculator();
    s.enterAll({"D4", command});
    EXPECT_EQ(s.field(3), kShadedField) << command;
    EXPECT_EQ(s.shortBeeps(), 0) << command;
    s.enter("2");
    EXPECT_EQ(s.field(3), inField("2.0000")) << command;
  }
}

TEST(CalculatorMasks, ClearKeepsTheChosenMask) {
  CalculatorSession s;
  s.startCalculator();
  s.enterAll({"D3", "5", "C", "7"});
  EXPECT_EQ(s.field(3), inField("7.000"));
}

TEST(CalculatorMasks, NumbersAreRoundedSeparatedAndRightAligned) {
  // A leading minus without a closing operator means subtraction, and the tape shows the operand
  // unsigned: -0.004 shows as 0.00. In -5+ the minus belongs to the number and is shown.
  const std::pair<const char*, const char*> cases[] = {
      {"-5+", "-5.00"},
      {"0.004", "0.00"},
      {"-0.004", "0.00"},
      {"0.125", "0.13"},
      {"1234567.891", "1,234,567.89"},
      {"-999999999.99+", "-999,999,999.99"},
      {"999999999999", "%999,999,999,999.00"},
      {"1000000000", "%1,000,000,000.00"},
      {"-1000000000+", "%-1,000,000,000+00"},  // the operator is written over it
      {"1.5E3", "1,500.00"},
  };
  for (const auto& [line, shown] : cases) {
    CalculatorSession s;
    s.startCalculator();
    s.enter(line);
    const std::string expected = inField(shown);
    // Numbers wider than 15 places run past the field, so the text is compared at its full length.
    // In %-1,000,000,000.00 the point lands on column 47, where the + then replaces it.
    EXPECT_EQ(s.text(3, 32, static_cast<int>(expected.size())), expected) << line;
  }
}

// A printing calculator keeps money exact: no digit nobody typed, however
// many are typed.
TEST(CalculatorMasks, EveryTypedDigitIsKeptAndOnlyTheShowingRounds) {
  struct Case {
    std::vector<std::string_view> lines;
    const char* total;
  };
  // 1.005 and 2.675 lie exactly on a half and round up; as binary doubles both would sit just
  // below it. Dividing 1 by 3 and multiplying back shows 1 again, and the last case keeps its
  // cents beside a very long whole part because both fit in 32 digits.
  const Case cases[] = {
      {{"D9", "12345678.123456789"}, "%12345678.123456789"},
      {{"D2", "99999999999999.99"}, "%99,999,999,999,999.99"},
      {{"D9", "12345.123456789", "0.000000001+"}, "12345.123456790"},
      {{"D9", "0.1", "0.2+"}, "    0.300000000"},
      {{"D2", "1234567890123.45", "0.01-"}, "%1,234,567,890,123.44"},
      {{"D2", "1.005"}, "           1.01"},
      {{"D2", "2.675"}, "           2.68"},
      {{"D9", "1", "3/", "3*"}, "    1.000000000"},
      {{"D2", "10000000000000000000000000.01", "10000000000000000000000000-"}, "           0.01"},
  };
  for (const Case& c : cases) {
    CalculatorSession s;
    s.startCalculator();
    for (const std::string_view line : c.lines) s.enter(line);
    EXPECT_EQ(s.text(17, 32, static_cast<int>(std::string_view(c.total).size())), c.total) << c.lines.back();
  }
}

}  // namespace
}  // namespace quil::test
