// A full disk at every line of a letter being saved, and a read error at
// every line of a letter being loaded: the file on disk stays whole as it
// was, and the text in memory loses nothing.

#include <gtest/gtest.h>

#include "common/harness/fault_matrix.h"
#include "writer/tests/writer_session.h"

namespace quil::test {
namespace {

const std::string kEndMark(1, '\x1a');
const std::string kOld = "Old letter\r\nwith, two lines\r\n" + kEndMark;
const std::vector<std::string> kTyped = {"Dear Sir:", "", "Your order of the 5th,", "shipped today.",
                                         "Yours"};

void typeText(WriterSession& s) {
  for (std::size_t i = 0; i < kTyped.size(); ++i) {
    if (i > 0) s.keys({keys::enter});
    if (!kTyped[i].empty()) s.type(kTyped[i]);
  }
}

// The text in memory as a save with room on the disk writes it.
std::string savedText(WriterSession& s, const std::string& name) {
  disarm(s.files());
  s.keys({keys::f(5), name, keys::enter});
  return s.readFile(name + ".LTR");
}

TEST(WriterFailureMatrix, AFullDiskAtAnyLineOfSaveKeepsTheOldLetterAndTheText) {
  WriterSession probe;
  probe.start();
  typeText(probe);
  const std::string saved = savedText(probe, "PROBE");
  ASSERT_EQ(fileLines(saved), kTyped);

  for (const long long point : faultPoints(saved, Fault::Write)) {
    const std::string what = "disk full after " + std::to_string(point) + " bytes";
    WriterSession s;
    s.writeFile("LETTER.LTR", kOld);
    s.start();
    typeText(s);
    arm(s.files(), Fault::Write, point);
    s.keys({keys::f(5), "LETTER", keys::enter, "y"});
    EXPECT_EQ(s.text(25, 3, 65), "Your DISK is full. Insert a new DISK .  Press [RETURN] when ready") << what;
    s.keys({keys::enter});
    EXPECT_EQ(s.readFile("LETTER.LTR"), kOld) << what;
    EXPECT_EQ(s.directoryEntries(), std::vector<std::string>{"LETTER.LTR"}) << what << ": no temporary file";
    EXPECT_EQ(savedText(s, "AFTER"), saved) << what << ": the text in memory is whole";
  }
}

// A load replaces the text line by line from the top; a read error stops
// it with the lines read so far in place and the rest of the text as it
// was, and the file itself untouched.
TEST(WriterFailureMatrix, AReadErrorAtAnyLineOfLoadKeepsTheFileAndTheRestOfTheText) {
  const std::string letter = "One\r\nTwo, three\r\n\r\nFour\r\n" + kEndMark;
  const std::vector<std::string> lines = fileLines(letter);
  for (const long long point : faultPoints(letter, Fault::Read)) {
    const std::string what = "read error after " + std::to_string(point) + " bytes";
    WriterSession s;
    s.writeFile("L.LTR", letter);
    s.start();
    typeText(s);
    arm(s.files(), Fault::Read, point);
    s.keys({keys::f(6), "L.LTR", keys::enter});
    EXPECT_EQ(s.text(25, 4, 20), " THERE IS A PROBLEM ") << what;
    s.keys({keys::enter});
    EXPECT_EQ(s.readFile("L.LTR"), letter) << what;
    std::size_t whole = 0;
    for (long long used = 0; whole < lines.size(); ++whole) {
      used += static_cast<long long>(lines[whole].size()) + 2;
      if (used > point) break;
    }
    std::vector<std::string> expected = kTyped;
    for (std::size_t i = 0; i < whole; ++i) expected[i] = lines[i];
    for (std::size_t row = 1; row <= expected.size(); ++row)
      EXPECT_EQ(s.textRow(static_cast<int>(row)), expected[row - 1]) << what << ": the screen shows the text";
    EXPECT_EQ(s.cursor(), (std::pair{5, 10})) << what << ": the cursor stays at the end of its line";
    EXPECT_EQ(fileLines(savedText(s, "AFTER")), expected) << what;
  }
}

}  // namespace
}  // namespace quil::test
