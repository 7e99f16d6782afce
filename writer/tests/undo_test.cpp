// Ctrl-Z: the last change of whole lines taken back, the text as it was
// before it, byte for byte.

#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

const std::string kEndMark(1, '\x1a');
const KeyEvent kUndo = KeyEvent::character(26);

const std::vector<std::string> kLetter = {
    "Dear Sir:",
    "",
    "We thank you for your order of the twelfth, which reached us on the",
    "day you sent it. It leaves our store on Monday.",
    "",
    "Yours truly",
};

void loadLetter(WriterSession& s) {
  std::string file;
  for (const std::string& line : kLetter) file += line + "\r\n";
  s.writeFile("LETTER.LTR", file + kEndMark);
  s.writeFile("OTHER.LTR", "Other one\r\nOther two\r\n" + kEndMark);
  s.writeFile("WIDE.LTR", std::string(76, 'w') + "\r\n" + kEndMark);
  s.start();
  s.keys({keys::f(6), "LETTER.LTR", keys::enter});
  // Something typed and not saved.
  s.keys({keys::down, "PS"});
}

// The text in memory, every character of every line, as PRINT sends it
// (a page break waits for a new sheet).
std::string printed(WriterSession& s) {
  s.printer.output.clear();
  s.keys({keys::f(7), "x"});
  while (s.text(25, 7, 17) == "INSERT A NEW PAGE") s.keys({"x"});
  return s.printer.output;
}

std::vector<std::string> textRows(WriterSession& s) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 23; ++row) rows.push_back(s.row(row));
  return rows;
}

void moveTo(WriterSession& s, int line, int column = 5) {
  s.keys({keys::f(1)});
  s.press(keys::down, line - 1);
  s.press(keys::right, column - 5);
}

void markLines(WriterSession& s, int first, int last) {
  moveTo(s, first);
  s.keys({keys::altF(4)});
  moveTo(s, last, 10);
  s.keys({keys::altF(4)});
}

struct UndoCase {
  const char* what;
  void (*before)(WriterSession&);  // puts the cursor where the change starts
  std::vector<KeyInput> change;
};

void nothing(WriterSession&) {}

const UndoCase kCases[] = {
    {"CLEAR", nothing, {keys::f(9)}},
    {"LOAD over unsaved text", nothing, {keys::f(6), "OTHER.LTR", keys::enter}},
    {"LOAD that widens the margins", nothing, {keys::f(6), "WIDE.LTR", keys::enter}},
    {"MERGE", [](WriterSession& s) { moveTo(s, 3); }, {keys::altF(10), "OTHER.LTR", keys::enter}},
    {"COPY", [](WriterSession& s) { markLines(s, 3, 4), moveTo(s, 5); }, {keys::altF(5)}},
    {"MOVE", [](WriterSession& s) { markLines(s, 3, 4), moveTo(s, 6); }, {keys::altF(6)}},
    {"-BLOCK", [](WriterSession& s) { markLines(s, 3, 4), moveTo(s, 1); }, {keys::altF(7)}},
    {"REFORM", [](WriterSession& s) { moveTo(s, 3); }, {keys::f(10)}},
    {"-LINE", [](WriterSession& s) { moveTo(s, 3); }, {keys::f(3)}},
    {"+LINE", [](WriterSession& s) { moveTo(s, 3); }, {keys::f(4)}},
    {"CENTER", [](WriterSession& s) { moveTo(s, 6); }, {keys::altF(1)}},
    {"PAGE", [](WriterSession& s) { moveTo(s, 4); }, {keys::altF(2)}},
    // The word that crosses the margin replaces the line below: the key
    // that reached the margin is taken back with it.
    {"a wrap", [](WriterSession& s) { moveTo(s, 3, 72), s.type("an"); }, {"d"}},
    {"a split in insert mode", [](WriterSession& s) { moveTo(s, 3, 20), s.keys({keys::insert}); }, {"x"}},
};

TEST(Undo, EachChangeOfWholeLinesUndoneRestoresTheTextByteForByte) {
  for (const UndoCase& c : kCases) {
    WriterSession s;
    loadLetter(s);
    c.before(s);
    const auto cursor = s.cursor();
    const std::vector<std::string> rows = textRows(s);
    const std::string before = printed(s);
    for (const KeyInput& input : c.change) s.keys({input});
    ASSERT_NE(printed(s), before) << c.what << ": the change changed the text";
    s.keys({kUndo});
    EXPECT_EQ(textRows(s), rows) << c.what << ": the screen shows it";
    EXPECT_EQ(s.cursor(), cursor) << c.what << ": the cursor where it was";
    EXPECT_EQ(printed(s), before) << c.what;
    EXPECT_EQ(s.shortBeeps(), 0) << c.what;
  }
}

TEST(Undo, TakesBackTheLastChangesInTurnThenBeeps) {
  WriterSession s;
  loadLetter(s);
  const std::string loaded = printed(s);
  std::vector<std::string> states{loaded};
  for (int change = 0; change < 25; ++change) {
    moveTo(s, 1 + change % 6);
    s.keys({keys::f(4)});
    states.push_back(printed(s));
  }
  // At least the last 20.
  for (int undone = 0; undone < 20; ++undone) {
    s.keys({kUndo});
    EXPECT_EQ(printed(s), states[states.size() - 2 - static_cast<std::size_t>(undone)]) << undone;
  }
  WriterSession fresh;
  fresh.start();
  fresh.keys({kUndo});
  EXPECT_EQ(fresh.shortBeeps(), 1) << "nothing to take back";
}

// Typing changes one character, not whole lines: it is not taken back, and
// a command that changed nothing leaves nothing to take back.
TEST(Undo, TypingAndCommandsThatChangeNothingAreNotTakenBack) {
  WriterSession s;
  s.start();
  s.type("abc");
  s.keys({keys::f(10), kUndo});
  EXPECT_EQ(s.textRow(1), "abc");
  EXPECT_EQ(s.shortBeeps(), 1);
}

}  // namespace
}  // namespace quil::test
