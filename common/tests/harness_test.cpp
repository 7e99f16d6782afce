/*
 * Runs small programs, written as lambdas, under test::Session and checks what the harness records
 * of them: chains, print jobs, tones, slept time and failures. Programs are registered with add();
 * start() then runs the named one, and whatever it chains to, until a program waits for a key,
 * ends, fails or leaves the session. Results leave a program through locals captured by reference.
 * The GoldenDumps tests check that comparing a screen with its golden ignores a failure's line
 * number but still notices changed text.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/harness/scratch_folder.h"
#include "common/harness/session.h"

namespace quil {
namespace {

using test::Session;

TEST(Harness, AChainIsFollowedWithTheBlockAndTheScreen) {
  Session s;
  s.add("FIRST", [](Platform& p) {
    p.block.recordCount = 3;
    p.block.field(3, 4) = "Jones";
    p.screen.locate(5, 5);
    p.screen.write("left by the first");
    p.keyboard.setCapsLock(true);
    // Case and extension do not matter: second.exe reaches the program added as SECOND, and
    // chains() lists it under that name.
    p.chain("second.exe");
  });
  std::string seen;
  s.add("SECOND", [&](Platform& p) {
    seen = p.block.field(3, 4) + " " + std::to_string(static_cast<int>(p.block.recordCount));
    p.keyboard.wait();
  });
  s.start("FIRST");
  EXPECT_EQ(s.chains(), std::vector<std::string>{"SECOND"});
  EXPECT_EQ(seen, "Jones 3");
  EXPECT_EQ(s.text(5, 5, 17), "left by the first");
  EXPECT_TRUE(s.platform().keyboard.capsLock());
}

// As on the real machine, a chain ends the print job under way (a
// calculator tape printed outside any run) and closes the serial port, so
// that the next program starts with neither.
TEST(Harness, AChainEndsThePrintJobAndClosesTheSerialPort) {
  Session s;
  s.add("FIRST", [](Platform& p) {
    p.printer.printLine("tape");
    p.serial.open("300,N,8,1");
    p.chain("SECOND");
  });
  // Both start values are wrong answers, so the test fails if SECOND never runs.
  int jobsAtStart = -1;
  bool serialOpenAtStart = true;
  s.add("SECOND", [&](Platform& p) {
    // Read before SECOND prints; after the run its own job would be counted as well.
    jobsAtStart = s.printer.jobs;
    serialOpenAtStart = s.serial.isOpen;
    p.printer.printLine("more");
    p.end();
  });
  s.start("FIRST");
  EXPECT_EQ(jobsAtStart, 1);
  EXPECT_FALSE(serialOpenAtStart);
  ASSERT_TRUE(s.ended());
  ASSERT_EQ(s.printer.printed.size(), 2u) << "the end of the system ends the job too";
  EXPECT_EQ(s.printer.printed[0].bytes, "tape\r\n");
  EXPECT_EQ(s.printer.printed[1].bytes, "more\r\n");
}

TEST(Harness, AFailureNothingCaughtEndsThePrintJobAndIsReported) {
  Session s;
  s.add("T", [](Platform& p) {
    p.printer.printLine("half");
    throw Failure(failure::kDiskFull);
  });
  s.start("T");
  ASSERT_TRUE(s.uncaughtFailure());
  EXPECT_EQ(s.uncaughtFailure()->code(), failure::kDiskFull);
  EXPECT_EQ(s.printer.jobs, 1);
}

TEST(Harness, AChainToAMissingProgramFailsWith53InTheChainingProgram) {
  Session s;
  // A name listed as missing makes chain() fail inside the caller; a name neither added nor
  // listed, like QUIL11 in the next test, ends the session instead.
  s.programs.missing.insert("QUIL9");
  int code = 0;
  s.add("T", [&](Platform& p) {
    try {
      p.chain("QUIL9");
    } catch (const Failure& f) {
      code = f.code();
    }
    p.keyboard.wait();
  });
  s.start("T");
  EXPECT_EQ(code, 53);
  EXPECT_TRUE(s.chains().empty());
  EXPECT_FALSE(s.finished());
}

TEST(Harness, AChainOutsideTheSessionEndsItThere) {
  Session s;
  s.add("T", [](Platform& p) { p.chain("QUIL11"); });
  s.start("T");
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(s.leftTo(), "QUIL11");
}

TEST(Harness, PausesAndTonesCostNoTimeButAreRecorded) {
  Session s;
  s.add("T", [](Platform& p) {
    p.speaker.tone(20000, 30);
    p.speaker.shortBeep();
    p.keyboard.wait();
  });
  s.start("T");
  EXPECT_EQ(s.tones, (std::vector<Tone>{{20000, 30}, {1760, 1}}));
  EXPECT_EQ(s.terminal.bells, 1) << "a tone of 20,000 Hz is silent";
  // Lengths are in ticks of 1/18.2 second: 30 ticks and 1 tick make about 1648 + 55 = 1703 ms,
  // with 2 ms allowed for rounding.
  EXPECT_NEAR(s.clock.slept().count(), 30000.0 / 18.2 + 1000.0 / 18.2, 2);
}

TEST(Harness, TheClockMovesOnlyWhenTheTestLetsTimePass) {
  Session s;
  s.clock.set(1985, 12, 19, 23, 59, 59);
  std::vector<std::string> times;
  s.add("T", [&](Platform& p) {
    for (;;) {
      times.push_back(p.clock.date() + " " + p.clock.time());
      // With no key waiting the session halts the program within this loop and start() returns, so
      // one time is recorded rather than an endless list.
      if (p.keyboard.poll()) break;
    }
    p.keyboard.wait();
  });
  s.start("T");
  EXPECT_EQ(times, std::vector<std::string>{"12-19-1985 23:59:59"});
  s.advance(std::chrono::seconds(1));
  EXPECT_EQ(times.back(), "12-20-1985 00:00:00");
}

struct LocationMaskCase {
  const char* shown;
  const char* masked;
};

// The reports print a location as a sign blank, the digits and a blank; the
// cells a five-digit line would cover go with it, counted as screen cells.
TEST(GoldenDumps, FailureLocationsAreMaskedWithTheCellsTheyMayCover) {
  // The number grows to at least five marks, and the cells it gains are taken from behind the
  // report: 9 gains four, so four blanks go; 26 gains three. A line end stops the removal, and a
  // shade character is one cell despite its several bytes.
  const LocationMaskCase cases[] = {
      {"x AT LINE  9 ::::::    y", "x AT LINE  ##### ::::::y"},
      {"x AT LINE  26 ::::::   y", "x AT LINE  ##### ::::::y"},
      {"x AT LINE  12345 ::::::y", "x AT LINE  ##### ::::::y"},
      {"x AT LINE  123456 ::::::y", "x AT LINE  ###### ::::::y"},
      {" OCCURED AT LINE  26    y", " OCCURED AT LINE  ##### y"},
      {"AT LINE  9 ::::::▒▒▒▒▒", "AT LINE  ##### ::::::▒"},
      {"AT LINE  9 ::\nnext", "AT LINE  ##### ::\nnext"},
      {"AIMED AT LINE OF SIGHT", "AIMED AT LINE OF SIGHT"},
      {"NO REPORT HERE", "NO REPORT HERE"},
  };
  for (const LocationMaskCase& c : cases) EXPECT_EQ(test::maskFailureLocations(c.shown), c.masked) << c.shown;
}

TEST(GoldenDumps, AGoldenMatchesWhereverTheFailureWasRaised) {
  // Masked, both reports keep one blank before the last word: 5 - 4 after the 9 and 4 - 3 after
  // the 26.
  const std::string atLine9 = "report AT LINE  9 ::::::     beneath\n";
  const std::string atLine26 = "report AT LINE  26 ::::::    beneath\n";
  const std::string changedBeneath = "report AT LINE  26 ::::::    BENEATH\n";
  test::ScratchFolder folder("golden");
  folder.put("report.txt", atLine26);
  test::expectGolden(atLine9, folder.path() / "report.txt");
  // The macro passes on exactly one nonfatal failure containing this text, so expectGolden must
  // report a difference without a fatal assertion.
  EXPECT_NONFATAL_FAILURE(test::expectGolden(changedBeneath, folder.path() / "report.txt"), "screen differs");
}

}  // namespace
}  // namespace quil
