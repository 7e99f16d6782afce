// The faults the harness puts in front of the real file system: they must
// fail where the real machine would and leave the disk as it would.
#include "common/harness/fake_file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/harness/fault_matrix.h"
#include "common/harness/scratch_folder.h"

namespace quil::test {
namespace {

using Mode = FileSystem::Mode;

// Each test gets a scratch folder and a fake file system on it. Files are put and read back
// through the folder, so the faults do not touch the test's own access.
class FakeFiles : public ::testing::Test {
 protected:
  void put(const std::string& name, const std::string& bytes) const { folder.put(name, bytes); }
  std::string get(const std::string& name) const { return folder.get(name); }
  static int codeOf(const std::function<void()>& action) { return test::failureCodeOf(action); }
  std::vector<std::string> entries() const { return folder.entries(); }

  const test::ScratchFolder folder{"fake-files"};
  // Refers to the path inside the folder, so the folder has to be declared first and the file
  // system, which is built from it, last.
  const std::filesystem::path& directory = folder.path();
  // Held by pointer so that a test can end the file system early and look at what it leaves
  // behind.
  std::unique_ptr<FakeFileSystem> files = std::make_unique<FakeFileSystem>(directory);
};

TEST_F(FakeFiles, WithoutFaultsItIsTheRealFileSystem) {
  // The last line has no line end before the mark, so appending has to supply the CR LF.
  put("OLD.DAT", "a\r\nb\x1A");
  files->open(1, "old.dat", Mode::Append);
  files->writeLine(1, "c");
  files->close(1);
  EXPECT_EQ(get("OLD.DAT"), "a\r\nb\r\nc\r\n\x1A")
      << "appending goes on at the end mark, on a line of its own";
  // Closing gave the number back, so it is unknown now, while a file open for reading fails by its
  // mode.
  EXPECT_EQ(codeOf([&] { files->writeLine(1, "x"); }), failure::kBadFileNumber);
  files->open(1, "OLD.DAT", Mode::Input);
  EXPECT_EQ(codeOf([&] { files->writeLine(1, "x"); }), failure::kBadFileMode);
  EXPECT_EQ(files->readLine(1), "a");
}

TEST_F(FakeFiles, ADiskThatFillsUpLeavesTheOldFileWhole) {
  put("KEEP.DAT", "precious\r\n\x1A");
  // "1234" and its line end take 6 of the 10 bytes. The next line needs 8 and only 4 are left.
  files->faults().diskBytesLeft = 10;
  files->open(1, "KEEP.DAT", Mode::Output);
  files->writeLine(1, "1234");
  EXPECT_EQ(codeOf([&] { files->writeLine(1, "567890"); }), failure::kDiskFull);
  // A single byte would fit into the 4 left, but after the first failure every write fails.
  EXPECT_EQ(codeOf([&] { files->write(1, "7"); }), failure::kDiskFull) << "the disk stays full";
  files->closeAll();
  // New contents replace the old file only when the writing succeeded, so a failed one leaves it
  // untouched.
  EXPECT_EQ(get("KEEP.DAT"), "precious\r\n\x1A");
  EXPECT_EQ(entries(), std::vector<std::string>{"KEEP.DAT"}) << "no temporary file left behind";
}

TEST_F(FakeFiles, TheEndMarkItselfCanFillTheDisk) {
  // Just enough for "a" and CR LF. The end mark is written at the close, so that is where the
  // failure comes.
  files->faults().diskBytesLeft = 3;
  files->open(1, "FULL.DAT", Mode::Output);
  files->writeLine(1, "a");
  EXPECT_EQ(codeOf([&] { files->close(1); }), failure::kDiskFull);
  EXPECT_FALSE(std::filesystem::exists(directory / "FULL.DAT"));
  // A close that fails still frees the number.
  EXPECT_FALSE(files->isOpen(1));
}

TEST_F(FakeFiles, ExactlyTheRoomLeftIsEnough) {
  files->faults().diskBytesLeft = 4;  // "a" CR LF and the end mark
  files->open(1, "EXACT.DAT", Mode::Output);
  files->writeLine(1, "a");
  files->close(1);
  EXPECT_EQ(get("EXACT.DAT"), "a\r\n\x1A");
  // Used up to 0, which is a full disk; a limit that is not set would mean no limit.
  EXPECT_EQ(files->faults().diskBytesLeft, 0);
}

TEST_F(FakeFiles, AFullDiskLeavesTheFileAppendedToAsItWas) {
  put("LOG.DAT", "one\r\n\x1A");
  // "two" needs 5 bytes. Opening the file and keeping its old contents cost nothing of the 2.
  files->faults().diskBytesLeft = 2;
  files->open(1, "LOG.DAT", Mode::Append);
  EXPECT_EQ(codeOf([&] { files->writeLine(1, "two"); }), failure::kDiskFull);
  // The failure was told at the write, so this close only drops the unfinished file.
  files->close(1);
  EXPECT_EQ(get("LOG.DAT"), "one\r\n\x1A");
}

TEST_F(FakeFiles, TheNextOpenFailsOnceWithTheCodeAsked) {
  put("A.DAT", "x\r\n\x1A");
  files->faults().nextOpenFails = failure::kDiskNotReady;
  EXPECT_EQ(codeOf([&] { files->open(1, "A.DAT", Mode::Input); }), failure::kDiskNotReady);
  EXPECT_FALSE(files->isOpen(1));
  // The fault was used up by the first open, so the same call now succeeds.
  files->open(1, "A.DAT", Mode::Input);
  EXPECT_EQ(files->readLine(1), "x");
}

TEST_F(FakeFiles, AnOpenThatFailsForWritingCreatesNothing) {
  files->faults().nextOpenFails = failure::kDiskWriteProtected;
  EXPECT_EQ(codeOf([&] { files->open(1, "NEW.DAT", Mode::Output); }), failure::kDiskWriteProtected);
  files->closeAll();
  EXPECT_TRUE(entries().empty());
}

TEST_F(FakeFiles, CreatingFailsAsAnOpenAndAWriteDo) {
  // create() meets both faults in turn: first the failing open, then a disk with no room for its
  // one byte. Neither may leave a file.
  files->faults().nextOpenFails = failure::kDiskWriteProtected;
  EXPECT_EQ(codeOf([&] { files->create("NEW.DAT"); }), failure::kDiskWriteProtected);
  files->faults().diskBytesLeft = 0;
  EXPECT_EQ(codeOf([&] { files->create("NEW.DAT"); }), failure::kDiskFull) << "no room for the end mark";
  EXPECT_TRUE(entries().empty());
  files->faults().diskBytesLeft = 1;
  EXPECT_TRUE(files->create("NEW.DAT"));
  EXPECT_EQ(get("NEW.DAT"), "\x1A");
}

TEST_F(FakeFiles, ReadingFailsOnceTheBytesAreUsedUp) {
  put("R.DAT", "first\r\nsecond\r\nthird\r\n\x1A");
  files->faults().readBytesLeft = 7 + 8;  // the first two lines with their line ends
  files->open(1, "R.DAT", Mode::Input);
  EXPECT_EQ(files->readLine(1), "first");
  EXPECT_EQ(files->readLine(1), "second");
  // "third" is the first line past the 15 bytes that can be read.
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kDiskMediaError);
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kDiskMediaError) << "the sector stays bad";
}

TEST_F(FakeFiles, AReadErrorTakesTheCodeAsked) {
  put("R.DAT", "line\r\n\x1A");
  files->faults().readBytesLeft = 0;
  files->faults().readFailure = failure::kDeviceIoError;
  files->open(1, "R.DAT", Mode::Input);
  // Opening the file and asking for its end succeed even with no byte left to read. The fault
  // strikes only when a line is taken.
  EXPECT_FALSE(files->atEnd(1));
  EXPECT_EQ(codeOf([&] { files->readLine(1); }), failure::kDeviceIoError);
}

TEST_F(FakeFiles, FilesLeftOpenArePutInPlaceAtTheEndButNotAFailedOne) {
  // "ok" takes 4 bytes and leaves 1, so the 10 of the second line do not fit.
  files->faults().diskBytesLeft = 5;
  files->open(1, "GOOD.DAT", Mode::Output);
  files->writeLine(1, "ok");
  files->open(2, "BAD.DAT", Mode::Output);
  EXPECT_EQ(codeOf([&] { files->writeLine(2, "too long"); }), failure::kDiskFull);
  // Lifts the limit, since GOOD.DAT still needs its end mark and the disk would stay full.
  files->faults().diskBytesLeft.reset();
  // Ends the file system with both files open: it completes the good one and drops the one whose
  // write failed.
  files.reset();
  EXPECT_EQ(entries(), std::vector<std::string>{"GOOD.DAT"});
  EXPECT_EQ(get("GOOD.DAT"), "ok\r\n\x1A");
}

// One byte into each line and one short of its end, as the fake counts a
// line (its text and CR LF); a write also with no room for the end mark.
TEST(FaultMatrix, PointsStrikeEveryLineAtItsStartAndItsEnd) {
  const std::string bytes = "ab\r\n\r\nc\r\n\x1A";
  // The lines take 4, 2 and 3 bytes, so they end at 4, 6 and 9. That gives 1 and 3, then 5 for
  // both ends of the empty line, then 7 and 8. Writing adds 9, where only the end mark lacks room.
  EXPECT_EQ(faultPoints(bytes, Fault::Read), (std::vector<long long>{1, 3, 5, 7, 8}));
  EXPECT_EQ(faultPoints(bytes, Fault::Write), (std::vector<long long>{1, 3, 5, 7, 8, 9}));
  EXPECT_EQ(faultPoints("\x1A", Fault::Read), std::vector<long long>{});
  EXPECT_EQ(faultPoints("\x1A", Fault::Write), std::vector<long long>{0});
  // The text is split in two because a d right after \x1A would be read as part of the hex number.
  EXPECT_EQ(fileLines("ab\r\n\nc\x1A"
                      "d\r\n"),
            (std::vector<std::string>{"ab", "", "c"}));
}

TEST(FaultMatrix, LostLinesAreThoseNoLongerInTheirPlace) {
  EXPECT_EQ(linesLost("a\r\nb\r\n\x1A", "a\r\nb\r\n\x1A"), 0);
  // Lines are compared place by place: the first stays, the second and third are gone. A changed
  // line counts as lost too, as the next case shows.
  EXPECT_EQ(linesLost("a\r\nb\r\nc\r\n\x1A", "a\r\n\x1A"), 2);
  EXPECT_EQ(linesLost("a\r\nb\r\n\x1A", "a\r\nX\r\n\x1A"), 1);
  EXPECT_EQ(linesLost("a\r\n\x1A", ""), 1);
}

TEST(FaultMatrix, ArmingSetsOneFaultAndDisarmingClearsBoth) {
  const ScratchFolder folder("fault-matrix");
  FakeFileSystem files(folder.path());
  arm(files, Fault::Write, 7);
  EXPECT_EQ(files.faults().diskBytesLeft, 7);
  // Arming the read fault has to clear the write limit set before it.
  arm(files, Fault::Read, 3);
  EXPECT_EQ(files.faults().readBytesLeft, 3);
  EXPECT_FALSE(files.faults().diskBytesLeft) << "one fault at a time";
  disarm(files);
  EXPECT_FALSE(files.faults().readBytesLeft);
}

}  // namespace
}  // namespace quil::test
