// The copy of a letter not yet saved, kept while the word processor waits
// for a key, and the question at start that offers it back.

#include "writer/letter_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

const std::string kEndMark(1, '\x1a');
const std::string kQuestion = "A letter typed but not saved was kept from the last run";

// The copy needs its own check, since directoryEntries() leaves it out: the next test finds that
// list empty while the copy is there.
bool hasCopy(WriterSession& s) { return s.fileExists(LetterCopy::kFileName); }

// Gives a text of three lines, the second empty and the last not ended with Enter; the recovery
// question counts these three.
void typeLetter(WriterSession& s) {
  s.type("Dear Sir:");
  s.keys({keys::enter, keys::enter});
  s.type("Words typed and never saved.");
}

TEST(LetterCopy, TypingKeepsACopyReadableByTheUserAlone) {
  WriterSession s;
  s.start();
  EXPECT_FALSE(hasCopy(s)) << "an empty text needs none";
  typeLetter(s);
  ASSERT_TRUE(hasCopy(s));
  struct stat info {};
  ASSERT_EQ(::stat((s.directory / LetterCopy::kFileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(s.directoryEntries().empty()) << "nothing half-written beside it";
  const auto kept = decodeLetterCopy(s.readFile(LetterCopy::kFileName));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->lines, (std::vector<std::string>{"Dear Sir:", "", "Words typed and never saved."}));
}

// The copy goes as soon as the text is what its file holds, and comes back
// when it is not.
TEST(LetterCopy, TheCopyGoesWhenTheTextAgreesWithItsFile) {
  // One session runs through the steps, so their order matters. The blank line LOAD adds after
  // "Two" does not count as a change, and typing the O back makes the copy go again: what counts
  // is the text, not whether keys were pressed. MERGE brings the copy back, as the text no longer
  // matches NEW.
  const struct {
    const char* what;
    std::vector<KeyInput> keys;
    bool copy;
  } steps[] = {
      {"loaded", {keys::f(6), "OLD.LTR", keys::enter}, false},
      {"changed", {"X"}, true},
      {"changed back", {keys::backspace, "O"}, false},
      {"changed again", {keys::end, "!"}, true},
      {"saved", {keys::f(5), "NEW", keys::enter}, false},
      {"merged", {keys::altF(10), "OLD.LTR", keys::enter}, true},
      {"cleared", {keys::f(9)}, false},
  };
  WriterSession s;
  s.writeFile("OLD.LTR", "One\r\nTwo\r\n" + kEndMark);
  s.start();
  for (const auto& step : steps) {
    for (const KeyInput& input : step.keys) s.keys({input});
    EXPECT_EQ(hasCopy(s), step.copy) << step.what;
  }
}

TEST(LetterCopy, TheNextStartOffersItBack) {
  WriterSession first;
  first.start();
  // Enter keeps the left margin; ten steps then take the right one from 75 to 65. This run is not
  // ended with QUIT, so its copy is still there to be read and handed to the next run.
  first.keys({keys::f(8), keys::enter});
  first.press(keys::left, 10);  // right margin 65
  first.keys({keys::enter});
  typeLetter(first);
  const std::string copy = first.readFile(LetterCopy::kFileName);

  const struct {
    const char* answer;
    bool recovered;
  } cases[] = {{"y", true}, {"Y", true}, {"n", false}};
  for (const auto& c : cases) {
    WriterSession s;
    s.writeFile(LetterCopy::kFileName, copy);
    s.start();
    EXPECT_EQ(s.text(10, 13, static_cast<int>(kQuestion.size())), kQuestion) << c.answer;
    EXPECT_NE(s.row(11).find("(3 lines, "), std::string::npos) << s.row(11);
    EXPECT_NE(s.row(13).find("Recover it? (Y/N)"), std::string::npos) << s.row(13);
    s.keys({"x"});
    EXPECT_EQ(s.shortBeeps(), 1) << "a slip of a key throws nothing away";
    EXPECT_TRUE(hasCopy(s));
    s.keys({c.answer});
    EXPECT_EQ(s.textRow(1), c.recovered ? "Dear Sir:" : "") << c.answer;
    EXPECT_EQ(s.textRow(3), c.recovered ? "Words typed and never saved." : "") << c.answer;
    EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << c.answer;
    EXPECT_EQ(hasCopy(s), c.recovered) << c.answer << ": kept until it is saved";
    if (!c.recovered) continue;
    s.type("x");
    EXPECT_EQ(s.text(1, 5, 10), "xear Sir: ");
    // With x at column 5 the sixty y's would fill columns 6 to 65 and leave the cursor at 66 on
    // row 1 if the margin were still 75. A margin of 65 sends the line on to row 2.
    for (int i = 0; i < 60; ++i) s.type("y");
    EXPECT_GE(s.cursor().first, 2) << "the margins came back too: the line wrapped before column 65";
  }
}

TEST(LetterCopy, QuitGivesTheTextUpAndItsCopyWithIt) {
  WriterSession s;
  s.start();
  typeLetter(s);
  ASSERT_TRUE(hasCopy(s));
  // Esc only asks; the copy must outlast the question, since the answer n goes back to the text.
  s.keys({keys::esc, "n"});
  EXPECT_TRUE(hasCopy(s)) << "not left";
  s.keys({keys::esc, "y"});
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_FALSE(hasCopy(s));
}

TEST(LetterCopy, ASecondCopyOfTheSystemNeitherWritesNorOffersOne) {
  WriterSession s;
  s.folderLock.heldElsewhere = true;
  s.folderLock.wentOn = true;
  // The planted copy is one that decodes, so without the two flags it would be offered at start.
  // The same bytes afterwards show that typing wrote nothing over it.
  s.writeFile(LetterCopy::kFileName, encodeLetterCopy({Margins{}, "12-19-2026 17:45:10", {"theirs"}}));
  const std::string theirs = s.readFile(LetterCopy::kFileName);
  s.start();
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << "no question";
  typeLetter(s);
  EXPECT_EQ(s.readFile(LetterCopy::kFileName), theirs);
}

TEST(LetterCopy, ReadsBackExactlyWhatWasWritten) {
  // The lines include one wider than the margins, a page break and one with a newline inside, so a
  // newline alone cannot tell where a line stops.
  const KeptLetter letter{
      Margins{10, 60},
      "01-02-2026 03:04:05",
      {"first", "", std::string(70, 'w') + " end beyond the width", "\f", "a\nb", "last"}};
  const std::string bytes = encodeLetterCopy(letter);
  const auto back = decodeLetterCopy(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->margins, letter.margins);
  EXPECT_EQ(back->written, letter.written);
  EXPECT_EQ(back->lines, letter.lines);
  // Each shorter length is tried, from nothing to one byte missing: a copy cut off partway must be
  // refused, not offered back in part.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(decodeLetterCopy(bytes.substr(0, cut))) << "cut at " << cut;
  EXPECT_FALSE(decodeLetterCopy(bytes + "extra\n"));
  EXPECT_FALSE(decodeLetterCopy(encodeLetterCopy({Margins{70, 75}, "x", {"narrow"}}))) << "no such margins";
  EXPECT_FALSE(decodeLetterCopy(encodeLetterCopy({Margins{}, "x", {}}))) << "a text has a line";
  // A text holds 500 lines, so 501 are one too many.
  EXPECT_FALSE(decodeLetterCopy(encodeLetterCopy({Margins{}, "x", std::vector<std::string>(501, "l")})));
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

// The disk refuses the copy: row 25 says so once, the old copy stays as it
// was, and room again brings the copy back.
TEST(LetterCopy, ACopyTheDiskRefusesIsToldOnce) {
  WriterSession s;
  s.start();
  s.type("first");
  const std::string first = s.readFile(LetterCopy::kFileName);
  // The limit comes after "first" has been kept, so there is an old copy to lose.
  s.files().faults().diskBytesLeft = 0;
  s.type("x");
  const std::string told = "DISK FULL -- A LETTER NOT SAVED IS NO LONGER KEPT FOR RECOVERY";
  EXPECT_EQ(s.text(25, 1, static_cast<int>(told.size())), told);
  EXPECT_EQ(s.cursor(), (std::pair{1, 11})) << "the cursor stays at its place";
  EXPECT_EQ(s.readFile(LetterCopy::kFileName), first);
  s.type("y");
  EXPECT_EQ(s.text(25, 1, 6), " TOP  ") << "told once";
  s.files().faults().diskBytesLeft.reset();
  s.type("z");
  const auto kept = decodeLetterCopy(s.readFile(LetterCopy::kFileName));
  ASSERT_TRUE(kept);
  // The y was refused without a word, yet it is here: a copy holds the full text, so nothing typed
  // while the disk was full is missing.
  EXPECT_EQ(kept->lines.front(), "firstxyz");
}

}  // namespace
}  // namespace quil::test
