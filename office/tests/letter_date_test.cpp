/*
 * Checks how a month-day-year date is written out for a letter: for text that is no date
 * letterDateOf gives nothing, while letterDate hands the text back.
 */
#include "office/letter_date.h"

#include <gtest/gtest.h>

#include <vector>

namespace quil::test {
namespace {

TEST(LetterDate, WritesTheMonthNameTheDayAndTheYearInFull) {
  struct Case {
    const char* date;
    const char* written;
  };
  // Two-digit years turn at 69: 69 becomes 1969 but 68 becomes 2068. Four digits stand as they
  // are, and blanks around a date are ignored.
  for (const Case& c : std::vector<Case>{
           {"12-31-85", "December 31, 1985"},
           {"01-05-86", "January 5, 1986"},
           {"02-28-69", "February 28, 1969"},
           {"06-30-68", "June 30, 2068"},
           {"03-01-00", "March 1, 2000"},
           {"12-20-2026", "December 20, 2026"},
           {"07-04-1776", "July 4, 1776"},
           {"09-09-1999", "September 9, 1999"},
           {"1-5-85", "January 5, 1985"},
           {"12/31/85", "December 31, 1985"},
           {" 11-11-18 ", "November 11, 2018"},
       }) {
    EXPECT_EQ(letterDate(c.date), c.written) << c.date;
  }
}

TEST(LetterDate, WhatIsNoDateIsWrittenAsItStands) {
  // A year needs two or four digits, so 8, 198 and 19855 fail. Text of blanks comes back
  // untrimmed.
  for (const char* text : {"13-01-85", "00-10-85", "99-99-99", "12-32-85", "12-00-85", "12-31-8", "12-31-198",
                           "12-31-19855", "123-01-85", "12-31", "12--31-85", "12-31-85-", "soon", "", "  "}) {
    EXPECT_EQ(letterDate(text), text) << '"' << text << '"';
  }
}

TEST(LetterDate, WhatIsNoDateHasNoLetterDate) {
  EXPECT_EQ(letterDateOf("12-31-85"), "December 31, 1985");
  for (const char* text : {"13-01-85", "12-32-85", "12-31", "soon", "", "  "})
    EXPECT_EQ(letterDateOf(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
}  // namespace quil::test
