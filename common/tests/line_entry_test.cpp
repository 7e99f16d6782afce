/*
 * Checks the entry of a typed line: the prompt, editing, Esc, the length limit and the splitting
 * of the line into values. Each test runs a small program in a session, sends it keys, and then
 * looks at the returned values and at the screen, since either can be wrong alone. Many of the
 * programs loop, so when one entry returns the next has already shown its prompt by the time the
 * test looks.
 */
#include "common/line_entry.h"

#include <gtest/gtest.h>

#include "common/harness/session.h"

namespace quil {
namespace {

using test::Session;
namespace keys = test::keys;

// Runs one entry at row 15, column 64, keeping what it returned.
struct EntryProgram {
  std::vector<std::string> results;
  std::function<std::string(Platform&)> read;
  void operator()(Platform& p) {
    p.screen.locate(15, 64);
    // The loop has no end, so the number of results tells how many entries were completed. An
    // entry that asks again adds none.
    for (;;) results.push_back(read(p));
  }
};

TEST(QuestionEntry, TakesOneValueAfterTheQuestionMark) {
  Session s;
  EntryProgram program{{}, [](Platform& p) { return questionEntry(p); }};
  // The session is handed a reference, so that the results are collected in the object the test
  // reads and not in a copy.
  s.add("T", std::ref(program));
  s.start("T");
  EXPECT_EQ(s.text(15, 64, 2), "? ");
  s.keys({"  smith  ", keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], "smith") << "blanks around an unquoted value are dropped";
  EXPECT_EQ(s.text(15, 66, 9), "  smith  ");
  EXPECT_EQ(s.screen().row(), 16);
  // The question mark and its blank take columns 1 and 2 of row 16, so the cursor waits in column
  // 3.
  EXPECT_EQ(s.screen().column(), 3) << "next prompt written at the start of the next line";
}

TEST(QuestionEntry, TwoValuesGiveRedoFromStartAndAskAgain) {
  Session s;
  EntryProgram program{{}, [](Platform& p) { return questionEntry(p); }};
  s.add("T", std::ref(program));
  s.start("T");
  s.keys({"ab,cd", keys::enter});
  EXPECT_TRUE(program.results.empty());
  EXPECT_EQ(s.text(16, 1, 16), "?Redo from start");
  EXPECT_EQ(s.text(17, 1, 2), "? ");
  // The new typing stands alone: nothing of the refused line is left in the value.
  s.keys({"\"a, b\"", keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], "a, b") << "a quoted value keeps its comma";
}

TEST(QuestionEntry, EnterAloneIsAnEmptyValue) {
  Session s;
  EntryProgram program{{}, [](Platform& p) { return questionEntry(p); }};
  s.add("T", std::ref(program));
  s.start("T");
  s.keys({keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], "");
}

TEST(PlainEntry, TakesTheLineWholeCommasIncluded) {
  Session s;
  EntryProgram program{{}, [](Platform& p) { return plainEntry(p); }};
  s.add("T", std::ref(program));
  s.start("T");
  EXPECT_EQ(s.text(15, 64, 2), "  ") << "no question mark";
  s.keys({" ab, \"cd\" ", keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], " ab, \"cd\" ");
}

TEST(NumericEntry, ANonNumberGivesRedoFromStart) {
  Session s;
  std::vector<double> numbers;
  s.add("T", [&](Platform& p) {
    p.screen.locate(1, 1);
    for (;;) numbers.push_back(numericEntry(p, "How many"));
  });
  s.start("T");
  EXPECT_EQ(s.text(1, 1, 10), "How many? ");
  s.keys({"12abc", keys::enter});
  EXPECT_TRUE(numbers.empty());
  EXPECT_EQ(s.text(2, 1, 16), "?Redo from start");
  // The second Enter answers a new question with an empty line, which counts as 0 and is not asked
  // again.
  s.keys({"-2.5", keys::enter, keys::enter});
  EXPECT_EQ(numbers, (std::vector<double>{-2.5, 0}));
}

TEST(LineEntry, BackspaceTakesBackTypingEvenAcrossARowEnd) {
  Session s;
  EntryProgram program{{}, [](Platform& p) { return plainEntry(p); }};
  s.add("T", std::ref(program));
  s.start("T");
  s.keys({"abcdefghijklmnopqrs"});  // runs from column 64 onto row 16
  EXPECT_EQ(s.text(16, 1, 2), "rs");
  // Of the 19 letters, 17 fill columns 64 to 80 and two go on to row 16. Five backspaces take s
  // and r there, then q, p and o at the end of row 15, which leaves 14.
  s.keys({keys::backspace, keys::backspace, keys::backspace, keys::backspace, keys::backspace});
  EXPECT_EQ(s.text(15, 64, 17), "abcdefghijklmn   ");
  EXPECT_EQ(s.text(16, 1, 2), "  ");
  s.keys({"X", keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], "abcdefghijklmnX");
}

TEST(LineEntry, ArrowAndFunctionKeysAreIgnoredAndTheLengthIsLimited) {
  Session s;
  EntryProgram program{{}, [](Platform& p) {
                         p.screen.locate(1, 1);
                         return plainEntry(p);
                       }};
  s.add("T", std::ref(program));
  s.start("T");
  s.keys({keys::up, keys::f(1), "a", std::string(300, 'b'), keys::enter});
  ASSERT_EQ(program.results.size(), 1u);
  EXPECT_EQ(program.results[0], "a" + std::string(kLongestEntry - 1, 'b'));
  // The a takes one place, so kLongestEntry - 1 of the b's fit and each one beyond beeps. The
  // arrow and the function key add no beep.
  EXPECT_EQ(s.shortBeeps(), 300 - static_cast<int>(kLongestEntry - 1));
}

TEST(LineEntry, StayingOnTheRowAndWithoutQuestionMark) {
  Session s;
  std::string value;
  int row = 0, column = 0;
  s.add("T", [&](Platform& p) {
    p.screen.locate(8, 28);
    value = lineEntry(p, "", LineEntrySettings{true, false, false});
    // The position is read before the program goes on, because the cursor itself is being tested:
    // one letter typed at column 28 leaves it at 29, on the same row.
    row = p.screen.row();
    column = p.screen.column();
    p.keyboard.wait();
  });
  s.start("T");
  EXPECT_EQ(s.text(8, 28, 2), "  ");
  s.keys({"A", keys::enter});
  EXPECT_EQ(value, "A");
  EXPECT_EQ(row, 8);
  EXPECT_EQ(column, 29);
}

TEST(LineEntry, EscEmptiesTheLineOrLeavesTheEntryWhereItMay) {
  Session s;
  // An entry left by Esc gives no value, which differs from the empty text that Enter alone gives.
  std::vector<std::optional<std::string>> results;
  s.add("T", [&](Platform& p) {
    for (;;) {
      p.screen.locate(12, 69);
      results.push_back(lineEntryOrEscape(p, "", LineEntrySettings{true, false, true}));
      p.screen.locate(14, 1);
      results.push_back(questionEntry(p));
    }
  });
  s.start("T");
  s.keys({"abc", keys::esc});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], std::nullopt) << "left, whatever was typed";
  EXPECT_EQ(s.text(12, 69, 3), "   ") << "the typing is taken back";
  s.keys({"abc", keys::esc, "d", keys::enter});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], "d") << "elsewhere Esc only empties the line";
  s.keys({"x,y", keys::enter});
  EXPECT_EQ(results.size(), 2u) << "two values: asked again";
  s.keys({"x", keys::enter});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2], "x");
}

// A field of a prompt: the entry stops at its last column, and rubbing out
// puts back what the prompt showed, in its colours.
TEST(LineEntry, AFieldTakesItsLengthAndRubbingOutRestoresWhatWasUnder) {
  // The field is columns 10 to 15, six places. Of eight letters the last two beep. Rubbing out d
  // and c brings back the L and the point that stood under them, and Esc brings back all six
  // characters.
  const struct {
    std::vector<test::KeyInput> keys;
    std::string value;
    std::string shown;  // row 8 from column 10
    int beeps;
  } cases[] = {
      {{"abcdefgh"}, "abcdef", "abcdef", 2},
      {{"abcd", keys::backspace, keys::backspace}, "ab", "ab.LTR", 0},
      {{"abcdef", keys::esc}, "", "  .LTR", 0},
  };
  for (const auto& c : cases) {
    Session s;
    std::string value;
    s.add("T", [&](Platform& p) {
      p.screen.setColours(11, 1);
      p.screen.writeAt(8, 10, "  .LTR");
      // The colours are changed before the entry, so that a restore in the current colours instead
      // of those of the prompt would be caught.
      p.screen.setColours(7, 0);
      p.screen.locate(8, 10);
      LineEntrySettings field{false, false, false};
      field.lastColumn = 15;
      field.restoresUnderneath = true;
      value = lineEntry(p, "", field);
      p.keyboard.wait();
    });
    s.start("T");
    for (const test::KeyInput& input : c.keys) s.keys({input});
    EXPECT_EQ(s.text(8, 10, 6), c.shown) << c.value;
    s.keys({keys::enter});
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(s.shortBeeps(), c.beeps) << c.value;
    // Checks from the first column after the value up to 15. When the value fills the field there
    // is no such column and the loop does nothing.
    for (int column = 10 + static_cast<int>(c.value.size()); column < 16; ++column)
      EXPECT_EQ(s.screen().attributeAt(8, column), attributeOf(11, 1)) << c.value << ", column " << column;
  }
}

TEST(SplitValues, QuotesCommasAndBlanks) {
  std::vector<std::string> values;
  ASSERT_TRUE(splitValues(" a , b", values));
  EXPECT_EQ(values, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(splitValues("\"x,y\" ,z", values));
  EXPECT_EQ(values, (std::vector<std::string>{"x,y", "z"}));
  // After a closing quote only blanks may come before the comma or the end.
  EXPECT_FALSE(splitValues("\"x\"y", values));
  // A comma always parts two values, so a comma alone gives two empty ones. The same vector serves
  // every call: earlier values are replaced, not added to.
  ASSERT_TRUE(splitValues(",", values));
  EXPECT_EQ(values.size(), 2u);
}

}  // namespace
}  // namespace quil
