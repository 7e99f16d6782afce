#include "common/line_printer.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/harness/fake_devices.h"

namespace quil {
namespace {

TEST(LinePrinter, LinesEndInCrLfAndColumnsCountPrintableCharacters) {
  test::CapturePrinter device;
  LinePrinter printer(device);
  printer.print(
      "\x1B"
      "E"
      "ab");
  EXPECT_EQ(printer.column(), 4) << "the escape is not a column, E and the letters are";
  printer.tab(10);
  printer.printLine("x");
  printer.print("a\nb");
  printer.tab(0);
  EXPECT_EQ(device.output,
            "\x1B"
            "Eab      x\r\na\nb\r\n");
}

TEST(LinePrinter, FailuresComeThroughWithTheirCodes) {
  test::CapturePrinter device;
  device.failure = failure::kOutOfPaper;
  LinePrinter printer(device);
  try {
    printer.printLine("x");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), 27);
  }
  EXPECT_EQ(device.output, "");
}

}  // namespace
}  // namespace quil
