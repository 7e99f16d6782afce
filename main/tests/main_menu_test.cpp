/*
 * Runs the main program on a fake clock, screen and folder, and checks its menu: layout and
 * colours, the running clock, the fullness figure, refused keys, chaining to the tools and back,
 * and what start-up does when another copy holds the folder. Most tests fill the shared block
 * through startWithRecords, which leads straight to the menu; those that call start alone meet the
 * file prompt or the folder warning first. Clock, display, missing programs and lock state are set
 * before the start, because start-up already acts on them. Programs not added to a session end it
 * when chained to, and leftTo then names them.
 */
#include <gtest/gtest.h>

#include "calculator/calculator.h"
#include "calendar/calendar.h"
#include "common/cp437.h"
#include "common/harness/scratch_folder.h"
#include "common/text.h"
#include "main/tests/main_test_support.h"
#include "writer/writer.h"

namespace quil::test {
namespace {

using namespace std::chrono_literals;

TEST(MainMenu, IsDrawnAsPlacedInItsColours) {
  MainSession s;
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.startWithRecords(numberedRecords(3));
  EXPECT_SCREEN_GOLDEN(s.screen(), "main_menu");
  EXPECT_COLOURS_GOLDEN(s.screen(), "main_menu");
  EXPECT_EQ(s.text(8, 24, 35), "║ December 20, 2026        14:05:09");
  EXPECT_FALSE(s.screen().cursorVisible());
}

TEST(MainMenu, MonochromeShowsEveryColourAsWhiteOrBrightWhite) {
  MainSession s;
  s.setDisplay(DisplayType::Monochrome);
  s.clock.set(2026, 12, 20, 14, 5, 9);
  s.startWithRecords(numberedRecords(3));
  EXPECT_COLOURS_GOLDEN(s.screen(), "main_menu_monochrome");
  EXPECT_EQ(s.screen().attributeAt(1, 14), 0x0F) << "logo in bright white";
  EXPECT_EQ(s.screen().attributeAt(25, 2), 0x70) << "black on red shows black on white";
}

TEST(MainMenu, TheClockRunsWhileTheMenuWaits) {
  MainSession s;
  s.clock.set(2026, 12, 20, 23, 59, 58);
  s.startWithRecords(numberedRecords(1));
  EXPECT_EQ(s.text(8, 51, 10), "23:59:58 ║");
  s.advance(1s);
  EXPECT_EQ(s.text(8, 51, 10), "23:59:59 ║");
  s.advance(1s);
  EXPECT_EQ(s.text(8, 51, 10), "00:00:00 ║");
  // Midnight has passed on the clock, yet the date still reads December 20: only the time is
  // redrawn while the menu waits.
  EXPECT_EQ(s.text(8, 24, 22), "║ December 20, 2026   ") << "the date line is made at start";
}

// A terminal on which no key ever comes: each wait lets its whole time pass
// on the fake clock and is noted, until the clock reaches the end.
class IdleTerminal : public Terminal {
 public:
  // Thrown out of readKey to break off runMainProgram, which would otherwise go on waiting for a
  // key; the test expects exactly this type.
  struct Done {};
  IdleTerminal(FakeClock& clock, std::string end) : clock_(clock), end_(std::move(end)) {}

  void present(const Screen&) override {}
  std::optional<KeyEvent> readKey(const Screen&, std::optional<std::chrono::milliseconds> timeout) override {
    // A wait without a time limit could never end here, so it stops the run as well. The times
    // compare as text, which follows time order because the digits are zero-padded, as long as the
    // run stays within one day.
    if (!timeout || clock_.time() >= end_) throw Done{};
    waits.push_back(*timeout);
    clock_.advance(*timeout);
    return std::nullopt;
  }
  void discardTypeAhead() override {}
  bool altHeld() override { return false; }
  void bell() override {}
  DisplayType displayType() const override { return DisplayType::Colour; }

  std::vector<std::chrono::milliseconds> waits;

 private:
  // The same clock the program reads, held by reference, so that advancing it in readKey is what
  // makes the menu see time pass. It must outlive the terminal.
  FakeClock& clock_;
  std::string end_;
};

TEST(MainMenu, TheIdleMenuWakesOnceASecondAtTheSecondsBoundary) {
  FakeClock clock;
  clock.set(2026, 12, 20, 9, 0, 0);
  // Starts a quarter of a second past the boundary, so that a menu simply waiting a full second
  // each time would be caught.
  clock.advance(250ms);
  IdleTerminal terminal(clock, "09:00:10");
  CapturePrinter printer;
  CaptureSerial serial;
  FakePrograms programs;
  FakeFolderLock lock;
  const ScratchFolder folder("main-menu");
  RealFileSystem files(folder.path());
  Platform platform(Devices{terminal, clock, printer, serial, programs, lock, files});
  putRecords(platform.block, numberedRecords(1));
  // The same values startWithRecords gives the block, set by hand because this test builds its own
  // Platform around the idle terminal.
  platform.block.topBorder = "x";
  EXPECT_THROW(runMainProgram(platform), IdleTerminal::Done);
  // From 09:00:00.250, one wait of 750 ms and nine of 1000 ms make 9750 ms and land on
  // 09:00:10.000. The eleventh call finds the end reached and throws before noting a wait.
  std::vector<std::chrono::milliseconds> expected(10, 1000ms);
  expected.front() = 750ms;
  EXPECT_EQ(terminal.waits, expected) << "until the next second, then a second at a time";
  EXPECT_EQ(platform.screen.utf8Text(8, 51, 10), "09:00:10 ║");
}

TEST(MainMenu, TheFullnessIsCountedAgainstTwoHundredRecords) {
  // The percentage is cut, not rounded, and not capped at 100: 1 of 200 is 0.5 and shows 0, 3 of
  // 200 is 1.5 and shows 1, 300 shows 150.
  const std::pair<int, const char*> cases[] = {
      {100, "50% FULL "}, {300, "150% FULL "}, {1, "0% FULL "}, {3, "1% FULL "}};
  for (const auto& [count, shown] : cases) {
    MainSession s;
    s.startWithRecords(numberedRecords(count));
    // 27 is the length of the text before the percentage, so the compared width grows with the
    // number of digits.
    EXPECT_EQ(s.text(24, 24, 27 + static_cast<int>(std::string(shown).size())),
              std::string("  FILE IN USE: TEST.DAT    ") + shown)
        << count;
  }
}

TEST(MainMenu, KeysItDoesNotTakeBeepAndTheClockKeepsRunning) {
  MainSession s;
  s.startWithRecords(numberedRecords(2));
  // Six keys, one beep each. 0 and 9 lie just outside the menu's items, and Esc does not leave the
  // program.
  s.keys({"x", "0", "9", keys::up, keys::esc, KeyEvent::extended(key::kAltEsc)});
  EXPECT_EQ(s.shortBeeps(), 6);
  EXPECT_FALSE(s.finished());
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

TEST(MainMenu, ItemsSixToEightChainToTheTools) {
  const std::pair<const char*, const char*> cases[] = {{"6", "QUIL9"}, {"7", "QUIL8"}, {"8", "QUIL10"}};
  for (const auto& [key, program] : cases) {
    MainSession s;
    s.startWithRecords(numberedRecords(2));
    s.keys({key});
    EXPECT_EQ(s.leftTo(), program);
    EXPECT_EQ(s.block().recordCount, 2) << "the records travel with the chain";
    if (std::string(key) != "6") {
      EXPECT_EQ(s.row(1), std::string(80, ' ')) << "screen cleared first";
    }
  }
}

TEST(MainMenu, AMissingToolIsReportedAndTheMenuComesBack) {
  MainSession s;
  s.programs.missing.insert("QUIL10");
  s.startWithRecords(numberedRecords(2));
  s.keys({"8"});
  EXPECT_EQ(s.text(12, 20, 48), "::::  BAD FILE NAME. PLEASE TRY AGAIN ::::::::::");
  EXPECT_EQ(s.text(14, 20, 48), ":::::      PRESS ANY KEY TO CONTINUE      ::::::");
  EXPECT_EQ(s.text(11, 20, 48), std::string(48, ':'));
  s.keys({" "});
  EXPECT_EQ(s.text(18, 30, 13), "8  Calculator");
  EXPECT_FALSE(s.finished());
}

TEST(MainMenu, ToolsStartedAloneGoStraightToTheMainProgramsFilePrompt) {
  for (const char* tool : {"QUIL9", "QUIL10", "QUIL8"}) {
    MainSession s;
    // With the real tools added, each one runs, finds no records in the block and chains on to
    // QUIL11; chains lists that step but not the start itself.
    s.add("QUIL9", runWordProcessor);
    s.add("QUIL10", runCalculator);
    s.add("QUIL8", runCalendar);
    s.start(tool);
    EXPECT_EQ(s.chains(), std::vector<std::string>{"QUIL11"}) << tool;
    EXPECT_EQ(s.text(15, 20, 44), "Which Data File would you like to use today ") << tool;
  }
}

TEST(MainMenu, ComingBackWithRecordsShowsTheMenuAtOnce) {
  MainSession s;
  s.add("QUIL10", runCalculator);
  s.startWithRecords(numberedRecords(100));
  // Esc leaves the calculator, which chains back to QUIL11 with the block still filled, so no file
  // name is asked for again.
  s.keys({"8", keys::esc});
  EXPECT_EQ(s.chains(), (std::vector<std::string>{"QUIL10", "QUIL11"}));
  EXPECT_EQ(s.text(24, 24, 36), "  FILE IN USE: TEST.DAT    50% FULL ");
}

TEST(MainMenu, StartUpSetsTheDecorationTextsAndTheDate) {
  MainSession s;
  s.clock.set(1985, 12, 19);
  s.startWithRecords(numberedRecords(1));
  const SharedBlock& b = s.block();
  EXPECT_EQ(b.date, "12-19-1985");
  // The block holds code page 437 bytes, hence the conversion here and the raw shade bytes below.
  // startWithRecords had put "x" in topBorder, so this also shows that start-up replaces it.
  EXPECT_EQ(toUtf8(b.topBorder), "╔" + repeat("═", 35) + "╗");
  EXPECT_EQ(toUtf8(b.bottomBorder), "╚" + repeat("═", 35) + "╝");
  EXPECT_EQ(b.shadeBar, std::string(38, '\xB1'));
  EXPECT_EQ(b.fieldBackground, std::string(62, '\xB0'));
  EXPECT_EQ(b.panelBlank, std::string(35, ' '));
  EXPECT_EQ(b.lineBlank, std::string(39, ' '));
  EXPECT_EQ(s.text(8, 24, 20), "║ December 19, 1985 ");
}

}  // namespace
}  // namespace quil::test

namespace quil::test {
namespace {

TEST(FolderLock, ASecondCopyOnTheSameFolderIsWarnedBeforeAnythingIsRead) {
  MainSession s;
  s.folderLock.heldElsewhere = true;
  s.start("QUIL11");
  EXPECT_EQ(s.text(10, 13, 55), "Another copy of this program is working in this folder.");
  s.keys({"x"});
  EXPECT_TRUE(s.ended());

  MainSession goingOn;
  goingOn.folderLock.heldElsewhere = true;
  goingOn.writeFile("TEST.DAT", addressFile(numberedRecords(2)));
  goingOn.start("QUIL11");
  goingOn.keys({"c"});
  EXPECT_EQ(goingOn.text(15, 20, 44), "Which Data File would you like to use today ");
  goingOn.keys({"TEST", keys::enter, "8"});
  EXPECT_EQ(goingOn.leftTo(), "QUIL10");
  // heldElsewhere is still true at this point, so acquire succeeds only because the earlier "c"
  // was remembered by the lock.
  EXPECT_TRUE(goingOn.folderLock.acquire()) << "the choice holds for the rest of the run";
}

// A kill while filing leaves the temporary file the new one was being
// written to; the next start clears those away, but only while no other
// copy of the system, which could be writing one, works in the folder.
TEST(FolderLock, AtStartTheTemporaryFilesLeftByAKillAreRemovedWhenNoOtherCopyRuns) {
  const std::vector<std::string> leftOver = {".quil-0a1b2c3d.tmp", ".quil-ffffffff.tmp"};
  // Each name departs from the pattern of the two above: no hex digits, another name altogether,
  // no leading dot, or another ending.
  const std::vector<std::string> notOurs = {".quil-notes.tmp", "KEEP.DAT", "quil-0a1b2c3d.tmp",
                                            ".quil-0a1b2c3d.txt"};
  for (const bool otherCopy : {false, true}) {
    MainSession s;
    s.folderLock.heldElsewhere = otherCopy;
    for (const auto& name : leftOver) s.writeFile(name, "half a file");
    for (const auto& name : notOurs) s.writeFile(name, "x");
    s.start("QUIL11");
    // Gets past the warning, so that the files are shown to survive even when the user chooses to
    // go on.
    if (otherCopy) s.keys({"c"});
    for (const auto& name : leftOver) EXPECT_EQ(s.fileExists(name), otherCopy) << name;
    for (const auto& name : notOurs) EXPECT_TRUE(s.fileExists(name)) << name;
  }
}

}  // namespace
}  // namespace quil::test
