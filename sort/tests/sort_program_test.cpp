/*
 * Runs the sort program inside a simulated session and checks what the user sees and what the next
 * program receives. The shared block carries the menu choice and the records in and the reordered
 * records out, so a test fills it before starting QUIL5. Sorting happens during that start, which
 * returns with DONE! on the screen; advancing the clock or pressing a key then lets the program
 * chain to QUIL11. Redraws are seen through a screen observer and frames sent to the terminal
 * through its onPresent hook, two separate things that the tests tell apart.
 */
#include <gtest/gtest.h>

#include "common/harness/session.h"
#include "common/last_screen.h"
#include "main/main_program.h"
#include "sort/sort.h"
#include "sort/tests/sort_test_support.h"

namespace quil::test {
namespace {

// Every redraw of the counter line, as the screen showed it, and the whole
// screen at the first one.
class CounterLineWatcher : public ScreenObserver {
 public:
  // The watcher registers its own address with the screen and takes it back on destruction.
  // Declare it after the session, so that it is destroyed while the screen still exists.
  explicit CounterLineWatcher(Screen& screen) : screen_(screen) { screen_.setObserver(this); }
  ~CounterLineWatcher() override { screen_.setObserver(nullptr); }

  void screenChanged() override {
    // A redraw ends with the cursor behind the line on row 20; placing the
    // cursor at its start is not a redraw yet.
    if (screen_.row() != 20 || screen_.column() <= 25) return;
    // Has to come before the line is stored, since the empty list is what marks the first redraw.
    if (lines.empty()) screenAtFirstRedraw = screen_.dump();
    lines.push_back(screen_.utf8Text(20, 1, 80));
  }

  std::vector<std::string> lines;
  std::string screenAtFirstRedraw;

 private:
  Screen& screen_;
};

// Builds the full 80 columns: 24 blanks, the counts, then padding up to 56 more. For the 35
// characters of " 1  COMPARISONS     0  REPLACEMENTS" that is 24 + 35 + 21. The counts must not
// exceed 56 characters, or the unsigned subtraction wraps.
std::string counterRow(const std::string& counts) {
  return std::string(24, ' ') + counts + std::string(56 - counts.size(), ' ');
}

struct SortSession : Session {
  SortSession() { add("QUIL5", runSort); }
  // The block must be complete before the start, because the sort reads its choice and records
  // during that call.
  void sortTable(const std::string& choice, Field keyField, const std::vector<std::string>& keys) {
    block().menuChoice = choice;
    fillTable(block(), keyField, keys);
    start("QUIL5");
  }
};

TEST(SortProgram, WritesItsCounterLineBelowTheMainProgramsMessage) {
  SortSession s;
  s.screen().locate(12, 29);
  s.screen().write("OK--Sorting  2  Records");
  CounterLineWatcher watcher(s.screen());
  s.sortTable("2", field::kZipCode, {"2", "1"});
  // One line, although the sort ends at one comparison and one replacement: the replacement comes
  // from insertion and no later comparison shows it.
  ASSERT_EQ(watcher.lines.size(), 1u);
  EXPECT_EQ(watcher.lines[0], counterRow(" 1  COMPARISONS     0  REPLACEMENTS"));
  EXPECT_NE(watcher.screenAtFirstRedraw.find("OK--Sorting  2  Records"), std::string::npos)
      << "the screen is not cleared at start";
  EXPECT_EQ(s.block().field(1, field::kZipCode), "1");
}

TEST(SortProgram, RedrawsTheCounterLineAtEveryShownCount) {
  {
    SCOPED_TRACE("ten with the largest first");
    SortSession s;
    CounterLineWatcher watcher(s.screen());
    s.sortTable("2", field::kZipCode, {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    ASSERT_EQ(watcher.lines.size(), 34u) << "32 comparisons and the 2 replacements of the partitioning";
    EXPECT_EQ(watcher.lines[0], counterRow(" 1  COMPARISONS     0  REPLACEMENTS"));
    EXPECT_EQ(watcher.lines[1], counterRow(" 1  COMPARISONS     1  REPLACEMENTS"));
    EXPECT_EQ(watcher.lines.back(), counterRow(" 32  COMPARISONS     9  REPLACEMENTS"));
  }
  {
    SCOPED_TRACE("300 in order");
    SortSession s;
    CounterLineWatcher watcher(s.screen());
    s.sortTable("3", field::kNumber, numberKeys(300, false));
    EXPECT_EQ(watcher.lines.size(), 44822u);
    EXPECT_EQ(watcher.lines.back(), counterRow(" 44822  COMPARISONS     0  REPLACEMENTS"));
  }
}

TEST(SortProgram, EndsWithDoneAndChainsBackWithTheRecordsInOrder) {
  SortSession s;
  s.block().fileName = "TEST.DAT";
  s.sortTable("4", field::kLastName, {"smith", "Jones", "Smith", "Adams"});
  s.advance(kLastScreenShown);
  EXPECT_TRUE(s.finished()) << "no key is needed";
  // No QUIL11 is added to this session, so the chain ends it and the name of the program asked for
  // can be read here.
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_SCREEN_GOLDEN(s.screen(), "done");
  // Capitals sort before small letters, so "smith" in r1 comes after "Smith" in r3.
  EXPECT_EQ(tagsInOrder(s.block(), 4), (std::vector<std::string>{"r4", "r2", "r3", "r1"}));
  EXPECT_EQ(s.block().recordCount, 4);
  EXPECT_EQ(s.block().menuChoice, "4");
  EXPECT_EQ(s.block().fileName, "TEST.DAT");
}

// DONE! is the sort's result; it stays on the screen long enough to be
// read before the main program draws its menu over it.
TEST(SortProgram, DoneStaysShownUntilAKeyOrForASecondAndAHalf) {
  for (const bool keyPressed : {false, true}) {
    SCOPED_TRACE(keyPressed ? "a key" : "no key");
    SortSession s;
    s.add("QUIL11", [](Platform& p) { p.keyboard.wait(); });
    s.sortTable("4", field::kLastName, {"b", "a"});
    EXPECT_TRUE(s.chains().empty()) << "still on DONE!";
    EXPECT_EQ(s.text(12, 35, 5), "DONE!");
    if (keyPressed) {
      s.keys({"x"});
    } else {
      s.advance(kLastScreenShown);
    }
    EXPECT_EQ(s.chains(), std::vector<std::string>{"QUIL11"});
    EXPECT_FALSE(s.finished()) << "the key that ended the wait is not the main program's";
  }
}

// However fast the sort, its last counts reach the terminal before DONE!
// clears them.
TEST(SortProgram, TheLastCountsArePresentedBeforeDone) {
  SortSession s;
  std::vector<std::string> presentedCounterRows;
  s.terminal.onPresent = [&](const Screen& screen) {
    presentedCounterRows.push_back(screen.utf8Text(20, 1, 80));
  };
  s.sortTable("2", field::kZipCode, {"2", "1"});
  ASSERT_FALSE(presentedCounterRows.empty());
  // The hook adds a row for every frame sent, so the last entry is the latest frame; had the
  // cleared row been sent already, it would stand here instead.
  EXPECT_EQ(presentedCounterRows.back(), counterRow(" 1  COMPARISONS     0  REPLACEMENTS"))
      << "the counts as last shown: the insertion's replacement is not redrawn";
  EXPECT_EQ(s.text(12, 35, 5), "DONE!");
}

// Formatting the counter line is most of the sort's work; it is done only
// when a frame is about to go out, and once more for the last counts.
TEST(SortProgram, TheCounterLineIsWrittenOnlyWhenAFrameIsDueAndAtTheEnd) {
  SortSession s;
  // With no frame ever due, any line the watcher sees must come from the final write after
  // sorting.
  s.terminal.framesDue = false;
  CounterLineWatcher watcher(s.screen());
  std::vector<std::string> presentedCounterRows;
  s.terminal.onPresent = [&](const Screen& screen) {
    presentedCounterRows.push_back(screen.utf8Text(20, 1, 80));
  };
  s.sortTable("3", field::kNumber, numberKeys(300, true));
  ASSERT_EQ(watcher.lines.size(), 1u) << "no frame was due while it sorted";
  EXPECT_EQ(watcher.lines[0], counterRow(" 45142  COMPARISONS     174  REPLACEMENTS"));
  ASSERT_FALSE(presentedCounterRows.empty());
  EXPECT_EQ(presentedCounterRows.back(), watcher.lines[0]) << "sent before DONE!";
}

TEST(SortProgram, SortsByTheFieldTheChoiceNames) {
  struct Case {
    const char* choice;
    Field keyField;
    std::vector<std::string> keys;
    std::vector<std::string> expected;
  };
  // The numeric cases are chosen so that a text comparison would give another order. As texts,
  // "02134-1234", "10001", "9" would make r3, r1, r2, while as numbers 9, 2134, 10001 make r2, r3,
  // r1.
  const std::vector<Case> cases = {
      {"2", field::kZipCode, {"10001", "9", "02134-1234"}, {"r2", "r3", "r1"}},
      {"3", field::kNumber, {"10", "9", ""}, {"r3", "r2", "r1"}},
      {"4", field::kLastName, {"b", "B", "a"}, {"r2", "r3", "r1"}},
      {"5", field::kCompany, {"Zeta Co", "Acme", "Acme Corp"}, {"r2", "r3", "r1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    SortSession s;
    // The other key fields hold an order of their own that must not count.
    s.sortTable(c.choice, c.keyField, c.keys);
    // The fields not under test hold r1, r2 and r3 texts in rising order, so sorting by a wrong
    // one would leave r1, r2, r3, which no case expects.
    EXPECT_EQ(tagsInOrder(s.block(), 3), c.expected);
  }
}

TEST(SortProgram, SortsNothingWithoutAKeyOrWithoutRecords) {
  struct Case {
    const char* name;
    const char* choice;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"choice 1", "1", {"3", "2", "1"}},
      {"no choice", "", {"3", "2", "1"}},
      {"no records", "2", {}},
      {"one record", "2", {"5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SortSession s;
    CounterLineWatcher watcher(s.screen());
    s.sortTable(c.choice, field::kZipCode, c.keys);
    EXPECT_TRUE(watcher.lines.empty()) << "no counter line";
    std::vector<std::string> unchanged;
    // The tags in their original order: the keys 3, 2, 1 would be reversed if a choice without a
    // key sorted anyway.
    for (std::size_t i = 1; i <= c.keys.size(); ++i) unchanged.push_back("r" + std::to_string(i));
    EXPECT_EQ(tagsInOrder(s.block(), static_cast<int>(c.keys.size())), unchanged);
    EXPECT_EQ(s.text(12, 35, 5), "DONE!");
    s.advance(kLastScreenShown);
    EXPECT_EQ(s.leftTo(), "QUIL11");
  }
}

TEST(SortProgram, StartedOnItsOwnFindsNothingToSort) {
  Session s;
  s.add("QUIL5", runSort);
  // Nothing has filled the block, so the program meets no records and no menu choice, and must
  // still show DONE! and chain on.
  s.start("QUIL5");
  EXPECT_SCREEN_GOLDEN(s.screen(), "done");
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.block().recordCount, 0);
}

Record person(const std::string& number, const std::string& last, const std::string& zip) {
  Record r;
  r.number = number;
  // The first name keeps the original number, so a record can be recognised after filing has
  // renumbered it.
  r.firstName = "F" + number;
  r.lastName = last;
  r.zipCode = zip;
  return r;
}

TEST(SortProgram, FromTheSortSelectMenuTheMainProgramGetsTheNewOrder) {
  Session s;
  s.add("QUIL11", runMainProgram);
  s.add("QUIL5", runSort);
  s.writeFile("TEST.DAT", addressFile({person("1", "Young", "30301"), person("2", "Adams", "10001"),
                                       person("3", "Miller", "02134-1234")}));
  s.start("QUIL11");
  s.keys({"TEST", keys::enter});
  // Choice 3 opens the Sort/Select menu and 4 sorts by last name, which chains to QUIL5; the
  // advance then lets DONE! run out and brings QUIL11 back.
  s.keys({"3", "4"});
  s.advance(kLastScreenShown);
  EXPECT_EQ(s.chains(), (std::vector<std::string>{"QUIL5", "QUIL11"}));
  EXPECT_EQ(s.text(24, 24, 23), "  FILE IN USE: TEST.DAT") << "back at the main menu";
  s.keys({"2", "1"});
  // The records move but keep their numbers in memory, so the list by last name reads 2, 3, 1.
  EXPECT_EQ(s.text(1, 1, 20), "2   F2 Adams        ");
  EXPECT_EQ(s.text(2, 1, 20), "3   F3 Miller       ");
  EXPECT_EQ(s.text(3, 1, 20), "1   F1 Young        ");
  // Sorting by zip code compares 2134, 10001 and 30301, which puts Miller first and Young last.
  s.keys({keys::esc, "3", "2"});
  s.advance(kLastScreenShown);
  s.keys({"E", "n"});
  EXPECT_TRUE(s.ended());
  std::vector<Record> filed = {person("3", "Miller", "02134-1234"), person("2", "Adams", "10001"),
                               person("1", "Young", "30301")};
  // Filing numbers the records by position, so Miller is expected as number 1 with the first name
  // still F3.
  for (std::size_t i = 0; i < filed.size(); ++i) filed[i].number = std::to_string(i + 1);
  EXPECT_EQ(s.readFile("TEST.DAT"), addressFile(filed)) << "filed in zip code order and renumbered";
}

}  // namespace
}  // namespace quil::test
