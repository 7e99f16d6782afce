/*
 * Checks envelopes, labels and the alignment sample byte by byte, and how an address run gathers
 * them into print jobs. The tests print through a LinePrinter onto a CapturePrinter and compare
 * the captured output, its line count and the number of jobs. The two records and the return
 * address below are shared by the tests; a test that needs a variant changes a copy.
 */
#include "office/address_printing.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/failure.h"
#include "common/harness/fake_devices.h"
#include "common/tests/record_files.h"
#include "office/tests/printed_lines.h"

namespace quil::test {
namespace {

// Has a value in each address field, so its block shows the full five lines. The telephone comes
// before the zip code in the arguments.
const Record kAbernathy = addressRecord("Ms.", "Alice M.", "Abernathy", "Abernathy Floral Design",
                                        "12 Rose Lane", "Springfield, IL", "(217) 555-0142", "62704");
// Title, company and street are empty, which leaves two lines: the name and the city with its zip
// code.
const Record kBare = addressRecord("", "Bob", "Baker", "", "", "Decatur, IL", "", "62521");
// The telephone is given here but must not turn up on an envelope: the expected return address has
// three lines.
const Letterhead kQuil{"N", "Quil Office Services", "100 Main Street", "Springfield, IL 62701",
                       "(217) 555-0100"};

// Members are built in the order they are declared, so the device has to stand before the printer
// that is made from it.
struct Printer {
  CapturePrinter device;
  LinePrinter printer{device};
};

// Five lines and an empty one: the address block takes six lines on an envelope just as on a
// label.
const std::string kAbernathyEnvelopeBlock =
    lineAt(40, "Alice M. Abernathy") + lineAt(40, "Ms.") + lineAt(40, "Abernathy Floral Design") +
    lineAt(40, "12 Rose Lane") + lineAt(40, "Springfield, IL  62704") + emptyLines(1);

TEST(Envelope, WithReturnAddressIsTwentyOneLines) {
  Printer p;
  printEnvelope(p.printer, kAbernathy, kQuil, true);
  // 3 lines of return address, 8 empty, 6 of the block and 4 after it make 21.
  EXPECT_EQ(p.device.output,
            "Quil Office Services\r\n"
            "100 Main Street\r\n"
            "Springfield, IL 62701\r\n" +
                emptyLines(8) + kAbernathyEnvelopeBlock + emptyLines(4));
  EXPECT_EQ(lineCount(p.device.output), 21);
}

TEST(Envelope, WithoutReturnAddressIsTwentyOneLines) {
  Printer p;
  printEnvelope(p.printer, kAbernathy, std::nullopt, true);
  // 1 empty line, 6 of the block and 14 after it make 21 again, so both forms advance the paper by
  // the same amount.
  EXPECT_EQ(p.device.output, emptyLines(1) + kAbernathyEnvelopeBlock + emptyLines(14));
  EXPECT_EQ(lineCount(p.device.output), 21);
}

TEST(Envelope, TheLastOfAFileRunEndsWithItsAddressBlock) {
  struct Case {
    std::optional<Letterhead> returnAddress;
    int lines;
  };
  // With false the lines after the block are left out: 21 - 4 = 17 with a return address, 21 - 14
  // = 7 without.
  for (const Case& c : {Case{kQuil, 17}, Case{std::nullopt, 7}}) {
    Printer p;
    printEnvelope(p.printer, kAbernathy, c.returnAddress, false);
    EXPECT_EQ(lineCount(p.device.output), c.lines);
    EXPECT_TRUE(p.device.output.ends_with(kAbernathyEnvelopeBlock));
  }
}

TEST(Label, OptionalLinesAreLeftOutAndTheBlockIsPaddedToSix) {
  struct Case {
    const char* name;
    Record address;
    std::string bytes;
  };
  Record oneBlank = kBare;
  oneBlank.title = " ";
  // Two blanks are longer than the single blank that is left out and compare above it, so this
  // title counts as a value.
  Record twoBlanks = kBare;
  twoBlanks.title = "  ";
  Record noCompany = kAbernathy;
  noCompany.company = "";
  Record blankStreet = kAbernathy;
  blankStreet.street = " ";
  // The name line is never left out. It joins the two names with a blank, and that blank is what
  // remains when both are empty.
  Record noNames = kBare;
  noNames.firstName = noNames.lastName = "";
  // Whatever is left out above is made up in empty lines below: two printed lines are followed by
  // four, four lines by two.
  const std::vector<Case> cases = {
      {"every line", kAbernathy,
       "Alice M. Abernathy\r\nMs.\r\nAbernathy Floral Design\r\n12 Rose Lane\r\nSpringfield, IL  "
       "62704\r\n\r\n"},
      {"empty title, company and street", kBare, "Bob Baker\r\nDecatur, IL  62521\r\n" + emptyLines(4)},
      {"a title of one blank is skipped", oneBlank, "Bob Baker\r\nDecatur, IL  62521\r\n" + emptyLines(4)},
      {"a title of two blanks is printed", twoBlanks,
       "Bob Baker\r\n  \r\nDecatur, IL  62521\r\n" + emptyLines(3)},
      {"no company", noCompany,
       "Alice M. Abernathy\r\nMs.\r\n12 Rose Lane\r\nSpringfield, IL  62704\r\n" + emptyLines(2)},
      {"a street of one blank", blankStreet,
       "Alice M. Abernathy\r\nMs.\r\nAbernathy Floral Design\r\nSpringfield, IL  62704\r\n" + emptyLines(2)},
      {"no names: the name line is one blank", noNames, " \r\nDecatur, IL  62521\r\n" + emptyLines(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printer p;
    printLabel(p.printer, c.address);
    EXPECT_EQ(p.device.output, c.bytes);
    EXPECT_EQ(lineCount(p.device.output), 6);
  }
}

TEST(Label, OnEnvelopesTheSameRulesApplyFromColumnForty) {
  Record twoBlanks = kBare;
  twoBlanks.title = "  ";
  Printer p;
  printEnvelope(p.printer, twoBlanks, std::nullopt, false);
  // Three lines of address are padded with three empty ones to the six of the block; nothing
  // follows it, as the flag is false.
  EXPECT_EQ(p.device.output, emptyLines(1) + lineAt(40, "Bob Baker") + lineAt(40, "  ") +
                                 lineAt(40, "Decatur, IL  62521") + emptyLines(3));
}

TEST(AlignmentSample, IsFiveLinesOfThirtyXAndAnEmptyLine) {
  Printer p;
  printAlignmentSample(p.printer);
  const std::string x30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\r\n";
  EXPECT_EQ(p.device.output, x30 + x30 + x30 + x30 + x30 + "\r\n");
}

TEST(AddressRun, ThreeEnvelopesFromAFileAreOneJobWithoutLinesAfterTheLast) {
  Printer p;
  {
    // The run is destroyed before the final counts are read, so a further job sent on destruction
    // would show up in them.
    AddressRun run(p.printer, AddressRun::Item::Envelope, kQuil);
    run.printSample();
    run.printSample();
    EXPECT_EQ(p.device.jobs, 2) << "each sample is sent as a job of its own";
    // The flag marks the last item of the run. Its sense is the reverse of the one printEnvelope
    // takes: true here leaves out the lines after the block.
    run.print(kAbernathy, false);
    run.print(kBare, false);
    EXPECT_EQ(p.device.jobs, 2) << "nothing ends the job while the run goes on";
    run.print(kAbernathy, true);
    run.finish();
  }
  EXPECT_EQ(p.device.jobs, 3);
  const std::string header =
      "Quil Office Services\r\n100 Main Street\r\nSpringfield, IL 62701\r\n" + emptyLines(8);
  const std::string x30 = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\r\n";
  const std::string samples = x30 + x30 + x30 + x30 + x30 + "\r\n";
  // In the middle envelope the first four empty lines pad the two address lines to six, and the
  // next four are those that follow the block.
  EXPECT_EQ(p.device.output, samples + samples + header + kAbernathyEnvelopeBlock + emptyLines(4) + header +
                                 lineAt(40, "Bob Baker") + lineAt(40, "Decatur, IL  62521") + emptyLines(4) +
                                 emptyLines(4) + header + kAbernathyEnvelopeBlock);
  EXPECT_EQ(lineCount(p.device.output), 6 + 6 + 21 + 21 + 17);
}

TEST(AddressRun, TheSingleEnvelopeOfTheRecordViewKeepsItsTrailingLines) {
  Printer p;
  // Made without a return address, so the output starts with one empty line. The item is not
  // marked as the last, which keeps the 14 lines after it.
  AddressRun run(p.printer, AddressRun::Item::Envelope);
  run.print(kAbernathy, false);
  run.finish();
  EXPECT_EQ(p.device.output, emptyLines(1) + kAbernathyEnvelopeBlock + emptyLines(14));
  EXPECT_EQ(p.device.jobs, 1);
}

TEST(AddressRun, LabelsNeverCarryAReturnAddress) {
  Printer p;
  // A return address is handed over on purpose, to show that labels ignore it. The flag for the
  // last item makes no difference to them either.
  AddressRun run(p.printer, AddressRun::Item::Label, kQuil);
  run.print(kBare, false);
  run.print(kBare, true);
  run.finish();
  const std::string label = "Bob Baker\r\nDecatur, IL  62521\r\n" + emptyLines(4);
  EXPECT_EQ(p.device.output, label + label) << "the next label follows at once";
}

TEST(AddressRun, APrinterFailureEndsTheJobAndIsPassedOn) {
  Printer p;
  p.device.failure = failure::kOutOfPaper;
  p.device.sendsBeforeFailure = 25;
  int code = 0;
  // The run lives inside the try block, so unwinding destroys it before the handler runs. The job
  // has to be ended on that way, without hiding the failure that caused it.
  try {
    AddressRun run(p.printer, AddressRun::Item::Envelope);
    run.print(kAbernathy, false);
    run.print(kAbernathy, false);
    run.finish();
  } catch (const Failure& f) {
    code = f.code();
  }
  EXPECT_EQ(code, failure::kOutOfPaper);
  EXPECT_EQ(p.device.jobs, 1) << "the job is ended, the run not resumed";
}

TEST(AddressBlockLines, AreTheLinesTheBlockPrintsWithTheValueEachHolds) {
  Record twoBlanks = kBare;
  twoBlanks.title = "  ";
  const auto parts = [](const PrintedAddress& address) {
    std::vector<std::pair<AddressPart, std::string>> found;
    // The text is copied into a string of its own, so the pairs stay valid after the address lines
    // are gone.
    for (const AddressLine& line : addressBlockLines(address)) found.emplace_back(line.part, line.text);
    return found;
  };
  EXPECT_EQ(parts(kAbernathy), (std::vector<std::pair<AddressPart, std::string>>{
                                   {AddressPart::Name, "Alice M. Abernathy"},
                                   {AddressPart::Title, "Ms."},
                                   {AddressPart::Company, "Abernathy Floral Design"},
                                   {AddressPart::Street, "12 Rose Lane"},
                                   {AddressPart::CityZip, "Springfield, IL  62704"},
                               }));
  // A part that is left out has no entry at all, and the padding of the printed block does not
  // appear here.
  EXPECT_EQ(parts(twoBlanks), (std::vector<std::pair<AddressPart, std::string>>{
                                  {AddressPart::Name, "Bob Baker"},
                                  {AddressPart::Title, "  "},
                                  {AddressPart::CityZip, "Decatur, IL  62521"},
                              }));
}

}  // namespace
}  // namespace quil::test
