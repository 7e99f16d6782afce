/*
 * Moves the cursor over January and March 1985 and checks where it lands, which day is read from
 * the cell there, and what the reminder panel shows and sounds. After each key the key loop looks
 * up the day again, so a panel is blanked by the move and redrawn by the lookup. Beeps and panel
 * chimes are told apart by their tones.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_session.h"

namespace quil::test {
namespace {

// January 1985 opened on the 15th: the cursor starts at (12, 32).
TEST(CalendarCursor, MovesOverTheGridWrappingBetweenWeeks) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    int row, column, beeps;
  };
  const auto times = [](KeyEvent key, int count) {
    return std::vector<KeyEvent>(static_cast<std::size_t>(count), key);
  };
  const auto then = [](std::vector<KeyEvent> first, const std::vector<KeyEvent>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  // Five steps right from column 32 pass 48 and would reach 52, so the cursor wraps to column 24
  // one week down, row 14. On row 18 the same wrap asks for row 20: the row is refused with a
  // beep, but the new column stays, giving (18, 24).
  const Case cases[] = {
      {"right", {keys::right}, 12, 36, 0},
      {"left", {keys::left}, 12, 28, 0},
      {"up", {keys::up}, 10, 32, 0},
      {"down", {keys::down}, 14, 32, 0},
      {"right past Saturday to the next Sunday", times(keys::right, 5), 14, 24, 0},
      {"left past Sunday to the Saturday before", times(keys::left, 3), 10, 48, 0},
      {"up past the first week", times(keys::up, 3), 8, 32, 1},
      {"down past the last week", times(keys::down, 4), 18, 32, 1},
      {"right on the last cell lands on the first of its row",
       then(times(keys::down, 3), times(keys::right, 5)), 18, 24, 1},
      {"left on the first cell lands on the last of its row", then(times(keys::up, 2), times(keys::left, 3)),
       8, 48, 1},
      {"other keys move nothing",
       {keys::enter, keys::f(1), keys::home, keys::tab, keys::backspace},
       12,
       32,
       0},
  };
  for (const Case& c : cases) {
    CalendarSession s;
    s.startOn(1985, 1, 15);
    for (const KeyEvent& key : c.keys) s.keys({key});
    EXPECT_EQ(s.cursor(), std::pair(c.row, c.column)) << c.name;
    EXPECT_EQ(s.calendarBeeps(), c.beeps) << c.name;
    EXPECT_TRUE(s.screen().cursorVisible()) << c.name;
  }
}

TEST(CalendarCursor, TheDayUnderTheCursorIsReadFromTheGrid) {
  CalendarSession s;
  // Day 0 is what a cell without a number reads as, so its reminder reveals when the cursor is on
  // no day. The 2nd is crossed on the way to the 3rd, whose panel must not keep its text.
  s.writeFile("QUIL2", reminderFile({"1,5,1,\"ONE DIGIT DAY\"", "1,25,1,\"TWO DIGITS\"", "1,0,1,\"NO DAY\"",
                                     "1,2,1,\"SECOND\""}));
  s.startOn(1985, 1, 15);
  EXPECT_EQ(s.panel()[1], panelRow("")) << "the 15th has none";
  s.keys({keys::up, keys::up, keys::right, keys::right});
  ASSERT_EQ(s.cursor(), std::pair(8, 40));
  EXPECT_EQ(s.panel()[1], panelRow("")) << "the 3rd: a one-digit day is not read as 30-something";
  s.keys({keys::right, keys::right});
  EXPECT_EQ(s.panel()[1], panelRow("ONE DIGIT DAY"));
  // Three weeks after the 5th is the 26th; one step left is then the 25th.
  s.keys({keys::down, keys::down, keys::down});
  ASSERT_EQ(s.cursor(), std::pair(14, 48)) << "the 26th";
  EXPECT_EQ(s.panel()[1], panelRow(""));
  s.keys({keys::left});
  EXPECT_EQ(s.panel()[1], panelRow("TWO DIGITS"));
  // A week after the 25th would be the 32nd, so the cell is empty.
  s.keys({keys::down});
  ASSERT_EQ(s.cursor(), std::pair(16, 44)) << "after the last day: no day";
  EXPECT_EQ(s.panel()[1], panelRow("NO DAY"));
  s.keys({keys::down});
  EXPECT_EQ(s.panel()[1], panelRow("NO DAY")) << "below the last week: no day either";
}

TEST(CalendarCursor, ThePanelShowsTheDaysRemindersWithItsTones) {
  CalendarSession s;
  // Slot 4 follows an empty slot 3. The panel stops at the gap, so that text is not shown.
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"FIRST\"", "1,15,2,\"SECOND\"", "1,15,4,\"AFTER A GAP\"",
                                     "1,16,1,\"OTHER DAY\""}));
  s.startOn(1985, 1, 15);
  EXPECT_EQ(s.panel(),
            (std::vector<std::string>{panelRow("   Today's Reminders   "), panelRow("FIRST"),
                                      panelRow("SECOND"), panelRow(""), panelRow(""), panelRow("")}));
  // The title begins with three blanks at column 55, so its first letter stands at 58.
  EXPECT_EQ(s.screen().attributeAt(1, 58), 0x8F) << "the title blinks in bright white";
  EXPECT_EQ(s.screen().attributeAt(2, 55), 0x0E) << "the reminders in yellow";
  ASSERT_EQ(s.tones.size(), 2u);
  EXPECT_EQ(s.tones[0], (Tone{659, 1}));
  EXPECT_EQ(s.tones[1], (Tone{440, 2}));

  s.keys({keys::right});
  EXPECT_EQ(s.panel()[0], panelRow("   Today's Reminders   ")) << "the same title on any day";
  EXPECT_EQ(s.panel()[1], panelRow("OTHER DAY"));
  EXPECT_EQ(s.panel()[2], panelRow("")) << "the rows of the day before are blanked";
  s.keys({keys::right});
  EXPECT_EQ(s.panel(), std::vector<std::string>(6, panelRow(""))) << "no reminders: no panel";
  EXPECT_EQ(s.panelChimes(), 2);
  // Two moves left show the 16th and the 15th; Enter moves nothing but still blanks the panel, and
  // the next lookup sounds it again: 2 + 3 = 5.
  s.keys({keys::left, keys::left, keys::enter});
  EXPECT_EQ(s.panelChimes(), 5) << "a key that moves nothing shows the panel again";
}

TEST(CalendarCursor, AFileLineWithoutTheFirstSlotShowsNothing) {
  CalendarSession s;
  // Slot 1 is what decides whether a day has reminders, for the panel and the highlight alike.
  s.writeFile("QUIL2", reminderFile({"3,15,2,\"SECOND ONLY\""}));
  s.startOn(1985, 3, 15);
  ASSERT_EQ(s.cursor(), std::pair(12, 44));
  EXPECT_EQ(s.panel(), std::vector<std::string>(6, panelRow("")));
  EXPECT_EQ(s.panelChimes(), 0);
  EXPECT_EQ(s.screen().attributeAt(12, 44), 0x07) << "no highlight";
}

TEST(CalendarCursor, AReminderLongerThanThePanelIsCutAtTheScreenEdge) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"" + std::string(40, 'X') + "\""}));
  s.startOn(1985, 1, 15);
  // The panel spans columns 55 to 80, so 26 of the 40 characters fit; the other 14 would otherwise
  // continue on row 3.
  EXPECT_EQ(s.text(2, 55, 26), std::string(26, 'X'));
  EXPECT_EQ(s.text(3, 1, 20), std::string(20, ' ')) << "nothing ran on into the next row";
  EXPECT_EQ(s.text(3, 55, 26), std::string(26, ' '));
}

}  // namespace
}  // namespace quil::test
