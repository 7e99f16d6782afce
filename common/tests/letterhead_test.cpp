/*
 * Checks the letterhead file QUIL6, its exact bytes, the older forms that can still be read, and
 * the copy kept in memory. The fixture gives each test its own folder, with a fake file system on
 * it that can be made to fail. Tests put raw bytes in the folder and read them through the code,
 * or write through the code and compare the raw bytes. After failures they check that the file and
 * the copy kept their values and that no file stayed open.
 */
#include "common/letterhead.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/failure.h"
#include "common/harness/fake_file_system.h"
#include "common/harness/fault_matrix.h"
#include "common/harness/scratch_folder.h"

namespace quil {
namespace {

const Letterhead kQuil{"Y", "Quil Office Services", "100 Main Street", "Springfield, IL 62701",
                       "(217) 555-0100"};

const std::string kQuilFile =
    "Y\r\nQuil Office Services\r\n100 Main Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1A";

class LetterheadFile : public ::testing::Test {
 protected:
  void put(const std::string& bytes) const { folder.put("QUIL6", bytes); }
  std::string get() const { return folder.get("QUIL6"); }
  static int codeOf(const std::function<void()>& action) { return test::failureCodeOf(action); }
  std::vector<std::string> entries() const { return folder.entries(); }

  // The folder must stay declared above the two members below, since members are set up in the
  // order they are declared and both take their value from it.
  const test::ScratchFolder folder{"letterhead"};
  const std::filesystem::path& directory = folder.path();
  std::unique_ptr<test::FakeFileSystem> files = std::make_unique<test::FakeFileSystem>(directory);
};

TEST_F(LetterheadFile, IsFiveLinesAndTheEndMark) {
  writeLetterheadFile(*files, kQuil);
  EXPECT_EQ(get(), kQuilFile);
  EXPECT_EQ(readLetterheadFile(*files), kQuil);
  EXPECT_EQ(files->openCount(), 0u);
}

TEST_F(LetterheadFile, LinesAreReadWholeWithTheirCommas) {
  // Lines are not split into comma-separated values: the quotes stay part of the street address,
  // and the empty fifth line is an empty telephone, not a missing one.
  put("n\r\nSmith, Jones & Co.\r\n\"Suite 5\", 12 Elm\r\nAnytown, ST 00001\r\n\r\n\x1A");
  const Letterhead read = readLetterheadFile(*files);
  EXPECT_EQ(read.companyName, "Smith, Jones & Co.");
  EXPECT_EQ(read.streetAddress, "\"Suite 5\", 12 Elm");
  EXPECT_EQ(read.telephone, "");
}

TEST_F(LetterheadFile, OnlyCapitalOrSmallYMeansADotMatrixPrinter) {
  struct Case {
    char key;
    bool dotMatrix;
  };
  for (const Case& c : std::vector<Case>{{'Y', true},
                                         {'y', true},
                                         {'N', false},
                                         {'n', false},
                                         {'1', false},
                                         {' ', false},
                                         {'\r', false},
                                         {'\x1B', false},
                                         {'\0', false}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    Letterhead typed = kQuil;
    // The key goes through dotMatrixLine here, as opposed to the next test, which stores the raw
    // character. Enter and the zero byte are among the cases, so the checks on the other lines
    // show that such a key does not move them.
    typed.dotMatrixKey = dotMatrixLine(c.key);
    writeLetterheadFile(*files, typed);
    const Letterhead read = readLetterheadFile(*files);
    EXPECT_EQ(read.dotMatrixPrinter(), c.dotMatrix);
    EXPECT_EQ(read.companyName, kQuil.companyName) << "the other lines stay in place";
    EXPECT_EQ(read.telephone, kQuil.telephone);
  }
}

TEST_F(LetterheadFile, AKeyThatEndsALineDoesNotShiftTheOtherLines) {
  for (const char key : {'\r', '\n', '\x1A'}) {
    SCOPED_TRACE(static_cast<int>(key));
    Letterhead typed = kQuil;
    // The raw key is put in the record, so the writer itself must leave it out. Written as it
    // stands, a line feed would add a line and \x1A would end the file before the company name.
    typed.dotMatrixKey = std::string(1, key);
    writeLetterheadFile(*files, typed);
    EXPECT_EQ(
        get(),
        "\r\nQuil Office Services\r\n100 Main Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1A");
    Letterhead expected = kQuil;
    // The dropped key comes back as an empty line, so this record does not read back equal to the
    // one written.
    expected.dotMatrixKey = "";
    EXPECT_EQ(readLetterheadFile(*files), expected);
  }
}

TEST_F(LetterheadFile, AnOldFileWithEnterStoredAsTypedReadsInPlace) {
  for (const std::string& key : {std::string("\r"), std::string("\n")}) {
    // The first line end is now \r\r\n or \n\r\n. Read plainly, the second form makes an extra
    // empty line, and every later value would land one field too low.
    put(key +
        "\r\nQuil Office Services\r\n100 Main Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1A");
    const Letterhead read = readLetterheadFile(*files);
    EXPECT_FALSE(read.dotMatrixPrinter());
    EXPECT_EQ(read.companyName, "Quil Office Services");
    EXPECT_EQ(read.cityStateZip, "Springfield, IL 62701");
    EXPECT_EQ(read.telephone, "(217) 555-0100");
  }
}

TEST_F(LetterheadFile, ReadsLfOnlyLinesAndAFileWithoutEndMark) {
  // The last line has neither a line end nor an end mark after it and still counts as the fifth.
  put("N\nQuil Office Services\n100 Main Street\nSpringfield, IL 62701\n(217) 555-0100");
  const Letterhead read = readLetterheadFile(*files);
  EXPECT_EQ(read.companyName, "Quil Office Services");
  EXPECT_EQ(read.telephone, "(217) 555-0100");
}

TEST_F(LetterheadFile, MissingOrShortFilesFailWithTheirCodes) {
  EXPECT_EQ(codeOf([&] { readLetterheadFile(*files); }), failure::kFileNotFound);
  // The end mark comes after two of the five lines, so the third read finds no more input.
  put("Y\r\nQuil Office Services\r\n\x1A");
  EXPECT_EQ(codeOf([&] { readLetterheadFile(*files); }), failure::kInputPastEnd);
  EXPECT_EQ(files->openCount(), 0u) << "closed after the failure, free for the next get";
}

TEST_F(LetterheadFile, AFailedWriteKeepsTheOldFileWhole) {
  put(kQuilFile);
  // Thirty bytes hold the first line (3), the company line (22 + 2) and three characters of the
  // street. The write therefore fails midway, when a file written in place would already have lost
  // its old contents.
  files->faults().diskBytesLeft = 30;
  Letterhead other = kQuil;
  other.companyName = "Somebody Else Entirely";
  EXPECT_EQ(codeOf([&] { writeLetterheadFile(*files, other); }), failure::kDiskFull);
  EXPECT_EQ(get(), kQuilFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"QUIL6"}) << "no temporary file left";
  EXPECT_EQ(files->openCount(), 0u);
}

TEST_F(LetterheadFile, TheCopyIsReadOnceWhileItHasACompanyName) {
  put(kQuilFile);
  LetterheadCopy copy;
  EXPECT_EQ(copy.values(), Letterhead{}) << "empty at the start";
  EXPECT_EQ(copy.get(*files), kQuil);
  // With the file gone, a get that still succeeds can only have come from memory.
  std::filesystem::remove(directory / "QUIL6");
  EXPECT_EQ(copy.get(*files), kQuil) << "the second get does not touch the file";

  LetterheadCopy afterAChain;
  EXPECT_EQ(codeOf([&] { afterAChain.get(*files); }), failure::kFileNotFound)
      << "a new copy, as after a chain, reads the file again";
  EXPECT_EQ(afterAChain.values(), Letterhead{}) << "and stays empty when it cannot";
}

TEST_F(LetterheadFile, ACopyWithoutCompanyNameIsReadAtEveryGet) {
  // An empty company name is what marks a copy as not yet read. A file that leaves that line empty
  // is therefore read again at every get, and the changed street shows up at once.
  put("Y\r\n\r\n100 Main Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1A");
  LetterheadCopy copy;
  EXPECT_EQ(copy.get(*files).streetAddress, "100 Main Street");
  put("Y\r\n\r\n200 Side Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1A");
  EXPECT_EQ(copy.get(*files).streetAddress, "200 Side Street");
}

TEST_F(LetterheadFile, AReplaceIsUsedAtOnceByTheNextGet) {
  put(kQuilFile);
  LetterheadCopy copy;
  // This get fills the copy with the old values, so the one after the replace would show them if
  // the replace wrote only the file.
  copy.get(*files);
  Letterhead replacement{"n", "New Name Ltd", "1 New Road", "Newtown, NT 11111", "555-1111"};
  copy.replace(*files, replacement);
  EXPECT_EQ(copy.get(*files), replacement);
  EXPECT_EQ(get(), "n\r\nNew Name Ltd\r\n1 New Road\r\nNewtown, NT 11111\r\n555-1111\r\n\x1A");
}

TEST_F(LetterheadFile, AFailedReplaceLeavesTheCopyAsItWas) {
  put(kQuilFile);
  LetterheadCopy copy;
  copy.get(*files);
  // Ten bytes end inside the new company name: 3 for the first line, then 7 of the name. The copy
  // may take the new values only after the file is written, or memory and disk would differ.
  files->faults().diskBytesLeft = 10;
  EXPECT_EQ(codeOf([&] {
              copy.replace(*files, Letterhead{"n", "New Name Ltd", "", "", ""});
            }),
            failure::kDiskFull);
  EXPECT_EQ(copy.values(), kQuil);
  EXPECT_EQ(get(), kQuilFile);
}

// A read error and a full disk at every line of QUIL6: the file stays as it
// was, and the copy in memory keeps the values it had (an empty copy stays
// empty, so that the next get reads the file again).
TEST_F(LetterheadFile, AFaultAtAnyLineKeepsTheFileAndTheCopy) {
  const Letterhead other{"n", "Somebody Else Entirely", "2 Other Road", "Elsewhere, OH 44444", "555-0199"};
  // The fault points of a write depend on the bytes being written. They are made in a folder of
  // their own, so that the real QUIL6 is not touched.
  const std::string otherFile = [&] {
    const test::ScratchFolder scratch("letterhead-other");
    test::FakeFileSystem scratchFiles(scratch.path());
    writeLetterheadFile(scratchFiles, other);
    return scratch.get("QUIL6");
  }();
  for (const test::Fault fault : {test::Fault::Read, test::Fault::Write})
    for (const long long point :
         test::faultPoints(fault == test::Fault::Read ? kQuilFile : otherFile, fault)) {
      const std::string what = std::string(test::faultName(fault)) + " after " + std::to_string(point);
      put(kQuilFile);
      LetterheadCopy copy;
      // For a write fault the copy is filled first, so there are old values to lose. For a read
      // fault it stays empty, because a filled copy would answer from memory and never meet the
      // fault.
      if (fault == test::Fault::Write) copy.get(*files);
      const Letterhead before = copy.values();
      test::arm(*files, fault, point);
      const int code = codeOf([&] {
        if (fault == test::Fault::Read)
          copy.get(*files);
        else
          copy.replace(*files, other);
      });
      // The fault has to be taken away before the last get below: after a read fault the copy is
      // empty and that get must reach the file.
      test::disarm(*files);
      EXPECT_EQ(code, fault == test::Fault::Read ? failure::kDiskMediaError : failure::kDiskFull) << what;
      EXPECT_EQ(copy.values(), before) << what;
      EXPECT_EQ(get(), kQuilFile) << what;
      EXPECT_EQ(entries(), std::vector<std::string>{"QUIL6"}) << what << ": no temporary file left";
      EXPECT_EQ(files->openCount(), 0u) << what << ": free for the next get";
      EXPECT_EQ(copy.get(*files), kQuil) << what << ": the next get has the old values";
    }
}

}  // namespace
}  // namespace quil
