/*
 * Drives the main program by keystrokes and checks the record list, the display of selected
 * records, and the Display and Sort/Select menus. Each test builds its own MainSession, gives it
 * records, sends keys that begin at the main menu, and then reads text, colours, cursor row and
 * beep count off the screen. The list works from the table in memory, while the selected records
 * come from the file QUIL7. The sort tests end where the program hands over to another one, so
 * they check the name it left to and the shared block it passes on.
 */
#include <gtest/gtest.h>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// Gives 25 positions of which 23 are live. A deleted record keeps its position and only loses its
// number, so vector index 1 is position 2. Position 3 also gets a company and a city, which makes
// the second line of the list long enough to show both colours.
std::vector<Record> withGaps() {
  auto records = numberedRecords(25);
  records[1].number = "";  // position 2 deleted
  records[4].number = "";  // position 5 deleted
  records[2].company = "Co";
  records[2].cityState = "Town";
  return records;
}

// A page covers twenty positions, not twenty lines. With positions 2 and 5 deleted, rows 1 to 4
// show numbers 1, 3, 4 and 6, and position 20 lands on row 18.
TEST(RecordList, ClosesUpOverPositionsThatAreNotLive) {
  MainSession s;
  s.startWithRecords(withGaps());
  s.keys({"2"});
  EXPECT_EQ(s.text(8, 25, 35), "          Display Menu             ");
  s.keys({"1"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "record_list");
  EXPECT_EQ(s.text(2, 1, 25), "3   First3 Last3 Co Town ");
  EXPECT_EQ(s.screen().attributeAt(2, 1), 0x0E) << "number and names in yellow";
  EXPECT_EQ(s.screen().attributeAt(2, 19), 0x06) << "company and city in brown";
  EXPECT_EQ(s.text(18, 1, 2), "20");
  EXPECT_EQ(s.text(19, 1, 2), "  ") << "eighteen lines for twenty positions";
  EXPECT_EQ(s.text(25, 1, 79),
            "<+>Forward  <->Back <ESC>ape to Main Menu  <ENTER> to retrieve Record at Cursor");
  EXPECT_EQ(s.screen().row(), 1);
}

// With gaps in the table, row and record number drift apart, so the test enters on a row where
// they differ. Reading the row as a position would bring up record 4 instead of 6.
TEST(RecordList, EnterRetrievesTheRecordWhoseNumberIsUnderTheCursor) {
  MainSession s;
  s.startWithRecords(withGaps());
  // The cursor starts on row 1, so three downs put it on row 4.
  s.keys({"2", "1", keys::down, keys::down, keys::down, keys::enter});
  EXPECT_EQ(s.text(5, 15, 5), "Last6") << "row 4 shows number 6";
  s.keys({keys::esc});
  EXPECT_EQ(s.text(4, 1, 1), "6");
  EXPECT_EQ(s.screen().row(), 4) << "back on the same row";
  // The second page begins at position 21. One down puts the cursor on row 2, and Esc has to
  // restore both the page and that row.
  s.keys({"+", keys::down, keys::enter, keys::esc});
  EXPECT_EQ(s.text(1, 1, 2), "21") << "and on the same page";
  EXPECT_EQ(s.screen().row(), 2);
}

// Esc has two levels to cross here, the alter and the view it was started from, and a single key
// must end at the list.
TEST(RecordList, EscFromAnAlterStartedThereReturnsToTheList) {
  MainSession s;
  s.startWithRecords(withGaps());
  s.keys({"2", "1", keys::enter, "a", keys::esc});
  EXPECT_EQ(s.text(25, 1, 10), "<+>Forward");
}

// The view keeps the list's page and cursor while it steps with + and -;
// a search the user starts from the view leads back to the main menu.
TEST(RecordList, TheWayBackOutlivesSteppingButNotASearchOfTheUsersOwn) {
  MainSession s;
  s.startWithRecords(withGaps());
  // Page two holds 21 to 25, with no gaps, so three downs reach row 4 and number 24.
  s.keys({"2", "1", "+", keys::down, keys::down, keys::down, keys::enter});
  EXPECT_EQ(s.text(5, 15, 6), "Last24");
  // Two steps back show record 22, which stands on row 2 of the list. The list must still return
  // to row 4, because stepping in the view doesn't move the list's cursor.
  s.keys({"-", "-"});
  EXPECT_EQ(s.text(5, 15, 6), "Last22");
  s.keys({keys::esc});
  EXPECT_EQ(s.text(1, 1, 2), "21") << "the page the list was on";
  EXPECT_EQ(s.screen().row(), 4) << "and its cursor row";

  // The cursor is still on record 24. The search for 3 then drops the way back to the list, so the
  // next Esc lands on the main menu.
  s.keys({keys::enter, "e", "3", keys::enter});
  EXPECT_EQ(s.text(5, 15, 5), "Last3");
  s.keys({keys::esc});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// Enter takes its number from the text of the cursor row. An empty row gives no number, so the
// number search refuses it with the same message as a typed entry that is no number.
TEST(RecordList, EmptyRowsAndPagesGiveTheNumbersOnlyMessage) {
  MainSession s;
  s.startWithRecords(numberedRecords(3));
  s.keys({"2", "1"});
  // The cursor may move past the three filled rows. From row 1, 22 downs reach row 23, and the
  // next one only beeps.
  for (int i = 0; i < 22; ++i) s.keys({keys::down});
  EXPECT_EQ(s.screen().row(), 23);
  s.keys({keys::down});
  EXPECT_EQ(s.shortBeeps(), 1) << "row 23 is the last";
  s.keys({keys::enter});
  EXPECT_EQ(s.text(11, 30, 26), "ENTER NUMBERS ONLY, PLEASE");
  EXPECT_EQ(s.text(12, 30, 16), "Enter  Number:  ");

  // A second session starts the list afresh. Its second page covers positions 21 to 40, none of
  // them filled, and paging there is still allowed.
  MainSession empty;
  empty.startWithRecords(numberedRecords(3));
  empty.keys({"2", "1", "+"});
  EXPECT_EQ(empty.row(1), std::string(80, ' ')) << "a page without live records";
  empty.keys({keys::enter});
  EXPECT_EQ(empty.text(11, 30, 26), "ENTER NUMBERS ONLY, PLEASE");
}

// The table's 300 positions make fifteen pages of twenty. Going back from the first page and up
// from the first row each give one beep.
TEST(RecordList, PagingStopsAtTheFirstPageAndThePageHoldingPosition300) {
  MainSession s;
  s.startWithRecords(numberedRecords(300));
  s.keys({"2", "1", "-", keys::up});
  EXPECT_EQ(s.shortBeeps(), 2);
  // Fourteen pages forward from position 1 lead to 1 + 14 * 20 = 281, the last page. One more must
  // beep and leave the page as it is.
  for (int i = 0; i < 14; ++i) s.keys({"+"});
  EXPECT_EQ(s.text(1, 1, 3), "281");
  EXPECT_EQ(s.text(20, 1, 3), "300");
  s.keys({"+"});
  EXPECT_EQ(s.shortBeeps(), 3);
  EXPECT_EQ(s.text(1, 1, 3), "281");
  s.keys({"-"});
  EXPECT_EQ(s.text(1, 1, 3), "261");
}

// Twenty records in QUIL7 against two in memory show which source the display reads. A full page
// must not be followed by an empty one, so the key after it leads to the main menu.
TEST(DisplaySelected, TwentyRecordsMakeOnePage) {
  MainSession s;
  s.writeFile("QUIL7", addressFile(numberedRecords(20)));
  s.startWithRecords(numberedRecords(2));
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(1, 1, 18), "1   First1 Last1  ");
  EXPECT_EQ(s.text(20, 1, 20), "20  First20 Last20  ");
  EXPECT_EQ(s.text(21, 1, 46), "Press any key to continue<ESC>ape to Main Menu");
  EXPECT_EQ(s.screen().attributeAt(21, 1), 0x70);
  EXPECT_EQ(s.screen().attributeAt(1, 1), 0x0F) << "bright white on the first page";
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// The prompt follows directly under the last record, on row 21 after a full page but on row 2
// here, where the second page has a single line.
TEST(DisplaySelected, TheTwentyFirstRecordHasAPageOfItsOwn) {
  MainSession s;
  s.writeFile("QUIL7", addressFile(numberedRecords(21)));
  s.startWithRecords(numberedRecords(2));
  s.keys({"2", "2", " "});
  EXPECT_EQ(s.text(1, 1, 20), "21  First21 Last21  ");
  EXPECT_EQ(s.text(2, 1, 25), "Press any key to continue");
  EXPECT_EQ(s.screen().attributeAt(1, 1), 0x07) << "white on black on later pages";
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// Leaving halfway must not keep the place in the file. The second display has to begin at record 1
// and not at 21.
TEST(DisplaySelected, EscAfterTheFirstPageAndTheNextListStartsAgain) {
  MainSession s;
  s.writeFile("QUIL7", addressFile(numberedRecords(21)));
  s.startWithRecords(numberedRecords(2));
  s.keys({"2", "2", keys::esc});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(1, 1, 2), "1 ");
}

// Two different messages are expected: one when QUIL7 does not exist, and one when it exists but
// holds no record.
TEST(DisplaySelected, AMissingOrEmptyWorkingFileIsReported) {
  MainSession s;
  s.startWithRecords(numberedRecords(2));
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(12, 24, 34), "  BAD FILE NAME. PLEASE TRY AGAIN ");
  s.keys({" "});
  // The byte 0x1A is the DOS end-of-file mark, so this file exists and ends before its first
  // record.
  s.writeFile("QUIL7", "\x1A");
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(12, 24, 33), " THIS FILE HAS NO DATA IN IT     ");
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  s.keys({"2", "2"});
  EXPECT_EQ(s.text(12, 24, 33), " THIS FILE HAS NO DATA IN IT     ")
      << "the file was closed after the failure";
}

// An unknown key leaves the Display Menu standing in its own colours. Only Esc takes the panel
// away and brings the main menu's lines back.
TEST(DisplayMenu, OtherKeysBeepAndEscRedrawsThePanel) {
  MainSession s;
  s.startWithRecords(numberedRecords(2));
  s.keys({"2", "x"});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.screen().attributeAt(8, 25), 0x70);
  s.keys({keys::esc});
  EXPECT_EQ(s.text(12, 30, 20), "2  Display Addresses");
  EXPECT_EQ(s.text(8, 24, 9), "║ Decembe");
}

// The count and the estimate are written just before the program chains to QUIL5. The three cases
// agree with one minute for every hundred records, and zero records must give zero minutes.
TEST(SortSelect, TheSortHandOffShowsTheCountAndTheEstimate) {
  const std::tuple<int, const char*, const char*> cases[] = {
      {100, "OK--Sorting  100  Records", "This should take about  1  minutes."},
      {300, "OK--Sorting  300  Records", "This should take about  3  minutes."},
      {0, "OK--Sorting  0  Records", "This should take about  0  minutes."},
  };
  for (const auto& [count, line12, line13] : cases) {
    MainSession s;
    putRecords(s.block(), numberedRecords(count));
    s.block().topBorder = "x";
    // With no records to put in the block, this case goes through the file prompt, where "EMPTY"
    // finds EMPTY.DAT. The other two cases can press menu keys straight after the start.
    if (count == 0) {
      s.writeFile("EMPTY.DAT", "\x1A");
      s.start("QUIL11");
      s.keys({"EMPTY", keys::enter});
    } else {
      s.start("QUIL11");
    }
    s.keys({"3"});
    EXPECT_EQ(s.text(8, 25, 35), "            Sort/Select            ");
    s.keys({"4"});
    EXPECT_EQ(s.leftTo(), "QUIL5");
    EXPECT_EQ(s.block().menuChoice, "4");
    // The width read is the length of the expected line, so the check says nothing about what
    // follows it on the row.
    EXPECT_EQ(s.text(12, 29, static_cast<int>(std::string(line12).size())), line12);
    EXPECT_EQ(s.text(13, 24, static_cast<int>(std::string(line13).size())), line13);
  }
}

// Choice 1 goes to QUIL4, and 2, 3 and 5 go to QUIL5. The key itself is left in menuChoice and the
// record count must arrive unchanged.
TEST(SortSelect, EachKeyIsHandedOverAndSelectionChainsToTheSelectionProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "QUIL4"}, {"2", "QUIL5"}, {"3", "QUIL5"}, {"5", "QUIL5"}};
  for (const auto& [key, program] : cases) {
    MainSession s;
    s.startWithRecords(numberedRecords(5));
    s.keys({"3", key});
    EXPECT_EQ(s.leftTo(), program) << key;
    EXPECT_EQ(s.block().menuChoice, key);
    EXPECT_EQ(s.block().recordCount, 5);
  }
}

// The choice is stored before it is checked, so menuChoice holds "x" even though the key is
// refused and the program does not chain.
TEST(SortSelect, OtherKeysAreStoredBeepedAndEscReturns) {
  MainSession s;
  s.startWithRecords(numberedRecords(5));
  s.keys({"3", "x"});
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.block().menuChoice, "x");
  s.keys({keys::esc});
  EXPECT_EQ(s.text(13, 30, 24), "3  Sort/Select Addresses");
}

}  // namespace
}  // namespace quil::test
