/*
 * Types reminders into calendar sessions and follows them from the entry field to the panel of the
 * day and on into QUIL2. The first key opens the field, the rest is read up to Enter, and the text
 * goes into a free slot of the day under the cursor; Esc then files the changed reminders. Most
 * sessions stand on January 15, 1985, whose cell is at row 12, column 32, where the field opens
 * too. Expected texts have their case turned, because Caps Lock is on while the calendar runs.
 */
#include <gtest/gtest.h>

#include "calendar/tests/calendar_session.h"
#include "common/text.h"

namespace quil::test {
namespace {

// The grid and the legend (rows 7 to 25), which typing must leave as drawn.
std::string gridRows(Session& s) {
  std::string rows;
  // Only the characters are compared, so a day that changes its colour looks the same here and
  // needs attributeAt.
  for (int row = 7; row <= 25; ++row) rows += s.row(row) + "\n";
  return rows;
}

TEST(ReminderEntry, TheFirstKeyOpensAFieldForTheRest) {
  // Caps Lock makes small letters large and large ones small; the slash and the digit come through
  // as typed.
  const std::pair<const char*, const char*> cases[] = {{"d", "D"}, {"/", "/"}, {"9", "9"}, {"Z", "z"}};
  for (const auto& [typed, shown] : cases) {
    CalendarSession s;
    s.startOn(1985, 1, 15);
    s.type(typed);
    // The field is 25 columns wide: the first character and 24 places for the rest.
    EXPECT_EQ(s.text(12, 32, 25), shown + repeat("▒", 24)) << typed;
    EXPECT_EQ(s.screen().attributeAt(12, 40), 0x0E) << "the field in yellow";
    EXPECT_EQ(s.cursor(), std::pair(12, 33)) << "the rest is read after the first character";
  }
}

TEST(ReminderEntry, LettersComeOutThroughCapsLock) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* filed;
  };
  // The third case shows the difference between panel and file: the file doubles each quote inside
  // the text, while its comma needs nothing more than the quotes around the field.
  const Case cases[] = {
      {"dentist at 9", "DENTIST AT 9", "1,15,1,\"DENTIST AT 9\""},
      {"Dentist", "dENTIST", "1,15,1,\"dENTIST\""},
      {"a, \"b\"", "A, \"B\"", "1,15,1,\"A, \"\"B\"\"\""},
  };
  for (const Case& c : cases) {
    CalendarSession s;
    s.startOn(1985, 1, 15);
    s.keys({c.typed, keys::enter});
    EXPECT_EQ(s.panel()[1], panelRow(c.shown)) << c.typed;
    s.keys({keys::esc});
    EXPECT_EQ(s.readFile("QUIL2"), reminderFile({c.filed})) << c.typed;
  }
}

TEST(ReminderEntry, AStoredReminderMarksTheDayAndShowsThePanelTwice) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  const std::string before = gridRows(s);
  s.keys({"lunch with pat", keys::enter});
  EXPECT_EQ(s.panel()[0], panelRow("   Today's Reminders   "));
  EXPECT_EQ(s.panel()[1], panelRow("LUNCH WITH PAT"));
  EXPECT_EQ(s.panelChimes(), 2) << "once after storing, once before the next key";
  EXPECT_EQ(gridRows(s), before) << "the entry line is cleared and the grid drawn again";
  EXPECT_EQ(s.screen().attributeAt(12, 32), 0x40) << "the day now in black on red";
  EXPECT_EQ(s.cursor(), std::pair(12, 32)) << "the cursor stays on its day";
}

TEST(ReminderEntry, TheRestMayBeTwentyFourCharacters) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  const std::string rest(24, 'B');
  // One character opens the field and 24 follow, the longest entry taken without a beep.
  s.keys({"a" + rest, keys::enter});
  EXPECT_EQ(s.calendarBeeps(), 0);
  EXPECT_EQ(s.panel()[1], panelRow("A" + std::string(24, 'b')));
  s.keys({keys::esc});
  EXPECT_EQ(s.readFile("QUIL2"), "1,15,1,\"A" + std::string(24, 'b') + "\"\r\n\x1A")
      << "25 characters in all";
}

TEST(ReminderEntry, ALongerRestIsAskedAgainWithoutTheFirstCharacter) {
  struct Case {
    int tooLong;  // characters of the refused rest
  };
  // 25 is the shortest rest refused. From column 33, 60 characters already run past column 80, and
  // 200 run over several rows, which is why the whole grid is compared again at the end.
  for (const Case c : {Case{25}, Case{60}, Case{200}}) {
    CalendarSession s;
    s.startOn(1985, 1, 15);
    const std::string before = gridRows(s);
    s.keys({"a" + std::string(static_cast<std::size_t>(c.tooLong), 'b'), keys::enter});
    EXPECT_EQ(s.calendarBeeps(), 1) << c.tooLong;
    // The field drawn again covers columns 32 to 55, one column less than before, so everything
    // from column 56 to the edge must be blank.
    EXPECT_EQ(s.text(12, 32, 24), repeat("▒", 24)) << c.tooLong;
    EXPECT_EQ(s.text(12, 56, 25), std::string(25, ' ')) << "what ran past the field is gone";
    EXPECT_EQ(s.cursor(), std::pair(12, 33)) << c.tooLong;
    // Dropping the first character makes no room for a longer rest: 25 characters are refused
    // again and the limit stays at 24.
    s.keys({std::string(25, 'c'), keys::enter});
    EXPECT_EQ(s.calendarBeeps(), 2) << "still too long";
    s.keys({"short", keys::enter});
    EXPECT_EQ(s.panel()[1], panelRow("SHORT")) << "the first character was dropped";
    EXPECT_EQ(gridRows(s), before) << c.tooLong;
    s.keys({keys::esc});
    EXPECT_EQ(s.readFile("QUIL2"), "1,15,1,\"SHORT\"\r\n\x1A") << c.tooLong;
  }
}

TEST(ReminderEntry, ADayTakesFiveRemindersAndRefusesASixth) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  for (const char* typed : {"one", "two", "three", "four", "five"}) s.keys({typed, keys::enter});
  EXPECT_EQ(s.panel(),
            (std::vector<std::string>{panelRow("   Today's Reminders   "), panelRow("ONE"), panelRow("TWO"),
                                      panelRow("THREE"), panelRow("FOUR"), panelRow("FIVE")}));
  // Storing the five reminders has chimed already, so the refused keys are measured by the
  // difference.
  const int chimes = s.panelChimes();
  s.type("s");
  EXPECT_EQ(s.calendarBeeps(), 1);
  EXPECT_EQ(s.text(12, 32, 2), "15") << "no field was opened";
  // These are two keys, each refused by itself: with the "s" before them that makes three beeps
  // and three chimes.
  s.type("ix");
  EXPECT_EQ(s.calendarBeeps(), 3) << "every further key is refused the same way";
  EXPECT_EQ(s.panelChimes(), chimes + 3) << "the panel is looked up again after each";
  s.keys({keys::esc});
  EXPECT_EQ(s.readFile("QUIL2"), reminderFile({"1,15,1,\"ONE\"", "1,15,2,\"TWO\"", "1,15,3,\"THREE\"",
                                               "1,15,4,\"FOUR\"", "1,15,5,\"FIVE\""}));
}

TEST(ReminderEntry, ANewReminderTakesTheSlotAfterTheLastFilled) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"FIRST\"", "1,15,3,\"BEYOND A GAP\""}));
  s.startOn(1985, 1, 15);
  // The free slot is the first empty one: with 1 and 3 filled, the text goes into 2 and the third
  // slot is not moved or overwritten.
  s.keys({"second", keys::enter});
  EXPECT_EQ(s.panel()[2], panelRow("SECOND"));
  EXPECT_EQ(s.panel()[3], panelRow("BEYOND A GAP")) << "the gap closed, the old third slot shows";
  s.keys({keys::esc});
  EXPECT_EQ(s.readFile("QUIL2"),
            reminderFile({"1,15,1,\"FIRST\"", "1,15,2,\"SECOND\"", "1,15,3,\"BEYOND A GAP\""}));
}

TEST(ReminderEntry, OnACellWithoutADayItIsKeptForTheMonthButNeverFiled) {
  CalendarSession s;
  s.startOn(1985, 1, 15);
  // Up goes a week back, from the 15th to the 8th and the 1st at row 8, column 32; two steps left
  // then reach the Sunday cell at column 24, in December's part of the week.
  s.keys({keys::up, keys::up, keys::left, keys::left});
  ASSERT_EQ(s.cursor(), std::pair(8, 24)) << "before the 1st";
  s.keys({"no day", keys::enter});
  EXPECT_EQ(s.panel()[1], panelRow("NO DAY"));
  EXPECT_EQ(s.text(8, 22, 8), "        ") << "the empty cell stays empty";
  s.keys({keys::right});
  EXPECT_EQ(s.panel()[1], panelRow("NO DAY")) << "any empty cell of the month";
  s.keys({keys::right});
  EXPECT_EQ(s.panel()[1], panelRow("")) << "the 1st";
  s.type("+");
  s.keys({keys::left});
  EXPECT_EQ(s.panel()[1], panelRow("")) << "February has its own";
  // Eleven months on from February 1985 is January 1986, so the text turns up again by month
  // alone, without regard to the year.
  s.type("+++++++++++");
  ASSERT_EQ(s.text(3, 22, 7), "January");
  s.keys({keys::left});
  EXPECT_EQ(s.panel()[1], panelRow("NO DAY")) << "January of another year";
  s.keys({keys::esc});
  // The entry counted as a change, so a file was written, but it holds nothing except the end
  // mark.
  EXPECT_EQ(s.readFile("QUIL2"), "\x1A");
}

TEST(ReminderEntry, StarErasesTheDayAndLeavingFilesWithoutIt) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"1,15,1,\"GONE\"", "1,15,2,\"GONE TOO\"", "1,20,1,\"KEPT\""}));
  s.startOn(1985, 1, 15);
  ASSERT_EQ(s.panel()[1], panelRow("GONE"));
  s.type("*");
  // All six rows are blank, the heading among them, since both reminders of the day went at once.
  EXPECT_EQ(s.panel(), std::vector<std::string>(6, panelRow("")));
  s.keys({"new", keys::enter});
  EXPECT_EQ(s.panel()[1], panelRow("NEW")) << "the next reminder takes the first slot";
  EXPECT_EQ(s.panel()[2], panelRow(""));
  s.type("*");
  s.keys({keys::esc});
  EXPECT_EQ(s.readFile("QUIL2"), reminderFile({"1,20,1,\"KEPT\""}));
}

TEST(ReminderEntry, ErasingTheLastReminderLeavesAnEmptyFile) {
  CalendarSession first;
  first.writeFile("QUIL2", reminderFile({"1,15,1,\"ONLY ONE\""}));
  first.startOn(1985, 1, 15);
  first.keys({"*", keys::esc});
  const std::string filed = first.readFile("QUIL2");
  // The file stays, with only its end mark, and the second session shows that such a file starts
  // the calendar without a failure.
  EXPECT_EQ(filed, "\x1A");

  CalendarSession next;
  next.writeFile("QUIL2", filed);
  next.startOn(1985, 1, 15);
  EXPECT_EQ(next.panel(), std::vector<std::string>(6, panelRow("")));
  EXPECT_NE(next.screen().attributeAt(12, 32), 0x40);
  EXPECT_EQ(next.row(12).find("AHA!"), std::string::npos) << "no failure box";
}

TEST(ReminderEntry, AFileLineWithoutTheFirstSlotIsDroppedWhenFiling) {
  CalendarSession s;
  s.writeFile("QUIL2", reminderFile({"3,15,2,\"SECOND ONLY\"", "3,1,1,\"KEPT\""}));
  s.startOn(1985, 3, 20);
  // The new reminder is there to make Esc write at all. Slot 1 of the 15th is empty, so its slot 2
  // is left out, and the rest comes out in the order of the days.
  s.keys({"new", keys::enter, keys::esc});
  EXPECT_EQ(s.readFile("QUIL2"), reminderFile({"3,1,1,\"KEPT\"", "3,20,1,\"NEW\""}));
}

}  // namespace
}  // namespace quil::test
