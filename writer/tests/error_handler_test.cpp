/*
 * Checks what the writer does when a file command fails. A test provokes the failure with a bad
 * name, a missing file, an entry that is no plain file or a fault set in files().faults(), then
 * follows the recovery. Bad names lead back to a name prompt, disk trouble to a message on row 25
 * that waits for a key, and an unexpected failure to a framed notice before the top of the text is
 * shown. The checks that follow cover the text, the cursor and the files on disk.
 */
#include <gtest/gtest.h>

#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

// The DOS end-of-file character, which closes a saved letter.
const std::string kEndMark(1, '\x1a');
const std::string kDoubleLine = [] {
  std::string line;
  for (int i = 0; i < 75; ++i) line += "═";
  return line;
}();

// A bad or missing name: the message, the pause, a double line, and the
// name asked for again.
TEST(ErrorHandler, ABadNameAtSaveAsksForTheNameToSaveAgain) {
  // A step up, an absolute path, a blank inside, eleven characters before the extension, dots
  // alone, and an extension of four: a DOS name allows eight characters and three.
  const char* names[] = {"../UP", "/tmp/X", "A B", "TOOLONGNAME", "..", "A.LONG"};
  for (const char* name : names) {
    WriterSession s;
    s.start();
    s.type("Dear Sir:");
    s.keys({keys::f(5), name, keys::enter});
    ASSERT_EQ(s.rowsDuringPauses.size(), 2U) << name;
    EXPECT_EQ(s.rowsDuringPauses[0].substr(24, 34), " BAD FILE NAME, Please try again. ") << name;
    EXPECT_EQ(s.text(24, 1, 31), "ENTER FILENAME TO BE SAVED ===>") << name;
    EXPECT_EQ(s.standardBeeps(), 1) << name;
    EXPECT_TRUE(s.directoryEntries().empty()) << name;
    s.keys({"GOOD", keys::enter});
    // SAVE adds .LTR to the typed GOOD and ends the line with CR LF before the end mark.
    EXPECT_EQ(s.readFile("GOOD.LTR"), "Dear Sir:\r\n" + kEndMark) << name;
  }
}

TEST(ErrorHandler, AMissingFileAtLoadAsksForTheNameToLoadAgain) {
  WriterSession s;
  s.start();
  s.type("kept");
  s.keys({keys::f(6), "NOSUCH", keys::enter});
  ASSERT_EQ(s.rowsDuringPauses.size(), 2U);
  EXPECT_EQ(s.rowsDuringPauses[0].substr(24, 34), " BAD FILE NAME, Please try again. ");
  EXPECT_EQ(s.text(24, 1, 34), " ENTER FILENAME TO BE LOADED ===> ");
  // The prompt takes 34 columns, so typing starts on column 35.
  EXPECT_EQ(s.cursor(), (std::pair{24, 35}));
  s.keys({keys::enter});
  EXPECT_EQ(s.textRow(1), "kept") << "the text is untouched";
}

TEST(ErrorHandler, AFailedMergeAsksForALoadFromLineOne) {
  WriterSession s;
  s.writeFile("M.LTR", "merged\r\n" + kEndMark);
  s.start();
  s.type("first");
  s.keys({keys::enter});
  s.type("second");
  s.keys({keys::altF(10), "NOSUCH", keys::enter});
  s.keys({"M.LTR", keys::enter});
  EXPECT_EQ(s.textRow(1), "merged");
  EXPECT_EQ(s.textRow(2), "second");
}

TEST(ErrorHandler, AListingOfAnEmptyDirectoryBringsTheLoadPrompt) {
  // F5 is SAVE and F6 is LOAD, yet the failed listing ends at the LOAD prompt for both.
  for (const int command : {5, 6}) {
    WriterSession s;
    s.start();
    s.keys({keys::f(command), "?", keys::enter});
    ASSERT_EQ(s.rowsDuringPauses.size(), 2U) << command;
    EXPECT_EQ(s.rowsDuringPauses[0].substr(24, 34), " BAD FILE NAME, Please try again. ");
    EXPECT_EQ(s.text(24, 1, 34), " ENTER FILENAME TO BE LOADED ===> ") << command;
  }
}

TEST(ErrorHandler, DiskFullDuringSaveLeavesTheOldLetterWhole) {
  WriterSession s;
  const std::string old = "Old letter\r\n" + kEndMark;
  s.writeFile("LETTER.LTR", old);
  s.start();
  for (int i = 0; i < 5; ++i) {
    if (i > 0) s.keys({keys::enter});
    s.type("A new line that does not fit");
  }
  // A line is 28 characters and CR LF, 30 bytes, so the five lines need 150 and the end mark; 40
  // bytes give out within the second line.
  s.files().faults().diskBytesLeft = 40;
  s.keys({keys::f(5), "LETTER", keys::enter, "y"});
  EXPECT_EQ(s.text(25, 3, 65), "Your DISK is full. Insert a new DISK .  Press [RETURN] when ready");
  EXPECT_EQ(s.readFile("LETTER.LTR"), old);
  EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"LETTER.LTR"}) << "no temporary file left";
  s.keys({"x"});
  EXPECT_EQ(s.standardBeeps(), 3) << "the question, the failure, and a key other than Enter";
  s.keys({keys::enter});
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
  EXPECT_EQ(s.textRow(5), "A new line that does not fit");
  EXPECT_EQ(s.cursor(), (std::pair{5, 33}));
  // Room again: the same save works, the file number is free.
  s.files().faults().diskBytesLeft.reset();
  s.keys({keys::f(5), "LETTER", keys::enter, "y"});
  EXPECT_EQ(s.readFile("LETTER.LTR").substr(0, 30), "A new line that does not fit\r\n");
}

// One failure and its message on row 25: the code given to the failing open, the column the
// message starts on, and whether Enter alone gets past it or another key does too.
struct RowCase {
  const char* what;
  int code;
  int column;
  const char* message;
  bool enterOnly;
};

TEST(ErrorHandler, DiskTroubleAtSaveShowsItsMessageAndGoesBackToEditing) {
  const RowCase cases[] = {
      {"write-protected", 70, 17, "WRITE PROTECTED DISK.  Press RETURN when ready ", true},
      {"not ready", 71, 17, "DISK DRIVE NOT READY.  Press RETURN when ready ", true},
      {"media error", 72, 4, " THERE IS A PROBLEM WITH YOUR ARCHIVE DRIVE. PRESS ANY KEY WHEN READY", false},
      {"out of memory", 7, 4, " INSUFFICIENT MEMORY  ", false},
  };
  for (const RowCase& c : cases) {
    WriterSession s;
    s.start();
    s.type("Dear Sir:");
    s.files().faults().nextOpenFails = c.code;
    s.keys({keys::f(5), "LETTER", keys::enter});
    const auto length = static_cast<int>(std::string(c.message).size());
    EXPECT_EQ(s.text(25, c.column, length), c.message) << c.what;
    if (c.enterOnly) {
      // The y must change nothing here; for the other messages, below, the same key is enough.
      s.keys({"y"});
      EXPECT_EQ(s.text(25, c.column, length), c.message) << c.what << ": only Enter goes on";
      s.keys({keys::enter});
    } else {
      s.keys({"y"});
    }
    EXPECT_EQ(s.text(24, 1, 6), "  F1  ") << c.what;
    EXPECT_EQ(s.textRow(1), "Dear Sir:") << c.what;
    EXPECT_EQ(s.cursor(), (std::pair{1, 14})) << c.what;
    EXPECT_TRUE(s.directoryEntries().empty()) << c.what;
  }
}

TEST(ErrorHandler, AReadErrorDuringLoadKeepsTheLinesReadSoFar) {
  WriterSession s;
  s.writeFile("L.LTR", "one\r\ntwo\r\nthree\r\n" + kEndMark);
  s.start();
  // The first line with its CR LF is 5 bytes, so the sixth is the t of the second and the read
  // fails after it. The unfinished line is dropped, and row 2 stays empty.
  s.files().faults().readBytesLeft = 6;
  s.keys({keys::f(6), "L.LTR", keys::enter});
  EXPECT_EQ(s.text(25, 4, 20), " THERE IS A PROBLEM ");
  s.keys({keys::enter});
  s.files().faults().readBytesLeft.reset();
  s.keys({keys::f(1)});
  EXPECT_EQ(s.textRow(1), "one");
  EXPECT_EQ(s.textRow(2), "");
  // The file was closed: it can be loaded again.
  s.keys({keys::f(6), "L.LTR", keys::enter});
  EXPECT_EQ(s.textRow(3), "three");
}

TEST(ErrorHandler, AnyOtherFailureShowsTheNoticeThenTheTopOfTheText) {
  WriterSession s;
  std::vector<std::string> notice;
  s.platform().speaker.onTone = [&](const Tone& tone) {
    s.tones.push_back(tone);
    // A tone at or above kSilentFrom is a pause. The notice is read during the first one, since
    // the text is back on the screen afterwards.
    if (tone.frequency >= Speaker::kSilentFrom && notice.empty())
      for (int row = 15; row <= 18; ++row) notice.push_back(s.text(row, 15, 42));
  };
  s.start();
  for (int i = 1; i <= 30; ++i) {
    if (i > 1) s.keys({keys::enter});
    s.type(std::to_string(i));
  }
  s.files().faults().nextOpenFails = failure::kFileAlreadyExists;
  s.keys({keys::f(6), "X", keys::enter});
  EXPECT_EQ(s.longPauses(), 1);
  ASSERT_EQ(notice.size(), 4U);
  EXPECT_EQ(notice[0], std::string(42, '|'));
  EXPECT_EQ(notice[1], "||||   UNEXPECTED ERROR HAS OCCURED   ||||");
  EXPECT_EQ(notice[2].substr(0, 31), "||||   ERROR #  58 AT LOCATION ");
  // Positions 31 to 37 belong to the location and are left unchecked; 38 to 41 are the frame.
  EXPECT_EQ(notice[2].substr(38), "||||");
  EXPECT_EQ(notice[3], std::string(42, '|'));
  EXPECT_EQ(s.textRow(1), "1");
  EXPECT_EQ(s.cursor(), (std::pair{1, 5}));
  EXPECT_EQ(s.lineField(), "L 1   ");
  EXPECT_EQ(s.text(24, 1, 6), "  F1  ");
}

}  // namespace
}  // namespace quil::test

#include <sys/stat.h>

namespace quil::test {
namespace {

// What is under a letter's name is no plain file: the message, the pause,
// and the name asked for again at the prompt of the command.
TEST(ErrorHandler, AFifoOrAFolderUnderTheNameCannotBeUsed) {
  const struct {
    const char* what;
    bool fifo;
    KeyEvent command;
    // SAVE adds .LTR itself, while LOAD and MERGE take the name as typed, so they need it in full.
    const char* typed;
    const char* promptAgain;
  } cases[] = {
      {"SAVE onto a FIFO", true, keys::f(5), "PIPE", "ENTER FILENAME TO BE SAVED ===>"},
      {"SAVE onto a folder", false, keys::f(5), "PIPE", "ENTER FILENAME TO BE SAVED ===>"},
      {"LOAD of a FIFO", true, keys::f(6), "PIPE.LTR", " ENTER FILENAME TO BE LOADED ===>"},
      {"LOAD of a folder", false, keys::f(6), "PIPE.LTR", " ENTER FILENAME TO BE LOADED ===>"},
      {"MERGE of a FIFO", true, keys::altF(10), "PIPE.LTR", " ENTER FILENAME TO BE LOADED ===>"},
  };
  for (const auto& c : cases) {
    WriterSession s;
    const std::string path = (s.directory / "PIPE.LTR").string();
    // Opening a FIFO normally blocks until its other end is opened too, so a writer that simply
    // opened the name would hang here.
    ASSERT_EQ(c.fifo ? ::mkfifo(path.c_str(), 0600) : ::mkdir(path.c_str(), 0700), 0) << c.what;
    s.start();
    s.type("kept");
    s.keys({c.command, c.typed, keys::enter});
    ASSERT_EQ(s.rowsDuringPauses.size(), 2U) << c.what;
    EXPECT_EQ(s.rowsDuringPauses[0].substr(24, 34), " THIS FILE CANNOT BE USED         ") << c.what;
    EXPECT_EQ(s.standardBeeps(), 1) << c.what;
    const std::string prompt(c.promptAgain);
    EXPECT_EQ(s.text(24, 1, static_cast<int>(prompt.size())), prompt) << c.what;
    s.keys({keys::enter});
    EXPECT_EQ(s.textRow(1), "kept") << c.what;
    EXPECT_EQ(s.cursor(), (std::pair{1, 9})) << c.what << ": editing goes on where it was";
  }
}

}  // namespace
}  // namespace quil::test
