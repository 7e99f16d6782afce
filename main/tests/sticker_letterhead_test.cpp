// Repeating stickers and the letterhead set-up through their screens.

#include <gtest/gtest.h>

#include "common/harness/fault_matrix.h"
#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

// Typed in this order at the five prompts. sticker() spells out the same text by hand, so the two
// must change together.
const std::vector<std::string> kLines = {"QUIL OFFICE", "100 Main Street", "Springfield", "IL 62701", "USA"};

// One sticker as the printer receives it: the double-width control 0x0E before the first line,
// then five text lines and an empty one, each ended by CR LF. The hex escape stops at the Q
// because Q is not a hexadecimal digit; a first line starting with a digit or with A to F would be
// drawn into the escape.
std::string sticker() {
  return "\x0EQUIL OFFICE\r\n100 Main Street\r\nSpringfield\r\nIL 62701\r\nUSA\r\n\r\n";
}

// Leaves the session at the printer prompt, where "s" prints a sample and another key starts the
// run. The count is typed as text, so a test can enter fractions and negative numbers.
void enterStickers(MainSession& s, const std::string& count) {
  s.keys({"5", "3"});
  for (const std::string& line : kLines) s.keys({line, keys::enter});
  s.keys({count, keys::enter});
}

TEST(Stickers, AskForFiveLinesAndACount) {
  PrintSession s;
  s.keys({"5", "3"});
  EXPECT_EQ(s.text(8, 18, 43), "Enter five text lines of 35 characters each");
  EXPECT_EQ(s.text(9, 25, 29), "(LINE 1 WILL BE DOUBLE WIDTH)");
  EXPECT_EQ(s.text(12, 25, 2), "1 ");
  for (const std::string& line : kLines) s.keys({line, keys::enter});
  EXPECT_EQ(s.text(16, 25, 5), "5 USA");
  EXPECT_EQ(s.text(18, 25, 31), "How many stickers do you want? ");
  s.keys({"2", keys::enter});
  EXPECT_EQ(s.text(12, 26, 45), "Prepare printer and strike any key when ready");
  EXPECT_EQ(s.text(14, 26, 20), "<S> for Sample Label");
}

TEST(Stickers, TheSampleThenTheWholePartOfTheCount) {
  struct Case {
    const char* count;
    int stickers;
  };
  // Only the whole part of the count is printed and a negative count prints nothing: 2.5 gives two
  // stickers, -4 none.
  for (const Case& c : {Case{"3", 3}, Case{"2.5", 2}, Case{"0", 0}, Case{"-4", 0}}) {
    SCOPED_TRACE(c.count);
    PrintSession s;
    enterStickers(s, c.count);
    s.keys({"s"});
    EXPECT_EQ(s.printer.output, sticker());
    EXPECT_EQ(s.text(15, 26, 29), "Press <Ctl><NumLock> to Pause");
    s.keys({keys::enter});
    // The sample stays in the output ahead of the run, so a count of 3 leaves four copies in all.
    std::string expected = sticker();
    for (int i = 0; i < c.stickers; ++i) expected += sticker();
    EXPECT_EQ(s.printer.output, expected);
    // A run without stickers adds no job, so the counts 0 and -4 leave the sample's job alone.
    EXPECT_EQ(s.printer.jobs, c.stickers > 0 ? 2 : 1) << "the sample is a job before the stickers'";
    EXPECT_EQ(s.printer.printed.front().bytes, sticker());
    EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  }
}

TEST(Stickers, APrinterFailureGoesToThePrinterCheck) {
  PrintSession s;
  enterStickers(s, "5");
  s.printer.failure = 25;
  // Eight lines get through: the six of the first sticker and two of the second, which is where
  // the expected output below breaks off.
  s.printer.sendsBeforeFailure = 8;
  s.keys({" "});
  EXPECT_EQ(s.text(12, 35, 14), "CHECK PRINTER!");
  EXPECT_EQ(s.text(14, 28, 23), "HIT ANY KEY TO CONTINUE");
  EXPECT_EQ(s.shortBeeps(), 1);
  EXPECT_EQ(s.printer.output, sticker() + "\x0EQUIL OFFICE\r\n100 Main Street\r\n") << "not resumed";
  // No sample was asked for, so the one job counted is the run that broke off.
  EXPECT_EQ(s.printer.jobs, 1);
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

// Types only the four text lines. The dot matrix question comes before them and takes a single
// key, so each test answers it itself, and dotMatrixKey of the given letterhead is not used here.
void typeLetterhead(MainSession& s, const Letterhead& l) {
  for (const std::string* line : {&l.companyName, &l.streetAddress, &l.cityStateZip, &l.telephone})
    s.keys({*line, keys::enter});
}

TEST(LetterheadSetup, ConfirmedItReplacesTheFileAndTheNextEnvelopeUsesIt) {
  PrintSession s(std::vector<Record>{threeAddressees()[1]});
  Letterhead old = kLetterhead;
  old.companyName = "Old Company";
  s.writeFile("QUIL6", letterheadFile(old));
  // Prints an envelope before the set-up, so that the old letterhead is already in use when the
  // file is replaced.
  s.keys({"5", "2", "1", "y", " "});
  ASSERT_TRUE(s.printer.output.starts_with("Old Company\r\n"));
  // Emptied so that the last check sees the second envelope alone.
  s.printer.output.clear();
  s.keys({"5", "6"});
  EXPECT_EQ(s.text(12, 23, 35), "Are you using a dot matrix printer?");
  s.keys({"Y"});
  typeLetterhead(s, kLetterhead);
  // A blank confirms here, as "y" does in the test of the Enter answer; N asks for the lines again
  // and Esc leaves.
  s.keys({" "});
  EXPECT_EQ(s.readFile("QUIL6"), letterheadFile(kLetterhead));
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  s.keys({"5", "2", "1", "y", " "});
  EXPECT_TRUE(s.printer.output.starts_with("Quil Office Services\r\n100 Main Street\r\n"))
      << "the replace is used at once";
}

TEST(LetterheadSetup, NAsksForTheFourLinesAgainAndEscKeepsEverything) {
  PrintSession s;
  s.writeFile("QUIL6", letterheadFile(kLetterhead));
  s.keys({"5", "6", "n", "First", keys::enter, "x", keys::enter, "y", keys::enter, "z", keys::enter});
  EXPECT_SCREEN_GOLDEN(s.screen(), "letterhead_setup");
  s.keys({"N"});
  EXPECT_EQ(s.text(12, 20, 24), "Enter your Company Name:") << "not the dot-matrix question";
  EXPECT_EQ(s.text(14, 20, 21), std::string(21, ' ')) << "the screen is cleared";
  // The second round is typed in full before Esc, so the test shows that finished but unconfirmed
  // lines are dropped too.
  typeLetterhead(s, {"", "Second", "s", "t", "u"});
  s.keys({keys::esc});
  EXPECT_EQ(s.readFile("QUIL6"), letterheadFile(kLetterhead));
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  s.keys({"5", "2", "1", "y", " ", " ", " "});
  EXPECT_TRUE(s.printer.output.starts_with("Quil Office Services\r\n"))
      << "the letterhead in use is unchanged";
}

TEST(LetterheadSetup, EnterAsTheDotMatrixAnswerKeepsTheLinesInPlace) {
  PrintSession s;
  s.keys({"5", "6", keys::enter});
  typeLetterhead(s, kLetterhead);
  s.keys({"y"});
  Letterhead stored = kLetterhead;
  // Enter is stored as an empty key, not turned into a yes or a no, and reading the file back must
  // give the same empty key.
  stored.dotMatrixKey = "";
  EXPECT_EQ(s.readFile("QUIL6"), letterheadFile(stored));
  EXPECT_EQ(readLetterheadFile(s.files()), stored);
}

TEST(LetterheadSetup, AFailedWriteGoesToTheErrorBoxAndChangesNothing) {
  PrintSession s;
  s.writeFile("QUIL6", letterheadFile(kLetterhead));
  // Ten bytes cannot hold even the company name of 26 characters typed below, so the write breaks
  // off partway.
  s.files().faults().diskBytesLeft = 10;
  s.keys({"5", "6", "n"});
  typeLetterhead(s, {"", "A Much Longer Company Name", "s", "t", "u"});
  s.keys({" "});
  EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ");
  s.keys({" "});
  EXPECT_EQ(s.readFile("QUIL6"), letterheadFile(kLetterhead));
  // The limit is lifted before the envelope is printed, so that the output depends on the
  // letterhead alone.
  s.files().faults().diskBytesLeft.reset();
  s.keys({"5", "2", "1", "y", " ", " ", " "});
  EXPECT_TRUE(s.printer.output.starts_with("Quil Office Services\r\n"));
}

// A full disk at every line of QUIL6 while the set-up writes it: the error
// box, then the old file and the letterhead in use as they were.
TEST(LetterheadSetup, AFullDiskAtAnyLineChangesNeitherTheFileNorTheLetterheadInUse) {
  Letterhead old = kLetterhead;
  old.companyName = "Old Company";
  // The points are taken from the new letterhead's bytes, since that is the file being written
  // when the disk fills. Each point gets a fresh session.
  for (const long long point : faultPoints(letterheadFile(kLetterhead), Fault::Write)) {
    const std::string what = "disk full after " + std::to_string(point) + " bytes";
    PrintSession s(std::vector<Record>{threeAddressees()[1]});
    s.writeFile("QUIL6", letterheadFile(old));
    s.keys({"5", "2", "1", "y", " "});
    ASSERT_TRUE(s.printer.output.starts_with("Old Company\r\n")) << what << ": the copy is in use";
    s.printer.output.clear();
    s.keys({"5", "6", "Y"});
    // Armed only after the first envelope has been printed and the dot matrix question answered,
    // so the fault meets the write that follows the confirmation.
    arm(s.files(), Fault::Write, point);
    typeLetterhead(s, kLetterhead);
    s.keys({" "});
    EXPECT_EQ(s.text(12, 24, 33), " YOUR DISK IS FULL. CHANGE DISKS ") << what;
    s.keys({" "});
    disarm(s.files());
    EXPECT_EQ(s.readFile("QUIL6"), letterheadFile(old)) << what;
    // Just the two expected files may remain; a partly written file under another name would show
    // up here.
    EXPECT_EQ(s.directoryEntries(), (std::vector<std::string>{"QUIL6", "TEST.DAT"})) << what;
    s.keys({"5", "2", "1", "y", " "});
    EXPECT_TRUE(s.printer.output.starts_with("Old Company\r\n"))
        << what << ": the letterhead in use is the old one";
  }
}

}  // namespace
}  // namespace quil::test
