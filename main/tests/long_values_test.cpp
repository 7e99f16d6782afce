// Values wider than their place on a screen, as a file may hold them (an
// imported note runs to hundreds of characters): each screen shows what
// fits and nothing wraps or scrolls; the stored value stays whole.

#include <gtest/gtest.h>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

// Every field 120 characters of its own letter, so that a cell tells which
// field it came from.
Record longRecord(const std::string& number) {
  Record r;
  char letter = 'a';
  for (const Field f : kFileOrder) r[f] = std::string(120, letter++);
  r.number = number;
  return r;
}

std::string letters(char letter, int count) { return std::string(static_cast<std::size_t>(count), letter); }

TEST(LongValues, TheRecordViewShowsEachValueInItsRoomOnItsRow) {
  MainSession s;
  const std::vector<Record> records = {longRecord("1")};
  s.startWithRecords(records);
  s.keys({"4", "1", "1", keys::enter});
  EXPECT_SCREEN_GOLDEN(s.screen(), "record_view_long_values");
  // Past the shading up to the next label, or to column 80; the zip code
  // stops before "Record Type:", which covers its shading's last cell.
  struct Room {
    int row;
    int column;
    int width;
    char letter;  // 'a' is field 1
  };
  for (const Room& room :
       {Room{3, 28, 53, 'c'}, Room{5, 15, 30, 'd'}, Room{5, 56, 25, 'o'}, Room{7, 11, 35, 'b'},
        Room{9, 13, 68, 'e'}, Room{15, 14, 11, 'i'}, Room{15, 37, 8, 'j'}, Room{19, 11, 70, 'n'}}) {
    SCOPED_TRACE(room.row * 100 + room.column);
    EXPECT_EQ(s.text(room.row, room.column, room.width), letters(room.letter, room.width));
  }
  EXPECT_EQ(s.text(5, 45, 11), "Salutation:") << "the label after a long last name";
  EXPECT_EQ(s.text(15, 25, 12), "Record Type:");
  EXPECT_EQ(s.text(22, 10, 6), "<C>all") << "the command lines where they belong";
  EXPECT_EQ(s.text(1, 55, 7), "NUMBER:");
  EXPECT_EQ(s.block().recordTable[1].notes, letters('n', 120)) << "the stored value is whole";
}

// A list line holds what fits on its row, so that the next record is on
// the next row and Enter opens the record whose line is under the cursor.
TEST(LongValues, ListLinesEndAtColumnEighty) {
  struct Case {
    const char* list;
    std::vector<KeyInput> keys;
  };
  for (const Case& c : {Case{"record list", {"2", "1"}}, Case{"selected records", {"2", "2"}}}) {
    SCOPED_TRACE(c.list);
    MainSession s;
    // A number longer than its column, too.
    std::vector<Record> records = {longRecord("0001"), record("2", "Bob", "Baker")};
    s.writeFile("QUIL7", addressFile(records));
    s.startWithRecords(records);
    for (const KeyInput& key : c.keys) s.keys({key});
    EXPECT_EQ(s.text(1, 1, 80), "0001" + letters('c', 76));
    EXPECT_EQ(s.text(2, 1, 14), "2   Bob Baker ");
  }
  MainSession s;
  s.startWithRecords({longRecord("1"), record("2", "Bob", "Baker")});
  s.keys({"2", "1", keys::down, keys::enter});
  EXPECT_EQ(s.text(5, 15, 5), "Baker");
}

}  // namespace
}  // namespace quil::test
