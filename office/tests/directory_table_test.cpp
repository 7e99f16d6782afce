/*
 * Follows the telephone directory through its three steps: choosing entries from the shared block,
 * sorting them by last name and printing them. Selection tests fill a block through blockWith,
 * sort tests start from entries written out by hand, and printing tests compare the bytes a
 * CapturePrinter receives. Where only the place on paper matters, paperColumn takes the control
 * codes out first.
 */
#include "office/directory_table.h"

#include <gtest/gtest.h>

#include "common/address_file.h"
#include "common/harness/fake_devices.h"

namespace quil::test {
namespace {

struct Person {
  std::string number, first, last, telephone;
};

// Numbers and record count are taken as given and need not agree with the positions, which lets a
// test set up a block whose numbering is out of step.
SharedBlock blockWith(const std::vector<Person>& people, float recordCount) {
  SharedBlock block;
  for (std::size_t i = 0; i < people.size(); ++i) {
    // Positions in the block count from 1: people[0] goes to position 1.
    const int position = static_cast<int>(i) + 1;
    block.field(position, field::kNumber) = people[i].number;
    block.field(position, field::kFirstName) = people[i].first;
    block.field(position, field::kLastName) = people[i].last;
    block.field(position, field::kTelephone) = people[i].telephone;
    // Filled as well, although a directory entry does not carry it.
    block.field(position, field::kCompany) = "Company " + people[i].last;
  }
  block.recordCount = recordCount;
  return block;
}

std::vector<std::string> lastNames(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& e : entries) names.push_back(e.lastName);
  return names;
}

TEST(DirectorySelection, AFieldQualifiesUnlessEmptyBlankLedOrAStarAlone) {
  struct Case {
    const char* field;
    bool qualifies;
  };
  // Only the first character counts for blanks, so "(217) 555-0142" passes with a blank inside. A
  // star rules a field out only when nothing follows it: "*Star" passes.
  for (const Case& c : std::vector<Case>{{"Smith", true},
                                         {"(217) 555-0142", true},
                                         {"555-0142", true},
                                         {"#12", true},
                                         {"*Star", true},
                                         {"a", true},
                                         {"", false},
                                         {" Smith", false},
                                         {" ", false},
                                         {"*", false}}) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(qualifiesForDirectory(c.field), c.qualifies);
  }
}

TEST(DirectorySelection, TakesRecordsWithALastNameAndATelephone) {
  // Position 2 lacks a telephone, 3 a last name, 4 has a last name that starts with a blank, and 6
  // has a star for a telephone. The count is 6 and no record is numbered 7, so nothing ends the
  // selection early.
  const SharedBlock block = blockWith({{"1", "Alice M.", "Abernathy", "(217) 555-0142"},
                                       {"2", "No", "Phone", ""},
                                       {"3", "No", "", "555-0100"},
                                       {"4", "Blank", " Led", "555-0101"},
                                       {"", "Deleted", "Kept", "555-0102"},
                                       {"6", "Star", "Phone", "*"}},
                                      6);
  const std::vector<DirectoryEntry> entries = selectDirectoryEntries(block);
  EXPECT_EQ(entries, (std::vector<DirectoryEntry>{{"Abernathy", "Alice M.", "(217) 555-0142"},
                                                  {"Kept", "Deleted", "555-0102"}}))
      << "a deleted record is listed like any other";
}

TEST(DirectorySelection, EndsAfterThePositionNumberedOneMoreThanTheCount) {
  // The count of 3 makes 4 the number that ends the selection. It stands at position 2, whose
  // record is still taken, while Charlie at position 3 is not reached although the count would
  // cover it.
  const SharedBlock block =
      blockWith({{"1", "A", "Alpha", "1"}, {"4", "B", "Bravo", "2"}, {"3", "C", "Charlie", "3"}}, 3);
  EXPECT_EQ(lastNames(selectDirectoryEntries(block)), (std::vector<std::string>{"Alpha", "Bravo"}));
}

TEST(DirectorySelection, LooksPastTheCountUntilItFindsThatNumber) {
  // Positions after the count still hold what an earlier, larger file left.
  const SharedBlock block =
      blockWith({{"1", "A", "Alpha", "1"}, {"7", "B", "Left", "2"}, {"3", "C", "Over", "3"}}, 1);
  // With a count of 1 the number looked for is 2. The records are numbered 1, 7 and 3, so the
  // selection runs on past the count and takes all three.
  EXPECT_EQ(lastNames(selectDirectoryEntries(block)), (std::vector<std::string>{"Alpha", "Left", "Over"}));
}

TEST(DirectorySort, AlphabetizesByLastNameAsBytes) {
  // The byte 8E has to compare as 142. Taken as a negative char it would sort before the capitals
  // instead of after "adams".
  std::vector<DirectoryEntry> entries = {{"Smith", "", ""},
                                         {"Jones", "", ""},
                                         {"adams", "", ""},
                                         {"Leeds", "", ""},
                                         {"Lee", "", ""},
                                         {"\x8E"
                                          "rger",
                                          "", ""},
                                         {"Zimmer", "", ""},
                                         {"O'Brien", "", ""}};
  alphabetize(entries);
  EXPECT_EQ(lastNames(entries),
            (std::vector<std::string>{"Jones", "Lee", "Leeds", "O'Brien", "Smith", "Zimmer", "adams",
                                      "\x8E"
                                      "rger"}))
      << "upper case before lower, a prefix first, code page letters last";
}

TEST(DirectorySort, EqualLastNamesEndInTheOrderThePassesLeave) {
  struct Case {
    std::vector<std::string> firstNamesBefore;
    std::vector<std::string> lastNamesBefore;
    std::vector<std::string> firstNamesAfter;
  };
  // A stable sort would fail here: it would leave the first case as B, A, C. With equal names each
  // pass carries the front entry towards the back, so 1 2 3 4 becomes 2 3 4 1, then 3 4 2 1, then
  // 4 3 2 1.
  const std::vector<Case> cases = {
      // Pass 1 exchanges both pairs; pass 2 finds Jones first and stops.
      {{"A", "B", "C"}, {"Smith", "Jones", "Smith"}, {"B", "C", "A"}},
      // Equal names are exchanged on every pass that reaches them.
      {{"1", "2"}, {"Lee", "Lee"}, {"2", "1"}},
      {{"1", "2", "3"}, {"Lee", "Lee", "Lee"}, {"3", "2", "1"}},
      {{"1", "2", "3", "4"}, {"Lee", "Lee", "Lee", "Lee"}, {"4", "3", "2", "1"}},
  };
  for (const Case& c : cases) {
    std::vector<DirectoryEntry> entries;
    // The telephone is derived from the first name, so a text left behind in an exchange is
    // noticed below.
    for (std::size_t i = 0; i < c.firstNamesBefore.size(); ++i)
      entries.push_back({c.lastNamesBefore[i], c.firstNamesBefore[i], "tel " + c.firstNamesBefore[i]});
    alphabetize(entries);
    std::vector<std::string> firstNames;
    for (const DirectoryEntry& e : entries) {
      firstNames.push_back(e.firstName);
      EXPECT_EQ(e.telephone, "tel " + e.firstName) << "the three texts move together";
    }
    EXPECT_EQ(firstNames, c.firstNamesAfter);
  }
}

TEST(DirectorySort, NoEntriesOrOneStayAsTheyAre) {
  // The empty list matters because a loop bound of size() - 1 would wrap around to a huge unsigned
  // value.
  std::vector<DirectoryEntry> none;
  alphabetize(none);
  EXPECT_TRUE(none.empty());
  std::vector<DirectoryEntry> one = {{"Solo", "S", "1"}};
  alphabetize(one);
  EXPECT_EQ(lastNames(one), std::vector<std::string>{"Solo"});
}

// Four lines: the title in double width, the date that printed passes in, and two empty ones. The
// printing tests cut this many bytes off to get at the entries.
const std::string kHeading =
    "\x0E"
    "  TELEPHONE DIRECTORY\r\n"
    "                  01-15-1985\r\n"
    "\r\n"
    "\r\n";

std::string printed(const std::vector<DirectoryEntry>& entries) {
  // A new device for each call, so the output holds this one directory and nothing from an earlier
  // call.
  CapturePrinter device;
  LinePrinter printer(device);
  printDirectory(printer, "01-15-1985", entries);
  return device.output;
}

// Where a text lands on paper: the bold controls leave no mark.
int paperColumn(const std::string& line, const std::string& text) {
  std::string paper;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Skips the escape and the one byte after it. This fits the two-byte codes for bold on and
    // off, not longer ones.
    if (line[i] == '\x1B') {
      ++i;
      continue;
    }
    paper += line[i];
  }
  // Columns count from 1. A text that is not on the line gives 0, since npos becomes -1 as an int,
  // and so matches no expected column.
  return static_cast<int>(paper.find(text)) + 1;
}

TEST(DirectoryPrinting, WithoutNamesOnlyTheHeading) { EXPECT_EQ(printed({}), kHeading); }

TEST(DirectoryPrinting, NamesAreBoldAndTheTelephoneStandsAtPaperColumn38) {
  // The literals are split after \x1B because E and F are hexadecimal digits and would otherwise
  // be read as part of the escape.
  EXPECT_EQ(printed({{"Jones", "Thomas", "(401) 555-0181"}}),
            kHeading +
                "     \x1B"
                "EJones\x1B"
                "F, Thomas                   (401) 555-0181\r\n");
  const std::string line = printed({{"Jones", "Thomas", "(401) 555-0181"}}).substr(kHeading.size());
  // 5 blanks, the 13 characters of "Jones, Thomas" and 19 blanks fill columns 1 to 37.
  EXPECT_EQ(paperColumn(line, "(401)"), 38);
  EXPECT_EQ(line.find("Thomas") + 6 + 19, line.find("(401)")) << "19 blanks after the first name";
}

TEST(DirectoryPrinting, NamesTooLongPutTheTelephoneOnALineOfItsOwn) {
  struct Case {
    std::string last, first;
    std::vector<std::pair<std::string, int>> lines;  // text on paper, its column
  };
  // The name, the comma with its blank and the first name may take 32 characters, columns 6 to 37.
  // 20 + 2 + 10 just fits and 20 + 2 + 11 does not; without a first name 30 + 2 fits and 31 + 2
  // does not. Past the limit the telephone moves to column 40 of the next line.
  const std::vector<Case> cases = {
      {"Abernathy", "Alice M.", {{"Abernathy, Alice M.", 6}, {"555-0100", 38}}},
      {std::string(20, 'L'), std::string(10, 'F'), {{std::string(20, 'L'), 6}, {"555-0100", 38}}},
      {std::string(20, 'L'), std::string(11, 'F'), {{std::string(20, 'L'), 6}, {"555-0100", 40}}},
      {std::string(30, 'L'), "", {{std::string(30, 'L'), 6}, {"555-0100", 38}}},
      {std::string(31, 'L'), "", {{std::string(31, 'L'), 6}, {"555-0100", 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last.size() + c.first.size());
    const std::string body = printed({{c.last, c.first, "555-0100"}}).substr(kHeading.size());
    std::vector<std::string> lines;
    // Only text ended by a line break is collected, so the count checked below is one of finished
    // lines.
    for (std::size_t start = 0, end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(body.substr(start, end - start));
    // Column 40 is used only for a telephone on its own line, so the expected column also tells
    // how many lines to expect.
    const bool ownLine = c.lines.back().second == 40;
    ASSERT_EQ(lines.size(), ownLine ? 2U : 1U);
    EXPECT_EQ(paperColumn(lines.front(), c.lines.front().first), c.lines.front().second);
    EXPECT_EQ(paperColumn(lines.back(), "555-0100"), c.lines.back().second);
    if (ownLine) {
      // The whole line is compared, which shows that no bold code is carried over to it.
      EXPECT_EQ(lines.back(), std::string(39, ' ') + "555-0100");
    }
  }
}

TEST(DirectoryPrinting, EveryEntryInOrderWithNothingAfterTheLast) {
  // "Aa, B" has 5 characters and needs 27 blanks to reach column 37. "Cc, " has 4 and needs 28:
  // the comma and its blank stay even without a first name.
  EXPECT_EQ(printed({{"Aa", "B", "1"}, {"Cc", "", "2"}}), kHeading +
                                                              "     \x1B"
                                                              "EAa\x1B"
                                                              "F, B" +
                                                              std::string(27, ' ') +
                                                              "1\r\n"
                                                              "     \x1B"
                                                              "ECc\x1B"
                                                              "F, " +
                                                              std::string(28, ' ') + "2\r\n");
}

TEST(DirectorySelection, TheNumberThatEndsItIsOneMoreThanTheCount) {
  EXPECT_TRUE(endsDirectorySelection("4", 3));
  // The number is compared by value and not as text, so "4.0" ends the selection just as "4" does.
  EXPECT_TRUE(endsDirectorySelection("4.0", 3));
  for (const char* number : {"3", "5", "", "x"}) EXPECT_FALSE(endsDirectorySelection(number, 3)) << number;
  // An empty file is no special case: a count of 0 makes 1 the number that ends the selection.
  EXPECT_TRUE(endsDirectorySelection("1", 0));
}

}  // namespace
}  // namespace quil::test
