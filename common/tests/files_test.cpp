/*
 * Runs the real file system on a scratch folder and compares the bytes on disk with what was
 * written or read through numbered files. The tests go from line ends and the end mark through
 * appending and creating to refused opens, large files, names and listings. Input is mostly put
 * into the folder directly, so that shapes the file system would not write itself can be read too.
 * Failures are compared by their code.
 */
#include "common/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // Refers to the path inside the folder, so the order of these three members matters: folder,
  // path, file system.
  const std::filesystem::path& directory = folder.path();
  std::unique_ptr<RealFileSystem> files = std::make_unique<RealFileSystem>(directory);
};

TEST_F(Files, WrittenLinesEndInCrLfAndTheFileInTheEndMark) {
  files->open(1, "TEST.DAT", FileSystem::Mode::Output);
  files->writeLine(1, "1");
  files->writeLine(1, "");
  // Commas and quotation marks are plain text here: nothing is quoted or escaped, and an empty
  // line is its CR LF alone.
  files->writeLine(1, "a, \"quoted\"");
  files->close(1);
  EXPECT_EQ(get("TEST.DAT"), "1\r\n\r\na, \"quoted\"\r\n\x1A");
}

TEST_F(Files, AFileWithoutLinesIsTheEndMarkAlone) {
  files->open(1, "EMPTY.DAT", FileSystem::Mode::Output);
  // The end mark is written at the close, even when no line came before it.
  files->close(1);
  EXPECT_EQ(get("EMPTY.DAT"), "\x1A");
}

TEST_F(Files, ReadingStopsAtTheEndMarkAndTakesLfOnlyLines) {
  // Three ways to end a line: CR LF, LF alone and the end mark. The text is split because an a
  // right after \x1A would be read as part of the hex number.
  put("A.DAT",
      "one\r\ntwo\nthree\x1A"
      "after the mark\r\n");
  files->open(1, "A.DAT", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), "one");
  EXPECT_EQ(files->readLine(1), "two");
  // Text stands before the mark, so the end is not reached yet, although no line end follows it.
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
  // The old end mark is overwritten and a new one closes the file. Left in place, it would hide
  // the new line from every reader.
  EXPECT_EQ(get("C.DAT"), "old\r\nnew\r\n\x1A");
}

TEST_F(Files, AppendToAMissingFileCreatesIt) {
  files->open(1, "NEW.DAT", FileSystem::Mode::Append);
  files->close(1);
  EXPECT_EQ(get("NEW.DAT"), "\x1A");
}

// Making a new file never replaces one: a file there already, in any case,
// is left as it is and told.
TEST_F(Files, CreatingMakesTheEndMarkAloneAndNeverReplaces) {
  EXPECT_TRUE(files->create("NEW.DAT"));
  EXPECT_EQ(get("NEW.DAT"), "\x1A");
  put("OLD.DAT", "a\r\n\x1A");
  // The last name is the file made just above, so a second create() is refused as well.
  for (const char* name : {"OLD.DAT", "old.dat", "NEW.DAT"}) EXPECT_FALSE(files->create(name)) << name;
  EXPECT_EQ(get("OLD.DAT"), "a\r\n\x1A");
  EXPECT_EQ(get("NEW.DAT"), "\x1A");
  // A bad name is a failure with a code, not the false that tells of an existing file.
  EXPECT_EQ(codeOf([&] { files->create("../UP.DAT"); }), failure::kBadFileName);
  EXPECT_EQ(entries(), (std::vector<std::string>{"NEW.DAT", "OLD.DAT"}));
}

TEST_F(Files, OpenFailuresHaveTheirCodes) {
  EXPECT_EQ(codeOf([&] { files->open(1, "NONE.DAT", FileSystem::Mode::Input); }), failure::kFileNotFound);
  files->open(1, "X.DAT", FileSystem::Mode::Output);
  // The number is taken, although the file is another one. In the next line the number is free,
  // but the file is already open under a name in other case.
  EXPECT_EQ(codeOf([&] { files->open(1, "Y.DAT", FileSystem::Mode::Output); }), failure::kFileAlreadyOpen);
  EXPECT_EQ(codeOf([&] { files->open(2, "x.dat", FileSystem::Mode::Output); }), failure::kFileAlreadyOpen);
  // File 1 is open for writing, so reading fails by its mode; number 9 was never opened.
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kBadFileMode);
  EXPECT_EQ(codeOf([&] { files->readLine(9); }), failure::kBadFileNumber);
}

// An append continues at a line start, whatever shape the last line has:
// otherwise the first new line is glued onto the last old one.
TEST_F(Files, AppendFirstEndsAnUnterminatedLastLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // A CR LF is added only where the last line has no end at all. LF or CR alone counts as an end
  // and stays as it is, so old lines are never rewritten. A file without any line gets no empty
  // one in front.
  const std::vector<Case> cases = {
      {"CR LF missing before the end mark", "old\x1A", "old\r\nnew\r\n\x1A"},
      {"no end mark and no line end", "old", "old\r\nnew\r\n\x1A"},
      {"LF-only lines", "a\nold\n", "a\nold\nnew\r\n\x1A"},
      {"ended by CR alone", "old\r", "old\rnew\r\n\x1A"},
      {"no end mark, CR LF", "old\r\n", "old\r\nnew\r\n\x1A"},
      {"the end mark alone", "\x1A", "new\r\n\x1A"},
      {"empty", "", "new\r\n\x1A"},
  };
  for (const Case& c : cases) {
    put("T.DAT", c.before);
    files->open(1, "T.DAT", FileSystem::Mode::Append);
    files->writeLine(1, "new");
    files->close(1);
    EXPECT_EQ(get("T.DAT"), c.after) << c.what;
  }
}

// Root reads every file whatever its mode, so the permission case runs only
// for an ordinary user.
TEST_F(Files, AFileThatCannotBeReadIsAFailureNotAMissingFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
  put("LOCKED.DAT", "1\r\n\x1A");
  std::filesystem::permissions(directory / "LOCKED.DAT", std::filesystem::perms::none);
  // Both modes need the old contents. Taken for a missing file, an append would start a new one
  // and the old records would be lost.
  for (const auto mode : {FileSystem::Mode::Input, FileSystem::Mode::Append}) {
    const int code = codeOf([&] { files->open(1, "LOCKED.DAT", mode); });
    EXPECT_NE(code, 0);
    EXPECT_NE(code, failure::kFileNotFound);
  }
  // The rights have to come back before the test can read the file and see that it is unchanged.
  std::filesystem::permissions(directory / "LOCKED.DAT", std::filesystem::perms::owner_all);
  EXPECT_EQ(get("LOCKED.DAT"), "1\r\n\x1A");
}

// A FIFO would block the open for ever, a device or a link to one would be
// read without end: only plain files are data files.
TEST_F(Files, AnythingButARegularFileIsRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo((directory / "PIPE.DAT").c_str(), 0600), 0);
  // A link is judged by what it leads to, here a device that never ends.
  std::filesystem::create_symlink("/dev/zero", directory / "ZERO.DAT");
  std::filesystem::create_directory(directory / "DIR.DAT");
  for (const char* name : {"PIPE.DAT", "ZERO.DAT", "DIR.DAT"})
    for (const auto mode : {FileSystem::Mode::Input, FileSystem::Mode::Append, FileSystem::Mode::Output}) {
      EXPECT_EQ(codeOf([&] { files->open(1, name, mode); }), failure::kBadFileMode) << name;
      // The refused open must not keep the number, or the next round would fail with another code.
      EXPECT_FALSE(files->isOpen(1)) << name;
    }
  // The exact name is found and refused for its kind. In other case it has to be searched for, and
  // that search passes over the link.
  EXPECT_EQ(codeOf([&] { files->open(1, "zero.dat", FileSystem::Mode::Input); }), failure::kFileNotFound)
      << "only regular files are found without regard to case";
}

// Lines are read as they are asked for, so a reader that stops early never
// takes in the rest of a large file.
TEST_F(Files, ReadingTakesLinesAsTheyAreAskedFor) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "line " + std::to_string(i) + "\r\n";
  put("BIG.DAT", big + "\x1A");
  files->open(1, "BIG.DAT", FileSystem::Mode::Input);
  // So many lines need many reads, and a line cut by the end of one has to come out whole.
  for (int i = 0; i < 200000; ++i) ASSERT_EQ(files->readLine(1), "line " + std::to_string(i));
  EXPECT_TRUE(files->atEnd(1));
  files->close(1);
  // The CR is byte 65,536, the last of a 64 KiB read, and its LF comes with the next. Taken apart,
  // they would give an empty line before "y".
  put("CRLF.DAT", std::string(65535, 'x') + "\r\ny\r");  // CR and LF on either side of a read
  files->open(1, "CRLF.DAT", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), std::string(65535, 'x'));
  // A CR as the very last byte ends the line too and does not become part of it.
  EXPECT_EQ(files->readLine(1), "y");
  EXPECT_TRUE(files->atEnd(1));
}

TEST_F(Files, ALineWithoutEndBeyondAnyTextIsRefused) {
  // 2,097,152 characters without a line end. The reader gives up at a limit instead of gathering
  // them all in memory.
  put("ONE.DAT", std::string(2 << 20, 'x'));
  files->open(1, "ONE.DAT", FileSystem::Mode::Input);
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kBadFileMode);
}

TEST_F(Files, NamesThatCouldLeaveTheDirectoryAreBadFileNames) {
  // Besides paths and wildcards these are names of the wrong shape: two dots, eleven characters
  // before the dot, four after it, or none at all.
  for (const char* name : {"../X.DAT", "/tmp/X", "A/B.DAT", "..", "A.B.DAT", "TOOLONGNAME.DAT", "A.DATA", "",
                           "TAB\tX.DAT", "SP ACE.DAT", "A:B.DAT", "A*.DAT"})
    EXPECT_EQ(codeOf([&] { files->open(1, name, FileSystem::Mode::Output); }), failure::kBadFileName) << name;
  // The names are refused before anything is created.
  EXPECT_TRUE(entries().empty());
}

TEST(DosNames, BaseNamesAreOneToEightPlainCharacters) {
  // Eight characters is the most, and nine is the first length refused below. The dot belongs to
  // the file name, so a base name may not hold one.
  for (const char* good : {"A", "TEST", "test", "12345678", "MY-LIST", "A_B", "$$", "~X"})
    EXPECT_TRUE(isDosBaseName(good)) << good;
  for (const char* bad : {"", "123456789", "A.B", "A/B", "..", "A B", "A\x01", "A,B", "A\"B", "\x81"})
    EXPECT_FALSE(isDosBaseName(bad)) << bad;
  // The extension may be missing, but there can be only one.
  EXPECT_TRUE(isDosFileName("QUIL7"));
  EXPECT_TRUE(isDosFileName("LETTER.LTR"));
  EXPECT_FALSE(isDosFileName("A.B.C"));
}

TEST_F(Files, AnExistingFileIsFoundWithoutRegardToCaseAndWrittenBackInPlace) {
  put("TEST.DAT", "1\r\n\x1A");
  files->open(1, "test.dat", FileSystem::Mode::Input);
  EXPECT_EQ(files->readLine(1), "1");
  files->close(1);
  // Writing under another case has to replace TEST.DAT and keep its spelling. Otherwise two files
  // would differ in case alone, and a search without regard to case could find either.
  files->open(1, "Test.Dat", FileSystem::Mode::Output);
  files->writeLine(1, "2");
  files->close(1);
  EXPECT_EQ(entries(), std::vector<std::string>{"TEST.DAT"});
  EXPECT_EQ(get("TEST.DAT"), "2\r\n\x1A");
}

TEST_F(Files, ListingMatchesThePatternWithoutRegardToCaseInNameOrder) {
  // LONGERNAME.DAT matches the pattern but has ten characters before the dot, so it is left out,
  // as is the directory made below.
  for (const char* name : {"ZED.DAT", "alpha.dat", "NOTES.TXT", "LONGERNAME.DAT", "B.DAT"}) put(name, "");
  std::filesystem::create_directory(directory / "DIR.DAT");
  // The order disregards case as well: by plain character codes alpha.dat would come last.
  EXPECT_EQ(files->list("*.DAT"), (std::vector<std::string>{"alpha.dat", "B.DAT", "ZED.DAT"}));
}

}  // namespace
}  // namespace quil
