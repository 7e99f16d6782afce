/*
 * Starts calendar sessions on set dates and checks what start-up and drawing leave behind: grid,
 * colours, cursor, keyboard state and the block shared with the main program. A test prepares the
 * reminder file, display type and block before startOn, because start-up reads them once; keys
 * typed afterwards drive the key loop. Expected cells follow the grid's geometry: week rows 8 to
 * 18 by two, Sunday to Saturday at columns 24 to 48 by four.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_session.h"
#include "common/text.h"

namespace quil::test {
namespace {

using ShownDay = CalendarSession::ShownDay;

TEST(CalendarScreen, JanuaryOf1985WithRemindersIsDrawnAsPlaced) {
  CalendarSession s;
  // A line holds month, day, slot and text, so the 15th gets slots 1 and 2 and the 5th gets slot
  // 1.
  s.writeFile("QUIL2",
              reminderFile({"1,15,1,\"DENTIST 9 AM\"", "1,15,2,\"CALL BANK\"", "1,5,1,\"PAY RENT\""}));
  s.startOn(1985, 1, 15);
  EXPECT_SCREEN_GOLDEN(s.screen(), "january_1985");
  EXPECT_COLOURS_GOLDEN(s.screen(), "january_1985");
  EXPECT_EQ(s.screen().border(), 8);
  EXPECT_TRUE(s.screen().cursorVisible());
}

TEST(CalendarScreen, MonochromeShowsMarkedDaysInReverseVideo) {
  CalendarSession s;
  // Must come before startOn: the calendar copies the platform's palette when it is constructed
  // and keeps that copy for the whole run.
  s.setDisplay(DisplayType::Monochrome);
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"DENTIST 9 AM\"", "1,5,1,\"PAY RENT\""}));
  s.startOn(1985, 1, 15);
  EXPECT_COLOURS_GOLDEN(s.screen(), "january_1985_monochrome");
  EXPECT_EQ(s.screen().attributeAt(12, 32), 0x70) << "black on light red shows black on white";
  EXPECT_EQ(s.screen().attributeAt(1, 33), 0x0F) << "yellow shows bright white";
  EXPECT_EQ(s.screen().attributeAt(9, 22), 0x0F) << "light blue fill shows bright white";
}

TEST(CalendarScreen, DayColoursFollowTheWeekdayAndTheReminders) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"3,6,1,\"WEDNESDAY\"", "3,10,1,\"SUNDAY\""}));
  s.startOn(1985, 3, 20);
  Screen& screen = s.screen();
  const auto attribute = [&](int row, int column) { return screen.attributeAt(row, column); };
  // March 1985: the 1st a Friday at (8, 44); the 2nd a Saturday.
  EXPECT_EQ(attribute(8, 44), 0x07) << "weekday in white";
  EXPECT_EQ(attribute(8, 48), 0x0F) << "Saturday in bright white";
  EXPECT_EQ(attribute(10, 24), 0x0F) << "Sunday the 3rd in bright white";
  EXPECT_EQ(attribute(8, 42), 0x09) << "fill before the day in light blue";
  // Wednesday the 6th at (10, 36) and Sunday the 10th at (12, 24) are marked.
  for (const int column : {34, 35, 36})
    EXPECT_EQ(attribute(10, column), 0x40) << "the 6th and the fill before it";
  // The 6th has one digit, in column 36, so the highlight ends there. The 10th below fills columns
  // 24 and 25, which moves the end of its highlight one cell further.
  EXPECT_EQ(attribute(10, 37), 0x09) << "the fill after a marked day stays light blue";
  for (const int column : {22, 23, 24, 25})
    EXPECT_EQ(attribute(12, column), 0x40) << "both digits of the 10th";
  EXPECT_EQ(attribute(12, 26), 0x09);
}

TEST(CalendarScreen, EachMonthStartsOnItsWeekdayAndHasItsLength) {
  struct Case {
    int year, month;
    const char* keys;  // + and - pressed after the start
    const char* name;
    const char* year_shown;
    int firstColumn, length;
  };
  // The first column is 24 plus 4 for each day after Sunday: 1 March 1985, a Friday, gives 24 + 5
  // * 4 = 44. The keys step across year ends in both directions. June 1985 starts on a Saturday,
  // so its 30th needs the sixth week row, while February 1987 starts on a Sunday and fills exactly
  // four.
  const Case cases[] = {
      {1985, 3, "", "March", " 1985 ", 44, 31},
      {1985, 1, "", "January", " 1985 ", 32, 31},
      {1984, 2, "", "February", " 1984 ", 36, 29},
      {1985, 2, "", "February", " 1985 ", 44, 28},
      {1999, 12, "+", "January", " 2000 ", 48, 31},
      {2026, 12, "", "December", " 2026 ", 32, 31},
      {2026, 11, "+", "December", " 2026 ", 32, 31},
      {1985, 12, "+", "January", " 1986 ", 36, 31},
      {1985, 1, "-", "December", " 1984 ", 48, 31},
      {1985, 12, "+-", "December", " 1985 ", 24, 31},
      {1987, 2, "", "February", " 1987 ", 24, 28},
      {1985, 6, "", "June", " 1985 ", 48, 30},
      // Past 2099 the count of every fourth year as a leap year fails: 2100
      // is no leap year, so March begins on the Monday.
      {2099, 12, "++", "February", " 2100 ", 28, 28},
      {2099, 12, "+++", "March", " 2100 ", 28, 31},
      {2400, 2, "", "February", " 2400 ", 32, 29},
      {1900, 3, "", "March", " 1900 ", 40, 31},
  };
  for (const Case& c : cases) {
    CalendarSession s;
    s.startOn(c.year, c.month, 10);
    if (*c.keys) s.type(c.keys);
    const std::string label = std::string(c.name) + c.year_shown + c.keys;
    EXPECT_EQ(s.text(3, 22, std::string(c.name).size()), c.name) << label;
    EXPECT_EQ(s.text(3, 47, 6), c.year_shown) << label;
    const auto days = s.shownDays();
    // Fatal on a mismatch, since front(), back() and the indexing below rely on this many days
    // having been found.
    ASSERT_EQ(static_cast<int>(days.size()), c.length) << label;
    EXPECT_EQ(days.front(), (ShownDay{1, 8, c.firstColumn})) << label;
    for (int i = 0; i < c.length; ++i) ASSERT_EQ(days[static_cast<std::size_t>(i)].day, i + 1) << label;
    // Every week row below the last day's is empty, and every drawn row
    // has its fill line under it.
    const int lastRow = days.back().row;
    EXPECT_EQ(s.text(lastRow + 1, 22, 30), repeat("░", 30)) << label;
    // Row 19 is the fill line of the sixth week. When the last day is already on row 18 the loop
    // has nothing to check.
    for (int row = lastRow + 2; row <= 19; ++row)
      EXPECT_EQ(s.text(row, 22, 30), std::string(30, ' ')) << label;
  }
}

TEST(CalendarScreen, TheYearIsTheWholeYearOfTheSystemDate) {
  // The year number is the year less 1900; 2026 must not come out as 1926.
  CalendarSession s;
  // The year number here is 2026 - 1900 = 126, three digits.
  s.startOn(2026, 3, 1);
  EXPECT_EQ(s.text(3, 47, 6), " 2026 ");
  EXPECT_EQ(s.shownDays().front(), (ShownDay{1, 8, 24})) << "1 March 2026 was a Sunday";
}

TEST(CalendarScreen, StartsOnTodayWithTheDateSlotSet) {
  struct Case {
    int day, row, column;
  };
  // January 1985 has two empty cells before the 1st. The 20th is therefore cell 21 counted from 0:
  // 21 / 7 = 3 gives row 8 + 3 * 2 = 14, and remainder 0 gives column 24.
  const Case cases[] = {
      {15, 12, 32},  // a Tuesday
      {1, 8, 32},
      {20, 14, 24},  // a Sunday: the first cell of its own week row
      {31, 16, 40},
  };
  for (const Case& c : cases) {
    CalendarSession s;
    s.startOn(1985, 1, c.day);
    EXPECT_EQ(s.cursor(), std::pair(c.row, c.column)) << c.day;
    EXPECT_EQ(s.block().date, s.clock.date()) << c.day;
  }
  CalendarSession s;
  s.startOn(1985, 1, 15);
  // A literal pins the format as month, day, year; the comparison with the clock's own text above
  // would not notice both changing together.
  EXPECT_EQ(s.block().date, "01-15-1985");
}

TEST(CalendarScreen, StartUpPreparesTheKeyboardAndTheFieldBackground) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  EXPECT_TRUE(s.platform().keyboard.capsLock());
  EXPECT_EQ(s.block().fieldBackground, cp(repeat("▒", 24)));
  EXPECT_FALSE(s.fileExists("QUIL2")) << "a missing reminder file is no failure and is not created at start";
  EXPECT_EQ(s.row(12).find("AHA!"), std::string::npos) << "no failure box";
}

TEST(CalendarScreen, StartedOnItsOwnItGoesToTheMainProgramAtOnce) {
  CalendarSession s;
  // Takes away the border text the session's constructor put there, so the block looks as it does
  // without the main program.
  s.block().topBorder.clear();
  s.screen().locate(5, 5);
  s.screen().write("LEFT BY THE LAST PROGRAM");
  s.writeFile("QUIL2", "not read");
  s.startOn(1985, 1, 15);
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.text(5, 5, 24), "LEFT BY THE LAST PROGRAM") << "nothing drawn";
  // The jump to the main program is the first step of start-up, so Caps Lock, the date and the
  // screen are still untouched.
  EXPECT_FALSE(s.platform().keyboard.capsLock());
  EXPECT_EQ(s.block().date, "");
}

TEST(CalendarScreen, AfterForwardAndBackTheCursorIsOnTheFirst) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  ASSERT_EQ(s.cursor(), std::pair(12, 32));
  s.type("+");
  EXPECT_EQ(s.cursor(), std::pair(8, 44)) << "1 February 1985, a Friday";
  s.type("-");
  EXPECT_EQ(s.text(3, 22, 7), "January");
  // Waiting on 1 February made 1 the remembered day. Back in today's month the drawing returns to
  // the remembered day, not to the 15th of the clock.
  EXPECT_EQ(s.cursor(), std::pair(8, 32)) << "the day remembered is the 1st of February";
  s.type("++++++++++++");
  EXPECT_EQ(s.text(3, 47, 6), " 1986 ");
  EXPECT_EQ(s.cursor(), std::pair(8, 36)) << "today's month of another year, still on the 1st";
}

TEST(CalendarScreen, RedrawKeysDrawTheMonthAgain) {
  // In another month than today's a drawing puts the cursor on the 1st, so
  // a cursor moved off it shows whether the month was drawn again.
  for (const char key : std::string(" !\"#$%&'(),.")) {
    CalendarSession s;
    s.startOn(1985, 1, 15);
    // From 1 February at (8, 44), two weeks down is the 15th at (12, 44).
    s.keys({"+", keys::down, keys::down});
    ASSERT_EQ(s.cursor(), std::pair(12, 44));
    // Row 20 lies below the last fill line, so drawing the grid alone would leave the text
    // standing.
    s.screen().locate(20, 1);
    s.screen().write("JUNK");
    s.keys({std::string(1, key)});
    EXPECT_EQ(s.cursor(), std::pair(8, 44)) << "key " << key;
    EXPECT_EQ(s.text(20, 1, 4), "    ") << "key " << key << " clears the screen first";
    EXPECT_EQ(s.text(3, 22, 8), "February") << "key " << key;
  }
}

TEST(CalendarScreen, RedrawInTodaysMonthKeepsTheDayUnderTheCursor) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  // The loop reads the 22nd from the cell before it waits for the blank, so the redraw finds the
  // new day and not the 15th.
  s.keys({keys::down, " "});
  EXPECT_EQ(s.cursor(), std::pair(14, 32)) << "on the 22nd";
  s.keys({keys::left, keys::left, " "});
  EXPECT_EQ(s.cursor(), std::pair(14, 24)) << "on Sunday the 20th";
}

}  // namespace
}  // namespace quil::test
