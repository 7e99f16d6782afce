/*
 * Checks the conversions between numbers and text: numbers as the screen shows them, numbers read
 * from typed text, rounding, fixed-width fields and masks. The functions are called directly and
 * mostly run through tables of input and expected text. Blanks in the expected text count, since
 * the results are compared character by character.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

namespace quil {
namespace {

TEST(ScreenNumber, SignBlankDigitsAndTrailingBlank) {
  struct Case {
    double value;
    const char* text;
  };
  // Up to seven digits are shown plainly, so 9999999 stays as it is and 10000000 turns to the E
  // form. Small values do so when seven digits do not reach: .001 is complete, but 1/81 would need
  // more places. The first place is a minus or a blank, and no zero stands before the point.
  const Case cases[] = {
      {7, " 7 "},
      {-7, "-7 "},
      {0, " 0 "},
      {12, " 12 "},
      {300, " 300 "},
      {0.5, " .5 "},
      {-0.25, "-.25 "},
      {1234567, " 1234567 "},
      {9999999, " 9999999 "},
      {10000000, " 1E+07 "},
      {12345678, " 1.234568E+07 "},
      {123456789012.0, " 1.234568E+11 "},
      {1.5, " 1.5 "},
      {2.0523 * 300 / 180, " 3.4205 "},
      {0.001, " .001 "},
      {1.0 / 81, " 1.234568E-02 "},
      {0.1, " .1 "},
      {1e-10, " 1E-10 "},
      {-3e20, "-3E+20 "},
  };
  for (const Case& c : cases) EXPECT_EQ(screenNumber(c.value), c.text) << c.value;
}

TEST(ScreenNumber, SinglePrecisionRoundsToSevenDigits) {
  // 16777217 has no single-precision form; it shows as its neighbour.
  EXPECT_EQ(screenNumber(16777217.0), " 1.677722E+07 ");
  EXPECT_EQ(screenNumber(1.0 / 3), " .3333333 ");
  EXPECT_EQ(screenNumber(2.0 / 3), " .6666667 ");
}

TEST(NumberToText, LeavesOffTheTrailingBlank) {
  EXPECT_EQ(numberToText(12), " 12");
  EXPECT_EQ(numberToText(-7), "-7");
  // Here the blank in the place of the sign is left off too, unlike in numberToText.
  EXPECT_EQ(plainNumber(7), "7");
  EXPECT_EQ(plainNumber(1000), "1000");
}

TEST(TextToNumber, ReadsTheLongestLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that cannot continue the number. A date therefore gives
  // its month, and 1E gives 1 because no digits follow the E, while D works as an exponent sign
  // like E. Text without a number gives 0, so the result alone does not tell abc from 0.
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"  007", 7},
      {"-3", -3},
      {"+5", 5},
      {"3.25x", 3.25},
      {".5", 0.5},
      {".", 0},
      {"-", 0},
      {"1e3", 1000},
      {"1E", 1},
      {"2D2", 200},
      {"12-15-85", 12},
      {"02-28-86", 2},
      {"a12", 0},
      {"12345-6789", 12345},
      {" 1 2", 1},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseWholeNumber, OnlyWhenTheWholeTextIsANumber) {
  EXPECT_EQ(parseWholeNumber(""), 0.0);
  // Blanks around the number are allowed, but a blank inside it or letters after it refuse the
  // whole text, where textToNumber would keep the leading part.
  EXPECT_EQ(parseWholeNumber(" 42 "), 42.0);
  EXPECT_EQ(parseWholeNumber("-1.5"), -1.5);
  EXPECT_FALSE(parseWholeNumber("12abc"));
  EXPECT_FALSE(parseWholeNumber("abc"));
  EXPECT_FALSE(parseWholeNumber("1 2"));
}

TEST(WholeNumbers, HalvesAwayFromZeroAndWholePartDown) {
  EXPECT_EQ(roundToWhole(2.5), 3);
  EXPECT_EQ(roundToWhole(-2.5), -3);
  EXPECT_EQ(roundToWhole(1.49), 1);
  // The whole part goes down, not toward zero, so -0.5 gives -1.
  EXPECT_EQ(wholePart(-0.5), -1);
  EXPECT_EQ(wholePart(150.9), 150);
}

TEST(FixedField, PadsOrCutsToTheWidthBetweenTheBackslashes) {
  EXPECT_EQ(fixedField("Zip Code:\\          \\", "x"), "Zip Code:x           ");
  // The two backslashes count as places: ten blanks between them make a field of 12, after the 9
  // characters of the label.
  EXPECT_EQ(fixedField("Zip Code:\\          \\", "").size(), 9u + 12u);
  EXPECT_EQ(fixedField("\\  \\.DAT", "ABCDEFGH"), "ABCD.DAT");
  EXPECT_EQ(fixedField("no field", "x"), "no field");
}

TEST(NumberMask, RoundsAlignsAndSeparatesThousands) {
  struct Case {
    double value;
    const char* mask;
    const char* text;
  };
  // The first mask is 15 places wide, its comma included. A number that needs more, such as
  // 1,000,000,000.00 with 16, is shown whole after a percent sign, never cut. Halves go away from
  // zero on the decimal digits: 1.005 gives 1.01 although its binary value lies slightly below. A
  // value that rounds to zero loses its minus.
  const Case cases[] = {
      {100, "###########,.##", "         100.00"},
      {900, "###########,.##", "         900.00"},
      {-25, "###########,.##", "         -25.00"},
      {1234567.891, "###########,.##", "   1,234,567.89"},
      {0.125, "###########,.##", "           0.13"},
      {-0.125, "###########,.##", "          -0.13"},
      {-0.001, "###########,.##", "           0.00"},
      {1234.5, "#####.#########", " 1234.500000000"},
      {1234.5, "####,.########", "1,234.50000000"},
      {1.05, "############,.#", "            1.1"},
      {999999999999.999, "###########,.##", "%1,000,000,000,000.00"},
      {1000000000, "###########,.##", "%1,000,000,000.00"},
      {99999999.99, "###########,.##", "  99,999,999.99"},
      {1.005, "###########,.##", "           1.01"},
      {2.675, "###########,.##", "           2.68"},
      {0.5, "#####.#########", "    0.500000000"},
      {0.0000000005, "#####.#########", "    0.000000001"},
      {1e38, "###########,.##", "%100,000,000,000,000,000,000,000,000,000,000,000,000.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatWithMask(c.value, c.mask), c.text) << c.value << " in " << c.mask;
}

TEST(NumberMask, ExactDecimalsRoundOnlyForTheMask) {
  struct Case {
    const char* decimal;
    const char* mask;
    const char* text;
  };
  // These go in as text because a double could not hold them. Near 1E14 its steps are 1/64, so
  // 99999999999999.99 would become 99999999999999.984375 and show .98. Rounding happens once, at
  // the last place of the mask, and may carry through every digit, as .995 does here.
  const Case cases[] = {
      {"12345678.123456789", "#####.#########", "%12345678.123456789"},
      {"99999999999999.99", "###########,.##", "%99,999,999,999,999.99"},
      {"99999999999999.995", "###########,.##", "%100,000,000,000,000.00"},
      {"-0.004", "###########,.##", "           0.00"},
      {"-0.005", "###########,.##", "          -0.01"},
      {"0.3", "#####.#########", "    0.300000000"},
      {"40", "###########,.##", "          40.00"},
      {".5", "############,.#", "            0.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatDecimalWithMask(c.decimal, c.mask), c.text) << c.decimal << " in " << c.mask;
}

}  // namespace
}  // namespace quil
