#include <gtest/gtest.h>

#include "office/letter_file.h"
#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// Byte 1A hex, the old end-of-file mark of DOS text files; SAVE writes it after the last CR LF.
const std::string kEndMark(1, '\x1a');

// Types the lines, each ended with Enter but the last.
void typeLines(WriterSession& s, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) s.keys({keys::enter});
    if (!lines[i].empty()) s.type(lines[i]);
  }
}

// Stops at the overwrite question if the file is there and holds text; the caller must then press
// y or n.
void saveAs(WriterSession& s, const std::string& name) { s.keys({keys::f(5), name, keys::enter}); }
void loadFrom(WriterSession& s, const std::string& name) { s.keys({keys::f(6), name, keys::enter}); }

struct SaveCase {
  const char* what;
  std::vector<std::string> typed;  // "\x0e" stands for a PAGE command
  const char* name;
  const char* file;
  std::string bytes;
};

TEST(LetterFiles, SaveWritesEachLineWithCrLfAndTheEndMark) {
  const SaveCase cases[] = {
      {"one line", {"Dear Sir:"}, "LETTER", "LETTER.LTR", "Dear Sir:\r\n" + kEndMark},
      {"a page break between two lines",
       {"Dear Sir:", "\x0e", "Yours"},
       "LETTER",
       "LETTER.LTR",
       "Dear Sir:\r\n\f\r\nYours\r\n" + kEndMark},
      {"a name with a point is kept", {"Dear Sir:"}, "LETTER.TXT", "LETTER.TXT", "Dear Sir:\r\n" + kEndMark},
      {"empty lines at the end are written too",
       {"Dear Sir:", "", ""},
       "A",
       "A.LTR",
       "Dear Sir:\r\n\r\n\r\n" + kEndMark},
      {"trailing blanks are dropped", {"Dear   "}, "B", "B.LTR", "Dear\r\n" + kEndMark},
  };
  for (const SaveCase& c : cases) {
    WriterSession s;
    s.start();
    for (std::size_t i = 0; i < c.typed.size(); ++i) {
      // The PAGE command leaves the cursor on a fresh line, so an Enter after it would add an
      // empty line between the page break and "Yours".
      const bool afterPage = i > 0 && c.typed[i - 1] == "\x0e";
      if (i > 0 && !afterPage) s.keys({keys::enter});
      if (c.typed[i] == "\x0e") {
        s.keys({keys::altF(2)});
        continue;
      }
      if (!c.typed[i].empty()) s.type(c.typed[i]);
    }
    saveAs(s, c.name);
    EXPECT_EQ(s.readFile(c.file), c.bytes) << c.what;
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{c.file}) << c.what << ": no temporary file left";
  }
}

TEST(LetterFiles, SaveShowsThePromptThenTheSavedMessageWithItsTones) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(5)});
  EXPECT_EQ(s.row(24), "ENTER FILENAME TO BE SAVED ===>         .LTR " + repeated(' ', 35));
  EXPECT_EQ(s.row(25), "  Enter <?> for file directory      Press <ENTER> to cancel                     ");
  // The name field is columns 33 to 40, eight characters, with .LTR standing after it from column
  // 41.
  EXPECT_EQ(s.cursor(), (std::pair{24, 33}));
  s.keys({"letter", keys::enter});
  // The saved message is gone once the command ends, so it is read from the rows recorded during
  // the pauses. The name shows as typed, in small letters.
  ASSERT_EQ(s.rowsDuringPauses.size(), 2U);
  EXPECT_EQ(s.rowsDuringPauses[0],
            repeated(' ', 23) + "FILE letter.LTR HAS BEEN SAVED" + repeated(' ', 20) + repeated(' ', 7));
  EXPECT_EQ(s.toneCount(Tone{200, 4}), 1);
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "the help lines come back";
  EXPECT_EQ(s.cursor(), (std::pair{1, 14}));
}

TEST(LetterFiles, SaveCancelledWithAnEmptyNameWritesNothing) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(5), keys::enter});
  EXPECT_TRUE(s.directoryEntries().empty());
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
}

TEST(LetterFiles, OverwriteQuestionNoAsksAgainAndYesReplaces) {
  WriterSession s;
  s.writeFile("LETTER.LTR", "Old letter\r\n" + kEndMark);
  s.start();
  s.type("New");
  saveAs(s, "LETTER");
  EXPECT_EQ(s.row(25).substr(0, 62), "    File already exists, do you want to overwrite it (Y/N) ?  ");
  // No goes back to the name prompt and not to the text; the empty name entered next is what
  // cancels the save.
  s.keys({"n"});
  EXPECT_EQ(s.text(24, 1, 31), "ENTER FILENAME TO BE SAVED ===>") << "the name is asked for again";
  s.keys({keys::enter});
  EXPECT_EQ(s.readFile("LETTER.LTR"), "Old letter\r\n" + kEndMark);
  EXPECT_EQ(s.standardBeeps(), 2) << "one at the question, one at the answer No";
  saveAs(s, "letter");
  s.keys({"Y"});
  EXPECT_EQ(s.readFile("LETTER.LTR"), "New\r\n" + kEndMark) << "the existing file is found whatever the case";
}

TEST(LetterFiles, AFileHoldingNothingIsReplacedWithoutAQuestion) {
  WriterSession s;
  // A file with nothing but the end mark has no text to lose, so SAVE neither asks nor beeps.
  s.writeFile("EMPTY.LTR", kEndMark);
  s.start();
  s.type("Hello");
  saveAs(s, "EMPTY");
  EXPECT_EQ(s.readFile("EMPTY.LTR"), "Hello\r\n" + kEndMark);
  EXPECT_EQ(s.standardBeeps(), 0);
}

TEST(LetterFiles, LoadReadsLfOnlyLinesAndAddsOneBlankLine) {
  WriterSession s;
  s.writeFile("THREE", "first\nsecond\nthird\n");
  s.start();
  loadFrom(s, "THREE");
  EXPECT_EQ(s.textRow(1), "first");
  EXPECT_EQ(s.textRow(3), "third");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  s.keys({keys::f(2)});
  // LOAD adds a blank line when the file ends past the old text, so three lines become four. SAVE
  // writes that line too: a file loaded and saved again this way has one CR LF more.
  EXPECT_EQ(s.lineField(), "L 4   ") << "three lines and one blank line";
  saveAs(s, "BACK");
  EXPECT_EQ(s.readFile("BACK.LTR"), "first\r\nsecond\r\nthird\r\n\r\n" + kEndMark);
}

TEST(LetterFiles, LoadUsesTheNameAsTyped) {
  WriterSession s;
  s.writeFile("LETTER.LTR", "with extension\r\n" + kEndMark);
  // Two files with different text show which one was opened; SAVE would have turned the same name
  // into LETTER.LTR.
  s.writeFile("LETTER", "without\r\n" + kEndMark);
  s.start();
  loadFrom(s, "LETTER");
  EXPECT_EQ(s.textRow(1), "without");
  loadFrom(s, "LETTER.LTR");
  EXPECT_EQ(s.textRow(1), "with extension");
}

TEST(LetterFiles, LoadTurnsAFormFeedLineIntoAPageBreak) {
  WriterSession s;
  // The form feed decides for the line as a whole: the xx and yy round it are dropped, and SAVE
  // writes back the form feed alone.
  s.writeFile("P.LTR", "one\r\nxx\fyy\r\ntwo\r\n" + kEndMark);
  s.start();
  loadFrom(s, "P.LTR");
  EXPECT_EQ(s.textRow(2), "**PAGE BREAK**");
  saveAs(s, "Q");
  EXPECT_EQ(s.readFile("Q.LTR"), "one\r\n\f\r\ntwo\r\n\r\n" + kEndMark);
}

struct WideCase {
  const char* what;
  std::size_t length;
  int left, right;
  std::size_t shown;
};

TEST(LetterFiles, ALongLineWidensTheMargins) {
  // Seventy characters fit between columns 5 and 75. Seventy-six from column 5 would end at column
  // 80, so the left margin moves to 2 and the line ends at 77. Column 80 shows no text, which is
  // why a line of 80 shows 79.
  const WideCase cases[] = {
      {"fits the default width", 70, 5, 75, 70},
      {"76 characters", 76, 2, 78, 76},
      {"77 characters", 77, 1, 79, 77},
      {"80 characters: the whole screen", 80, 1, 80, 79},
      {"longer than the screen: shown cut, kept whole", 95, 1, 80, 79},
  };
  for (const WideCase& c : cases) {
    WriterSession s;
    std::string line;
    for (std::size_t i = 0; i < c.length; ++i) line += static_cast<char>('a' + i % 26);
    s.writeFile("WIDE.LTR", "short\r\n" + line + "\r\n" + kEndMark);
    s.start();
    loadFrom(s, "WIDE.LTR");
    EXPECT_EQ(s.cursor(), (std::pair{1, c.left})) << c.what;
    EXPECT_EQ(s.textRow(2, c.left), line.substr(0, c.shown)) << c.what;
    // One left margin holds for the whole text, so "short" moves with the wide line.
    EXPECT_EQ(s.textRow(1, c.left), "short") << c.what;
    s.keys({keys::end});
    EXPECT_EQ(s.columnField(), "C " + std::to_string(c.left + 5) + (c.left + 5 < 10 ? "  " : " ")) << c.what;
    s.keys({keys::down, keys::down, keys::f(10)});
    saveAs(s, "OUT");
    EXPECT_EQ(s.readFile("OUT.LTR"), "short\r\n" + line + "\r\n\r\n" + kEndMark) << c.what;
    s.keys({keys::f(1)});
    for (int i = 0; i < c.right - c.left; ++i) s.keys({keys::right});
    EXPECT_EQ(s.cursor(), (std::pair{1, c.right})) << c.what << ": the right margin";
  }
}

TEST(LetterFiles, LoadIntoALongerTextLeavesTheRestInPlace) {
  WriterSession s;
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "new " + std::to_string(i) + "\r\n";
  s.writeFile("TEN", ten + kEndMark);
  s.start();
  for (int i = 1; i <= 30; ++i) {
    if (i > 1) s.keys({keys::enter});
    s.type("old " + std::to_string(i));
  }
  loadFrom(s, "TEN");
  EXPECT_EQ(s.textRow(1), "new 1");
  EXPECT_EQ(s.textRow(10), "new 10");
  EXPECT_EQ(s.textRow(11), "old 11");
  EXPECT_EQ(s.textRow(23), "old 23");
  s.keys({keys::f(2)});
  EXPECT_EQ(s.lineField(), "L 30  ");
  EXPECT_EQ(s.textRow(21), "old 30");
}

TEST(LetterFiles, AnEmptyFileLoadsAsAnEmptyLetter) {
  WriterSession s;
  s.writeFile("NONE.LTR", "");
  s.start();
  loadFrom(s, "NONE.LTR");
  EXPECT_EQ(s.longPauses(), 0) << "no notice";
  EXPECT_EQ(s.textRow(1), "");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
}

TEST(LetterFiles, MergeReadsFromTheCurrentLineAndEndsOnTheTextsLastLine) {
  WriterSession s;
  s.writeFile("TWO.LTR", "merged a\r\nmerged b\r\n" + kEndMark);
  s.start();
  typeLines(s, {"one", "two", "three", "four"});
  s.keys({keys::up, keys::up});
  s.keys({keys::altF(10), "TWO.LTR", keys::enter});
  EXPECT_EQ(s.textRow(1), "one");
  EXPECT_EQ(s.textRow(2), "merged a");
  EXPECT_EQ(s.textRow(3), "merged b");
  EXPECT_EQ(s.textRow(4), "four");
  EXPECT_EQ(s.cursor(), (std::pair{4, 5})) << "the last line of the text, not row 23";
  EXPECT_EQ(s.lineField(), "L 4   ");
  s.keys({keys::down});
  EXPECT_EQ(s.lineField(), "L 5   ");
  // The next LOAD reads from line 1 again.
  loadFrom(s, "TWO.LTR");
  EXPECT_EQ(s.textRow(1), "merged a");
  EXPECT_EQ(s.textRow(2), "merged b");
  EXPECT_EQ(s.textRow(3), "merged b");
  EXPECT_EQ(s.textRow(4), "four");
}

TEST(LetterFiles, TheListingShowsTheNamesAndTheTextComesBack) {
  WriterSession s;
  s.writeFile("ONE.LTR", "x\r\n");
  s.writeFile("TWO.DAT", "y\r\n");
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(6), "?", keys::enter});
  // A name is padded to eight places before its extension, which makes 12, and the next one starts
  // 13 columns on. The row used is 23, just above the prompt.
  EXPECT_EQ(s.row(23).substr(0, 25), "ONE     .LTR TWO     .DAT");
  EXPECT_EQ(s.text(24, 1, 34), " ENTER FILENAME TO BE LOADED ===> ");
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), "Dear Sir:");
  EXPECT_EQ(s.textRow(23, 1), "") << "the listing is gone";
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

TEST(LetterFiles, ThePromptsAsTheyShow) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(5)});
  EXPECT_SCREEN_GOLDEN(s.screen(), "save_prompt");
  EXPECT_COLOURS_GOLDEN(s.screen(), "save_prompt");
  s.keys({keys::enter, keys::f(6)});
  EXPECT_SCREEN_GOLDEN(s.screen(), "load_prompt");
  EXPECT_COLOURS_GOLDEN(s.screen(), "load_prompt");
}

// The form letters of the main program read what SAVE writes.
TEST(LetterFiles, AFormLetterReadsTheSavedLettersLines) {
  WriterSession s;
  s.start();
  s.type("Dear {1}:");
  s.keys({keys::enter, keys::enter});
  s.type("Thank you.");
  s.keys({keys::enter, keys::altF(2)});
  s.type("Yours");
  s.keys({keys::f(5), "THANKS", keys::enter});
  ASSERT_EQ(letterFileName("THANKS"), std::optional<std::string>("THANKS.LTR"));
  std::vector<std::string> read;
  {
    LetterFileReader reader(s.files(), "THANKS.LTR");
    while (!reader.atEnd()) read.push_back(reader.readLine());
  }
  // The reader gives lines without CR LF or end mark, and a page break as a line of one form feed.
  // {1} comes through as typed.
  EXPECT_EQ(read, (std::vector<std::string>{"Dear {1}:", "", "Thank you.", "\f", "Yours"}));
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

TEST(LetterFiles, ALineWiderThanTheScreenIsKeptWholeAndSaidSoOnce) {
  // 60 + 1 + 39 characters. The blank at position 61 is where a wrap could break the line, so a
  // line split on loading or saving would show in the bytes below.
  const std::string hundred = std::string(60, 'w') + " " + std::string(39, 'z');
  WriterSession s;
  s.writeFile("WIDE.LTR", "short\r\n" + hundred + "\r\n" + hundred + "\r\n" + kEndMark);
  s.start();
  loadFrom(s, "WIDE.LTR");
  const std::string note = "  SOME LINES ARE WIDER THAN THE SCREEN: THEIR FIRST 79 CHARACTERS SHOW ";
  EXPECT_EQ(s.text(25, 1, static_cast<int>(note.size())), note);
  EXPECT_EQ(s.columnField(), "C 1  ") << "the column field stays";
  EXPECT_EQ(s.textRow(2, 1), hundred.substr(0, 79));
  s.keys({keys::down});
  EXPECT_EQ(s.text(25, 1, 6), " TOP  ") << "until the next key";
  s.keys({keys::f(5), "WIDE.LTR", keys::enter, "y"});
  EXPECT_EQ(s.readFile("WIDE.LTR"), "short\r\n" + hundred + "\r\n" + hundred + "\r\n\r\n" + kEndMark);
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// Every name of the listing, as the rows above the prompt show them.
std::vector<std::string> namesShown(WriterSession& s) {
  std::vector<std::string> names;
  for (int row = 1; row <= 23; ++row) {
    const std::string shown = s.row(row);
    // Twelve characters of name and one blank make 13, so starts run from 0 to 65 and a row of 80
    // holds six names; a seventh would need 90.
    for (std::size_t at = 0; at + 12 <= shown.size(); at += 13) {
      const std::string entry = shown.substr(at, 12);
      // Keeps only cells with a point after eight places and an F in front, so blank cells are
      // passed over; the names must come from letterNames().
      if (entry.size() == 12 && entry[8] == '.' && entry.substr(0, 1) == "F") names.push_back(entry);
    }
  }
  return names;
}

std::vector<std::string> letterNames(WriterSession& s, int count) {
  std::vector<std::string> entries;
  for (int i = 0; i < count; ++i) {
    char name[16];
    // Three digits keep the names in the same order as their numbers, which the comparisons rely
    // on. Four blanks then fill the name up to eight places, so count must not go above 1000.
    std::snprintf(name, sizeof name, "F%03d", i);
    s.writeFile(std::string(name) + ".LTR", "x\r\n");
    entries.push_back(std::string(name) + "    .LTR");
  }
  return entries;
}

TEST(LetterFiles, EveryNameOfTheListingIsShownAboveThePrompt) {
  // At six names a row: one full row, one name over, two full rows, four rows and three names, and
  // 138 to fill the 23 rows above the prompt exactly.
  for (const int count : {6, 7, 12, 27, 138}) {
    WriterSession s;
    const std::vector<std::string> entries = letterNames(s, count);
    s.start();
    s.keys({keys::f(6), "?", keys::enter});
    EXPECT_EQ(namesShown(s), entries) << count << " files";
    EXPECT_EQ(s.text(24, 1, 34), " ENTER FILENAME TO BE LOADED ===> ") << count;
  }
}

TEST(LetterFiles, AListingLongerThanTheScreenWaitsForAKeyAfterEachScreenful) {
  WriterSession s;
  const std::vector<std::string> entries = letterNames(s, 150);  // 25 rows
  s.start();
  s.keys({keys::f(5), "?", keys::enter});
  EXPECT_EQ(namesShown(s), std::vector<std::string>(entries.begin(), entries.begin() + 138));
  const std::string more = "  MORE FILES: PRESS ANY KEY";
  EXPECT_EQ(s.text(25, 1, static_cast<int>(more.size())), more);
  s.keys({"x"});
  // The other 12 names take two rows, so after the key the first two rows have scrolled off and
  // the list shown starts at the 13th name.
  EXPECT_EQ(namesShown(s), std::vector<std::string>(entries.begin() + 12, entries.end()));
  EXPECT_EQ(s.text(24, 1, 31), "ENTER FILENAME TO BE SAVED ===>") << "the key is not typed into the name";
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), "");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

const std::string kSaveUpper = "ENTER FILENAME TO BE SAVED ===>         .LTR " + repeated(' ', 35);
const std::string kSaveLower =
    "  Enter <?> for file directory      Press <ENTER> to cancel                     ";
const std::string kLoadUpper = " ENTER FILENAME TO BE LOADED ===> " + repeated(' ', 46);
const std::string kLoadLower =
    "  ENTER <?> FOR FILE DIRECTORY           Press <ENTER> to cancel                ";

TEST(LetterFiles, ANameStopsAtColumn79AndRubbingItOutRestoresThePrompt) {
  const struct {
    int command;
    const std::string& upper;
    const std::string& lower;
    int column;
  } cases[] = {{5, kSaveUpper, kSaveLower, 33}, {6, kLoadUpper, kLoadLower, 35}};
  for (const auto& c : cases) {
    WriterSession s;
    s.start();
    s.keys({keys::f(c.command), repeated('n', 60)});
    // A name may run up to column 79: 80 - 33 = 47 characters for SAVE, 80 - 35 = 45 for LOAD. The
    // rest of the 60 keys beep, 13 and 15 times.
    const auto room = static_cast<std::size_t>(80 - c.column);
    EXPECT_EQ(s.row(24), c.upper.substr(0, static_cast<std::size_t>(c.column) - 1) +
                             repeated('n', 47).substr(0, room) + " ")
        << "F" << c.command << ": up to column 79";
    EXPECT_EQ(s.row(25), c.lower) << "F" << c.command << ": nothing spills onto row 25";
    EXPECT_EQ(s.shortBeeps(), 60 - static_cast<int>(room)) << "F" << c.command;
    s.keys({keys::backspace});
    EXPECT_EQ(s.row(24).substr(78, 1), c.upper.substr(78, 1)) << "F" << c.command;
    // Esc at the prompt empties the name and stays there; the Enter that follows is what leaves.
    s.keys({keys::esc});
    EXPECT_EQ(s.row(24), c.upper) << "F" << c.command << ": whole again";
    EXPECT_EQ(s.cursor(), (std::pair{24, c.column})) << "F" << c.command;
    s.keys({keys::enter});
    EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "F" << c.command;
  }
}

TEST(LetterFiles, ANinthCharacterAtTheSavePromptCanBeRubbedOutAgain) {
  WriterSession s;
  s.start();
  s.type("Dear Sir:");
  s.keys({keys::f(5), "LETTER.TX"});
  // The ninth character lands on column 41, over the point of .LTR, and must not destroy it: three
  // rubbed out leave six letters and the extension back in its place.
  EXPECT_EQ(s.text(24, 33, 12), "LETTER.TXLTR");
  s.keys({keys::backspace, keys::backspace, keys::backspace});
  EXPECT_EQ(s.text(24, 33, 12), "LETTER  .LTR") << "the .LTR shown again";
  s.keys({keys::enter});
  EXPECT_EQ(s.readFile("LETTER.LTR"), "Dear Sir:\r\n" + kEndMark);
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

std::string numberedFile(int lines) {
  std::string bytes;
  for (int i = 1; i <= lines; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  return bytes + kEndMark;
}

TEST(LetterFiles, ALetterOfMoreThan500LinesIsSaidToBeReadOnlyInPart) {
  const struct {
    bool merge;
    int downs;  // before the command
    const char* note;
  } cases[] = {
      {false, 0, "  THE TEXT HOLDS 500 LINES: ONLY 500 LINES OF THE FILE WERE READ"},
      {true, 10, "  THE TEXT HOLDS 500 LINES: ONLY 490 LINES OF THE FILE WERE READ"},
  };
  for (const auto& c : cases) {
    WriterSession s;
    s.writeFile("LONG.LTR", numberedFile(600));
    s.writeFile("SHORT.LTR", numberedFile(20));
    s.start();
    loadFrom(s, "SHORT.LTR");
    s.press(keys::down, c.downs);
    s.keys({c.merge ? keys::altF(10) : keys::f(6), "LONG.LTR", keys::enter});
    const std::string note(c.note);
    EXPECT_EQ(s.text(25, 1, static_cast<int>(note.size())), note) << c.merge;
    s.keys({keys::f(2)});
    EXPECT_EQ(s.lineField(), "L 500 ") << c.merge;
    EXPECT_EQ(s.textRow(21), c.merge ? "line 490" : "line 500") << c.merge;
  }
}

TEST(LetterFiles, SavingOverAFileOfMoreThan500LinesSaysSoFirst) {
  WriterSession s;
  s.writeFile("LONG.LTR", numberedFile(600));
  s.start();
  // Memory now has 500 of the 600 lines, so saving under this name would cut the file by 100; the
  // question changes to say so.
  loadFrom(s, "LONG.LTR");
  s.keys({keys::f(5), "LONG.LTR", keys::enter});
  EXPECT_EQ(s.row(25).substr(0, 74),
            "  File holds more than 500 lines, overwrite it and lose the rest (Y/N) ?  ");
  s.keys({"n", keys::enter});
  EXPECT_EQ(s.readFile("LONG.LTR"), numberedFile(600)) << "kept whole";
  // Exactly 500 lines with an end mark behind them: the mark is not counted as a line, and the
  // usual question comes.
  s.writeFile("SHORT.LTR", numberedFile(500));
  s.keys({keys::f(5), "SHORT.LTR", keys::enter});
  EXPECT_EQ(s.row(25).substr(0, 74),
            "    File already exists, do you want to overwrite it (Y/N) ?              ")
      << "500 lines are no more than the text holds";
}

}  // namespace
}  // namespace quil::test
