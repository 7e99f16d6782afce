/*
 * Tests the searches by number, name and company, the menu that starts them, and the record view
 * where a search that finds something ends. Each test loads a small table into its own
 * MainSession, types a search through the main menu and the search menu, and reads the result from
 * the screen. The searches return the first matching position, so the order of the records in the
 * table decides the expected results. A failed search asks again in the same panel, which lets
 * several tests go on typing without returning to the menu.
 */
#include <gtest/gtest.h>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// The order matters. Position 2 is spelled in capitals and has the salutation Bob, position 3 is
// deleted, position 4 has no first name, and positions 5 and 6 share the number 12.
std::vector<Record> people() {
  auto smith = record("7", "Robert", "SMITH", "Smith & Co", "Lincoln, NE");
  smith.salutation = "Bob";
  auto deleted = record("", "Dora", "Deleted", "Gone Ltd");
  auto noNames = record("9", "", "Smith", "");
  auto twin = record("12", "Ann", "Twin", "");
  auto twin2 = record("12", "Ben", "Twin", "Second");
  return {record("1", "Alice", "Smith", ""), smith, deleted, noNames, twin, twin2};
}

// Begins at the main menu: "4" opens the search menu and "1" the number search.
void searchNumber(MainSession& s, const std::string& entry) { s.keys({"4", "1", entry, keys::enter}); }

// The entry is read as a number and not compared as text. "007" becomes 7 and finds position 2,
// and "12abc" becomes 12 and finds position 5, the first of the two that share it.
TEST(NumberSearch, FindsTheFirstPositionWithTheNumber) {
  const std::pair<const char*, int> cases[] = {{"007", 2}, {"12abc", 5}, {"  7", 2}, {"12", 5}};
  for (const auto& [entry, position] : cases) {
    MainSession s;
    s.startWithRecords(people());
    searchNumber(s, entry);
    EXPECT_EQ(s.text(22, 10, 6), "<C>all") << entry;
    const std::string& first = s.block().recordTable[position].firstName;
    EXPECT_EQ(s.text(3, 28, static_cast<int>(first.size())), first) << entry;
  }
}

// Zero and negative numbers are refused like text, before the table is searched. That keeps them
// apart from a valid number that is merely absent, which gets the "Not Found" message.
TEST(NumberSearch, EntriesThatAreNoPositiveNumberAreRefused) {
  for (const char* entry : {"0", "-3", "", "abc"}) {
    MainSession s;
    s.startWithRecords(people());
    searchNumber(s, entry);
    EXPECT_EQ(s.text(11, 30, 26), "ENTER NUMBERS ONLY, PLEASE") << entry;
    EXPECT_EQ(s.shortBeeps(), 1) << entry;
    EXPECT_EQ(s.text(12, 30, 16), "Enter  Number:  ") << "entry emptied, prompt again";
  }
}

TEST(NumberSearch, ANumberNotInTheTableSaysSo) {
  MainSession s;
  s.startWithRecords(people());
  searchNumber(s, "99");
  EXPECT_EQ(s.text(11, 29, 29), " Number  99  Not Found!      ");
  // The prompt is active again after the message, so a new number can be typed at once.
  s.keys({"7", keys::enter});
  EXPECT_EQ(s.text(5, 15, 5), "SMITH");
}

// An empty table must end all three searches with their own message. The file holds just the DOS
// end-of-file mark and loads as no records.
TEST(NumberSearch, WithNoRecordsEverySearchIsNotFound) {
  MainSession s;
  s.writeFile("NONE.DAT", "\x1A");
  s.start("QUIL11");
  s.keys({"NONE", keys::enter});
  searchNumber(s, "1");
  EXPECT_EQ(s.text(11, 29, 28), " Number  1  Not Found!      ");
  s.keys({keys::esc, "4", "2", keys::enter, keys::enter});
  // The message joins first name, a space, last name and " NOT FOUND!". With both names empty, two
  // spaces are left in front.
  EXPECT_EQ(s.text(11, 30, 12), "  NOT FOUND!");
  s.keys({keys::esc, "4", "3", keys::enter});
  EXPECT_EQ(s.text(11, 30, 11), " not found!");
}

TEST(NumberSearch, BackspaceOnAnEmptyEntryChangesNothingAndTheEntryStopsAtColumn80) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4", "1", keys::backspace});
  EXPECT_EQ(s.shortBeeps(), 0);
  EXPECT_EQ(s.text(12, 30, 16), "Enter  Number:  ");
  // Forty digits are typed into 36 columns, so the last four are refused with a beep each.
  s.keys({std::string(40, '1')});
  EXPECT_EQ(s.text(12, 45, 36), std::string(36, '1'));
  EXPECT_EQ(s.shortBeeps(), 4) << "columns 45 to 80 take 36 characters";
  EXPECT_EQ(s.text(13, 1, 5), "     ") << "nothing runs onto the next row";
  // Backspace still works on a full line and clears columns 80 and 79.
  s.keys({keys::backspace, keys::backspace});
  EXPECT_EQ(s.text(12, 79, 2), "  ");
}

// Both entries must match the same record. An empty entry matches by itself, so "MIT" alone finds
// SMITH at position 2, and "Ben" picks position 6 where "Twin" alone would also fit position 5.
TEST(NameSearch, MatchesTheLastNameAndTheFirstNameOrSalutationBySubstring) {
  struct Case {
    const char* first;
    const char* last;
    int position;  // 0: not found
  };
  const Case cases[] = {
      {"", "Smith", 1},        // empty first name: the first record with a first name or salutation
      {"Robert", "SMITH", 2},  // case-sensitive
      {"", "MIT", 2},         {"Bob", "SMITH", 2},  // found through the salutation
      {"Robert", "Smith", 0},                       // Smith is not SMITH
      {"", "Deleted", 3},                           // a deleted record is still found
      {"Ben", "Twin", 6},     {"", "", 1},
  };
  for (const Case& c : cases) {
    MainSession s;
    s.startWithRecords(people());
    s.keys({"4", "2"});
    EXPECT_EQ(s.text(12, 29, 16), "Enter FIRST Name");
    s.keys({c.first, keys::enter});
    EXPECT_EQ(s.text(13, 29, 16), "Enter LAST Name:");
    s.keys({c.last, keys::enter});
    // Position 0 marks a failed search here, which is possible because records start at position
    // 1.
    if (c.position == 0) {
      const std::string message = std::string(c.first) + " " + c.last + " NOT FOUND!";
      EXPECT_EQ(s.text(11, 30, static_cast<int>(message.size())), message);
      EXPECT_EQ(s.text(12, 29, 16), "Enter FIRST Name") << "asked again";
    } else {
      const std::string& last = s.block().recordTable[c.position].lastName;
      const std::string& first = s.block().recordTable[c.position].firstName;
      EXPECT_EQ(s.text(5, 15, static_cast<int>(last.size())), last) << c.first << "/" << c.last;
      EXPECT_EQ(s.text(3, 28, static_cast<int>(first.size())), first) << c.first << "/" << c.last;
      EXPECT_EQ(s.text(22, 10, 6), "<C>all");
    }
  }
}

// An empty first name matches only a record that has a first name or a salutation. This one has
// neither, so even its exact last name does not find it.
TEST(NameSearch, ARecordWithoutFirstNameAndSalutationIsNeverFoundByName) {
  MainSession s;
  s.startWithRecords({record("9", "", "Lonely", "")});
  s.keys({"4", "2", keys::enter, "Lonely", keys::enter});
  EXPECT_EQ(s.text(11, 30, 18), " Lonely NOT FOUND!");
}

TEST(NameSearch, EscAbandonsTheSearch) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4", "2", "Rob", keys::esc});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// The record at position 1 has an empty company and is passed over, which makes position 2 the
// first hit.
TEST(CompanySearch, AnEmptyEntryFindsTheFirstRecordWithACompany) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4", "3"});
  EXPECT_EQ(s.text(8, 25, 35), "            SEARCH/COMPANY         ");
  EXPECT_EQ(s.screen().attributeAt(8, 30), 0x60) << "black on brown";
  s.keys({keys::enter});
  EXPECT_EQ(s.text(9, 13, 10), "Smith & Co");
}

TEST(CompanySearch, NotFoundAsksAgainUnderTheSameTitle) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4", "3", "Nobody", keys::enter});
  EXPECT_EQ(s.text(11, 30, 17), "Nobody not found!");
  // "Gone" is part of "Gone Ltd", the company of the deleted record. The search does not skip
  // deleted records, and the view shows this one with its number blank.
  s.keys({"Gone", keys::enter});
  EXPECT_EQ(s.text(5, 15, 7), "Deleted");
  EXPECT_EQ(s.text(1, 63, 3), "   ") << "shown with an empty number";
}

// Columns 30 to 80 hold 51 characters. Of the 55 typed, the last four are refused with a beep each
// and must not run onto row 14.
TEST(SearchLine, StopsTakingCharactersAtColumn80) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4", "3", std::string(55, 'x')});
  EXPECT_EQ(s.text(13, 30, 51), std::string(51, 'x'));
  EXPECT_EQ(s.shortBeeps(), 4);
  EXPECT_EQ(s.text(14, 1, 4), "    ");
  s.keys({keys::backspace, keys::enter});
  EXPECT_EQ(s.text(11, 30, 14), std::string(14, 'x'));
}

TEST(SearchMenu, IsDrawnInThePanelAndTakesItsKeys) {
  MainSession s;
  s.startWithRecords(people());
  s.keys({"4"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "search_menu");
  s.keys({"x"});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({keys::esc});
  EXPECT_EQ(s.text(14, 30, 14), "4  Search Menu");
  // Choice 4 leaves the search menu as Esc does, but the check looks at row 1 because the banner
  // must be drawn again too.
  s.keys({"4", "4"});
  EXPECT_EQ(s.text(1, 14, 4), "▄███") << "4 draws the main menu in full";
}

TEST(RecordView, ShowsTheValuesOverTheShadedFieldsAndTheCommandLines) {
  MainSession s;
  auto full = record("7", "Robert", "SMITH", "Smith & Co", "Lincoln, NE");
  // A note of 70 characters shows in the golden screen how a long value is drawn.
  full.notes = std::string(70, 'N');
  s.startWithRecords({full});
  searchNumber(s, "7");
  EXPECT_SCREEN_GOLDEN(s.screen(), "record_view");
  EXPECT_EQ(s.screen().attributeAt(3, 28), 0x0F) << "values in bright white";
  // "Robert" fills columns 28 to 33, so column 34 is the first one where the field's shading must
  // still show.
  EXPECT_EQ(s.screen().attributeAt(3, 34), 0x06) << "shading to the right of a shorter value";
  EXPECT_EQ(s.screen().attributeAt(22, 5), 0x60) << "command lines black on brown";
  EXPECT_FALSE(s.screen().cursorVisible());
}

// Stepping goes by position, not by number or by live record. It runs from 0 to 300 and includes
// deleted and unused positions.
TEST(RecordView, SteppingVisitsEveryPositionAndStopsAtTheEnds) {
  MainSession s;
  s.startWithRecords(people());
  searchNumber(s, "1");
  s.keys({"-"});
  EXPECT_EQ(s.text(5, 15, 5), "░░░░░") << "position 0 is shown empty";
  s.keys({"-"});
  EXPECT_EQ(s.shortBeeps(), 1) << "nothing before position 0";
  s.keys({"+", "+", "+"});
  EXPECT_EQ(s.text(5, 15, 7), "Deleted") << "a deleted record is visited";
  // Three steps from 0 have reached position 3, and 297 more reach 300 without a beep. The step
  // after that is refused.
  for (int i = 0; i < 297; ++i) s.keys({"+"});
  EXPECT_EQ(s.shortBeeps(), 1);
  s.keys({"+"});
  EXPECT_EQ(s.shortBeeps(), 2) << "nothing after position 300";
  s.keys({keys::esc});
  EXPECT_EQ(s.text(1, 14, 4), "▄███");
}

// A refused key only beeps. The view and its command lines must stay in place.
TEST(RecordView, UnknownKeysBeep) {
  MainSession s;
  s.startWithRecords(people());
  searchNumber(s, "1");
  s.keys({"z", "#", "!"});
  EXPECT_EQ(s.shortBeeps(), 3);
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
}

// Either search can be started from the view without going back to the menu. The search for 7 ends
// in the view again, which is why S works right after it.
TEST(RecordView, EAndSStartNewSearchesOverTheForm) {
  MainSession s;
  s.startWithRecords(people());
  searchNumber(s, "1");
  s.keys({"e"});
  EXPECT_EQ(s.text(12, 30, 16), "Enter  Number:  ");
  EXPECT_EQ(s.text(1, 55, 7), "NUMBER:") << "the form stays around the panel";
  s.keys({"7", keys::enter, "S"});
  EXPECT_EQ(s.text(12, 29, 16), "Enter FIRST Name");
}

}  // namespace
}  // namespace quil::test
