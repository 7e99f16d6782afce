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

TEST(PrintJob, EndsOnceWhenFinished) {
  test::CapturePrinter device;
  LinePrinter printer(device);
  {
    PrintJob job(printer);
    printer.printLine("a");
    printer.printLine("b");
    job.finish();
  }
  EXPECT_EQ(device.jobs, 1) << "finished once, not again when it goes out of scope";
  EXPECT_EQ(device.output, "a\r\nb\r\n");
}

// A job that sends nothing starts no printer command: a run left at its
// prompt leaves no blank page. A piece printed alone in the middle of a run
// reaches the printer at once, and the run goes on as a job after it.
TEST(PrintJob, OnlyWhatWasSentIsAJobAndAPieceAloneIsOneAtOnce) {
  test::CapturePrinter device;
  LinePrinter printer(device);
  {
    PrintJob nothing(printer);
    nothing.finish();
  }
  { PrintJob unwound(printer); }
  EXPECT_EQ(device.jobs, 0);
  {
    PrintJob run(printer);
    PrintJob::printAlone(printer, PrintForm::Page, [](LinePrinter& p) { p.printLine("XXX"); });
    EXPECT_EQ(device.jobs, 1);
    printer.printLine("a");
    run.finish();
  }
  ASSERT_EQ(device.printed.size(), 2u);
  EXPECT_EQ(device.printed[0].bytes, "XXX\r\n");
  EXPECT_EQ(device.printed[1].bytes, "a\r\n");
}

TEST(PrintJob, EndsWhenAFailureUnwindsTheRun) {
  test::CapturePrinter device;
  device.failure = failure::kDeviceTimeout;
  device.sendsBeforeFailure = 1;
  LinePrinter printer(device);
  try {
    PrintJob job(printer);
    printer.print("ab");
    printer.printLine("c");
    FAIL() << "the second send fails";
  } catch (const Failure& f) {
    EXPECT_EQ(f.code(), failure::kDeviceTimeout);
  }
  EXPECT_EQ(device.jobs, 1);
  EXPECT_EQ(printer.column(), 1) << "the next job starts at column 1";
}

// A run is printing from its first byte until its job ends; the end is told
// (so that keys typed meanwhile can be thrown away), also when a failure
// ends it. Lines printed outside a run (a calculator tape) are no run.
TEST(PrintJob, IsARunPrintingFromItsFirstByteAndItsEndIsTold) {
  struct Case {
    const char* what;
    bool printSomething;
    bool fail;
    int told;
  };
  for (const Case& c : {Case{"a run that printed", true, false, 1}, Case{"a run that failed", true, true, 1},
                        Case{"a run that printed nothing", false, false, 0}}) {
    SCOPED_TRACE(c.what);
    test::CapturePrinter device;
    LinePrinter printer(device);
    int told = 0;
    printer.afterRun([&] {
      EXPECT_FALSE(printer.runPrinting()) << "told once the job has ended";
      ++told;
    });
    try {
      PrintJob job(printer);
      EXPECT_FALSE(printer.runPrinting());
      if (c.printSomething) printer.printLine("a");
      EXPECT_EQ(printer.runPrinting(), c.printSomething);
      if (c.fail) device.closeFailure = failure::kDeviceTimeout;
      job.finish();
    } catch (const Failure&) {
    }
    EXPECT_EQ(told, c.told);
  }
  test::CapturePrinter device;
  LinePrinter tape(device);
  int told = 0;
  tape.afterRun([&] { ++told; });
  tape.printLine("12.00 +");
  EXPECT_FALSE(tape.runPrinting());
  tape.close();
  EXPECT_EQ(told, 0);
}

// The paper goes to the device before the first bytes of each job: the
// job's own, the run's again after a piece printed alone inside it, and
// sheets outside any job.
TEST(PrintJob, NamesItsPaperBeforeItsFirstBytes) {
  test::CapturePrinter device;
  LinePrinter printer(device);
  {
    PrintJob run(printer, PrintForm::Rolodex);
    PrintJob::printAlone(printer, PrintForm::Label, [](LinePrinter& p) { p.printLine("sample"); });
    printer.printLine("card");
    run.finish();
  }
  printer.printLine("tape");
  printer.close();
  std::vector<std::string> forms;
  for (const auto& job : device.printed) forms.push_back(job.form);
  EXPECT_EQ(forms, (std::vector<std::string>{"label", "rolodex", "page"}));
}

}  // namespace
}  // namespace quil
