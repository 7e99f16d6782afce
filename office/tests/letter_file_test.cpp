/*
 * Checks how a typed name becomes a letter file name, which names may be opened and how the lines
 * of a letter are read. Of the two functions that build names, one limits the length and the other
 * serves saving; checkLetterFile and LetterFileReader then turn away bad names and missing files.
 * The tests watch openCount, since neither a check nor a failed open may leave a file open.
 */
#include "office/letter_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/failure.h"
#include "common/harness/scratch_folder.h"
#include "office/tests/letter_test_folder.h"

namespace quil::test {
namespace {

TEST(LetterFileName, AppendsLtrToANameOfUpToEightCharacters) {
  struct Case {
    const char* typed;
    std::optional<std::string> fileName;
  };
  // The limit of eight applies to the name as typed, before the extension, so LETTER.LTR with its
  // ten characters gives nothing. An empty name still yields .LTR, which checkLetterFile refuses
  // later.
  for (const Case& c : std::vector<Case>{{"LETTER", "LETTER.LTR"},
                                         {"renewal", "renewal.LTR"},
                                         {"12345678", "12345678.LTR"},
                                         {"A", "A.LTR"},
                                         {"", ".LTR"},
                                         {"123456789", std::nullopt},
                                         {"LETTER.LTR", std::nullopt}}) {
    EXPECT_EQ(letterFileName(c.typed), c.fileName) << c.typed;
  }
}

// The word processor's SAVE takes the name as typed and adds the extension
// only to a name without a point.
TEST(LetterFileName, ToSaveGetsLtrOnlyWithoutAPoint) {
  struct Case {
    const char* typed;
    const char* fileName;
  };
  // No length limit applies here, so nine characters pass. A point at the very end counts too and
  // keeps LETTER. unchanged.
  for (const Case& c : std::vector<Case>{{"LETTER", "LETTER.LTR"},
                                         {"letter", "letter.LTR"},
                                         {"LETTER.TXT", "LETTER.TXT"},
                                         {"LETTER.", "LETTER."},
                                         {"123456789", "123456789.LTR"}}) {
    EXPECT_EQ(letterFileNameToSave(c.typed), c.fileName) << c.typed;
  }
}

TEST(CheckLetterFile, FindsAnExistingLetterWithoutRegardToCaseAndLeavesItClosed) {
  LetterTestFolder folder;
  folder.write("RENEWAL.LTR", "Dear friend\r\n\x1a");
  for (const char* name : {"RENEWAL.LTR", "renewal.LTR", "Renewal.ltr"}) {
    EXPECT_EQ(failureCodeOf([&] { checkLetterFile(folder.files, name); }), 0) << name;
    EXPECT_EQ(folder.files.openCount(), 0u);
  }
}

TEST(CheckLetterFile, RefusesMissingFilesAndNamesOutsideTheDefaultDirectory) {
  LetterTestFolder folder;
  folder.write("RENEWAL.LTR", "Dear friend\r\n\x1a");
  std::filesystem::create_directory(folder.path / "sub");
  // This file does exist, so the refusal of sub/X.LTR below is due to its name and not to a
  // missing file.
  folder.write("sub/X.LTR", "hidden\r\n");
  struct Case {
    std::string fileName;
    int failure;
  };
  // A well-formed name without a file gives kFileNotFound; a folder part, a blank or a missing
  // name before the extension gives kBadFileName.
  for (const Case& c : std::vector<Case>{{"MISSING.LTR", failure::kFileNotFound},
                                         {".LTR", failure::kBadFileName},
                                         {"...LTR", failure::kBadFileName},
                                         {"sub/X.LTR", failure::kBadFileName},
                                         {"../OUTSIDE.LTR", failure::kBadFileName},
                                         {"/etc/x.LTR", failure::kBadFileName},
                                         {"a b.LTR", failure::kBadFileName}}) {
    EXPECT_EQ(failureCodeOf([&] { checkLetterFile(folder.files, c.fileName); }), c.failure) << c.fileName;
    EXPECT_EQ(folder.files.openCount(), 0u);
  }
}

TEST(IsInvoice, TheFileNameSaysInvoiceInCapitalsOrSmallLetters) {
  struct Case {
    const char* fileName;
    bool invoice;
  };
  // The word must be whole and in one case: MYINVOIC lacks the E, and Invoice mixes both. A form
  // letter with such a file name prints no salutation line.
  for (const Case& c : std::vector<Case>{{"INVOICE.LTR", true},
                                         {"invoice.LTR", true},
                                         {"INVOICE2.LTR", true},
                                         {"MYINVOIC.LTR", false},
                                         {"Invoice.LTR", false},
                                         {"LETTER.LTR", false}}) {
    EXPECT_EQ(isInvoice(c.fileName), c.invoice) << c.fileName;
  }
}

TEST(LetterFileReader, ReadsLinesUpToTheEndMarkAndClosesTheFile) {
  LetterTestFolder folder;
  // A lone \n ends a line just as \r\n does. The literal is split so that the a of "after" does
  // not join the hex escape.
  folder.write("MIXED.LTR",
               "first\r\nsecond\n\x0c\r\nlast\r\n\x1a"
               "after the mark\r\n");
  {
    // The reader keeps the file open while it lives; the block ends it, so the last count sees the
    // file closed.
    LetterFileReader reader(folder.files, "MIXED.LTR");
    EXPECT_EQ(folder.files.openCount(), 1u);
    std::vector<std::string> lines;
    while (!reader.atEnd()) lines.push_back(reader.readLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "\x0c", "last"}));
    EXPECT_EQ(failureCodeOf([&] { reader.readLine(); }), failure::kInputPastEnd);
  }
  EXPECT_EQ(folder.files.openCount(), 0u);
}

TEST(LetterFileReader, AnEmptyFileFailsAtTheFirstRead) {
  LetterTestFolder folder;
  for (const char* content : {"", "\x1a"}) {
    folder.write("EMPTY.LTR", content);
    // Opening an empty file succeeds and only reading fails, so callers must ask atEnd before the
    // first line as well.
    LetterFileReader reader(folder.files, "EMPTY.LTR");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(failureCodeOf([&] { reader.readLine(); }), failure::kInputPastEnd);
  }
}

TEST(LetterFileReader, RefusesANameOutsideTheDefaultDirectory) {
  LetterTestFolder folder;
  // The reader checks the name itself and does not depend on an earlier checkLetterFile.
  EXPECT_EQ(failureCodeOf([&] { LetterFileReader reader(folder.files, "../X.LTR"); }), failure::kBadFileName);
  EXPECT_EQ(failureCodeOf([&] { LetterFileReader reader(folder.files, "GONE.LTR"); }),
            failure::kFileNotFound);
  EXPECT_EQ(folder.files.openCount(), 0u);
}

}  // namespace
}  // namespace quil::test
