#include "common/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/failure.h"
#include "common/harness/scratch_folder.h"

namespace quil {
namespace {

class Files : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& bytes) const { folder.put(name, bytes); }
  std::string get(const std::string& name) const { return folder.get(name); }
  static int codeOf(const std::function<void()>& action) { return test::failureCodeOf(action); }
  std::vector<std::string> entries() const { return folder.entries(); }

  const test::ScratchFolder folder{"files"};
  const std::filesystem::path& directory = folder.path();
  std::unique_ptr<RealFileSystem> files = std::make_unique<RealFileSystem>(directory);
};

TEST_F(Files, WrittenLinesEndInCrLfAndTheFileInTheEndMark) {
  files->open(1, "TEST.DAT", FileSystem::Mode::Output);
  files->writeLine(1, "1");
  files->writeLine(1, "");
  files->writeLine(1, "a, \"quoted\"");
  files->close(1);
  EXPECT_EQ(get("TEST.DAT"), "1\r\n\r\na, \"quoted\"\r\n\x1A");
}

TEST_F(Files, AFileWithoutLinesIsTheEndMarkAlone) {
  files->open(1, "EMPTY.DAT", FileSystem::Mode::Output);
  files->close(1);
  EXPECT_EQ(get("EMPTY.DAT"), "\x1A");
}

TEST_F(Files, ReadingStopsAtTheEndMarkAndTakesLfOnlyLines) {
  put("A.DAT",
      "one\r\ntwo\nthree\x1A"
      "after the mark\r\n");
  files->open(1, "A.DAT", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), "one");
  EXPECT_EQ(files->readLine(1), "two");
  EXPECT_FALSE(files->atEnd(1));
  EXPECT_EQ(files->readLine(1), "three");
  EXPECT_TRUE(files->atEnd(1));
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kInputPastEnd);
}

TEST_F(Files, AMissingEndMarkEndsAtThePhysicalEnd) {
  put("B.DAT", "x\r\ny");
  files->open(1, "B.DAT", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), "x");
  EXPECT_EQ(files->readLine(1), "y");
  EXPECT_TRUE(files->atEnd(1));
}

TEST_F(Files, AppendContinuesAtTheEndMark) {
  put("C.DAT", "old\r\n\x1A");
  files->open(2, "C.DAT", FileSystem::Mode::Append);
  files->writeLine(2, "new");
  files->close(2);
  EXPECT_EQ(get("C.DAT"), "old\r\nnew\r\n\x1A");
}

TEST_F(Files, AppendToAMissingFileCreatesIt) {
  files->open(1, "NEW.DAT", FileSystem::Mode::Append);
  files->close(1);
  EXPECT_EQ(get("NEW.DAT"), "\x1A");
}

TEST_F(Files, OpenFailuresHaveTheirCodes) {
  EXPECT_EQ(codeOf([&] { files->open(1, "NONE.DAT", FileSystem::Mode::Input); }), failure::kFileNotFound);
  files->open(1, "X.DAT", FileSystem::Mode::Output);
  EXPECT_EQ(codeOf([&] { files->open(1, "Y.DAT", FileSystem::Mode::Output); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(codeOf([&] { files->open(2, "x.dat", FileSystem::Mode::Output); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kBadFileMode);
  EXPECT_EQ(codeOf([&] { files->readLine(9); }), failure::kBadFileNumber);
}

TEST_F(Files, NamesThatCouldLeaveTheDirectoryAreBadFileNames) {
  for (const char* name : {"../X.DAT", "/tmp/X", "A/B.DAT", "..", "A.B.DAT", "TOOLONGNAME.DAT", "A.DATA", "",
                           "TAB\tX.DAT", "SP ACE.DAT", "A:B.DAT", "A*.DAT"})
    EXPECT_EQ(codeOf([&] { files->open(1, name, FileSystem::Mode::Output); }), failure::kBadFileName) << name;
  EXPECT_TRUE(entries().empty());
}

TEST(DosNames, BaseNamesAreOneToEightPlainCharacters) {
  for (const char* good : {"A", "TEST", "test", "12345678", "MY-LIST", "A_B", "$$", "~X"})
    EXPECT_TRUE(isDosBaseName(good)) << good;
  for (const char* bad : {"", "123456789", "A.B", "A/B", "..", "A B", "A\x01", "A,B", "A\"B", "\x81"})
    EXPECT_FALSE(isDosBaseName(bad)) << bad;
  EXPECT_TRUE(isDosFileName("QUIL7"));
  EXPECT_TRUE(isDosFileName("LETTER.LTR"));
  EXPECT_FALSE(isDosFileName("A.B.C"));
}

TEST_F(Files, AnExistingFileIsFoundWithoutRegardToCaseAndWrittenBackInPlace) {
  put("TEST.DAT", "1\r\n\x1A");
  files->open(1, "test.dat", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), "1");
  files->close(1);
  files->open(1, "Test.Dat", FileSystem::Mode::Output);
  files->writeLine(1, "2");
  files->close(1);
  EXPECT_EQ(entries(), std::vector<std::string>{"TEST.DAT"});
  EXPECT_EQ(get("TEST.DAT"), "2\r\n\x1A");
}

TEST_F(Files, ListingMatchesThePatternWithoutRegardToCaseInNameOrder) {
  for (const char* name : {"ZED.DAT", "alpha.dat", "NOTES.TXT", "LONGERNAME.DAT", "B.DAT"}) put(name, "");
  std::filesystem::create_directory(directory / "DIR.DAT");
  EXPECT_EQ(files->list("*.DAT"), (std::vector<std::string>{"alpha.dat", "B.DAT", "ZED.DAT"}));
}

}  // namespace
}  // namespace quil
