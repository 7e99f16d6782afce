// Names typed on and on at the main program's prompts: the typing stops
// at column 79, with the short beep for every key refused, so the line
// never wraps onto the rows below nor scrolls the screen.

#include <gtest/gtest.h>

#include <functional>

#include "main/tests/main_test_support.h"

namespace quil::test {
namespace {

constexpr int kTyped = 300;

TEST(LongNames, TypingStopsAtColumnSeventyNine) {
  struct Case {
    const char* prompt;
    std::function<void(MainSession&)> reach;
    int row, firstColumn;
    // A text the screen shows before the typing, which must stay put.
    int landmarkRow, landmarkColumn;
    std::string landmark;
  };
  const std::vector<Case> cases = {
      {"the file choice", [](MainSession& s) { s.start("QUIL11"); }, 15, 66, 17, 30,
       "Enter DOS to Exit to System"},
      {"the new name at filing",
       [](MainSession& s) {
         s.startWithRecords(numberedRecords(2));
         s.keys({"E", "y"});
       },
       14, 52, 10, 25, "The file you are using is called TEST.DAT"},
      {"the transfer",
       [](MainSession& s) {
         s.writeFile("OTHER.DAT", addressFile(numberedRecords(1)));
         s.startWithRecords(numberedRecords(2));
         s.keys({"4", "1", "1", keys::enter, "t"});
       },
       12, 69, 5, 1, "OTHER   .DAT"},
  };
  for (const Case& c : cases) {
    MainSession s;
    c.reach(s);
    const int room = 79 - c.firstColumn + 1;
    s.keys({std::string(kTyped, 'N')});
    EXPECT_EQ(s.text(c.row, c.firstColumn, room), std::string(room, 'N')) << c.prompt;
    EXPECT_NE(s.text(c.row, 80, 1), "N") << c.prompt << ": column 80 is not typed on";
    EXPECT_EQ(s.text(c.row + 1, 1, 80), std::string(80, ' ')) << c.prompt << ": nothing wrapped";
    EXPECT_EQ(s.text(c.landmarkRow, c.landmarkColumn, static_cast<int>(c.landmark.size())), c.landmark)
        << c.prompt << ": nothing scrolled";
    EXPECT_EQ(s.shortBeeps(), kTyped - room) << c.prompt;
    // Backspace takes back what was kept, and a short name goes on.
    for (int i = 0; i < room; ++i) s.keys({keys::backspace});
    EXPECT_EQ(s.text(c.row, c.firstColumn, room), std::string(room, ' ')) << c.prompt;
  }
}

}  // namespace
}  // namespace quil::test
