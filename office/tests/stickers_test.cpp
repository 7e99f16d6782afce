/*
 * Checks the bytes of one sticker, how a typed count becomes a number of stickers, and how a
 * StickerRun divides its output into jobs. Everything is compared with kSticker, the six lines
 * that kText prints as, captured by a CapturePrinter behind the LinePrinter.
 */
#include "office/stickers.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/failure.h"
#include "common/harness/fake_devices.h"
#include "office/tests/printed_lines.h"

namespace quil::test {
namespace {

const StickerText kText{{"FRAGILE", "Handle with care", "This side up", "", "Quil Office Services"}};
// \x0E switches to double width for one line. It stands in its own literal because the F of
// FRAGILE would be read as another hex digit. The empty fourth text keeps its line, and a sixth,
// empty line fills the pitch.
const std::string kSticker =
    "\x0E"
    "FRAGILE\r\nHandle with care\r\nThis side up\r\n\r\nQuil Office Services\r\n\r\n";

struct Printer {
  CapturePrinter device;
  LinePrinter printer{device};
};

TEST(Sticker, IsSixLinesWithTheFirstDoubleWidth) {
  Printer p;
  printSticker(p.printer, kText);
  EXPECT_EQ(p.device.output, kSticker);
  EXPECT_EQ(lineCount(p.device.output), 6);
}

TEST(Sticker, TheCountPrintsItsWholePart) {
  struct Case {
    double count;
    int stickers;
  };
  // The fraction is cut off, not rounded: 2.999 gives 2. Negative counts and NaN print nothing.
  for (const Case& c : std::vector<Case>{{1, 1},
                                         {3, 3},
                                         {2.5, 2},
                                         {2.999, 2},
                                         {0.5, 0},
                                         {0, 0},
                                         {-1, 0},
                                         {-2.5, 0},
                                         {std::numeric_limits<double>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.count);
    Printer p;
    printStickers(p.printer, kText, c.count);
    std::string expected;
    for (int i = 0; i < c.stickers; ++i) expected += kSticker;
    EXPECT_EQ(p.device.output, expected);
  }
}

TEST(StickerRun, TheSampleIsAJobBeforeTheStickersJob) {
  Printer p;
  {
    StickerRun run(p.printer, kText);
    run.printSample();
    // Checked while the run is still open, so the sample cannot be waiting for finish.
    EXPECT_EQ(p.device.jobs, 1) << "sent at once";
    run.printCopies(2);
    run.finish();
  }
  EXPECT_EQ(p.device.output, kSticker + kSticker + kSticker);
  ASSERT_EQ(p.device.jobs, 2);
  EXPECT_EQ(p.device.printed[1].bytes, kSticker + kSticker);
}

TEST(StickerRun, AZeroCountAfterASampleMakesNoSecondJob) {
  Printer p;
  {
    StickerRun run(p.printer, kText);
    run.printSample();
    run.printCopies(0);
    run.finish();
  }
  EXPECT_EQ(p.device.output, kSticker);
  EXPECT_EQ(p.device.jobs, 1);
}

TEST(StickerRun, APrinterFailureEndsTheJob) {
  Printer p;
  p.device.failure = failure::kDeviceTimeout;
  // Eight lines are the six of the first sticker and two of the second.
  p.device.sendsBeforeFailure = 8;
  EXPECT_THROW(
      {
        StickerRun run(p.printer, kText);
        run.printCopies(5);
      },
      Failure);
  EXPECT_EQ(p.device.jobs, 1);
  EXPECT_EQ(p.device.output, kSticker +
                                 "\x0E"
                                 "FRAGILE\r\nHandle with care\r\n")
      << "the ninth line is refused";
}

}  // namespace
}  // namespace quil::test
