// Envelopes and labels through the screens: the printer bytes of whole runs,
// the samples, the single envelope of the record view, the letterhead in
// memory, and the failures on the way.

#include <gtest/gtest.h>

#include "calculator/calculator.h"
#include "main/tests/print_test_support.h"

namespace quil::test {
namespace {

// Compared at row 14, column 18 over 45 characters. The pause between envelopes writes its own 45
// characters at the same place, so a check there tells the two apart.
const std::string kPrompt = "Prepare printer and strike any key when ready";

// Builds the bytes expected for one envelope, 21 lines either way: without a letterhead 1 empty
// line, 6 of address block and 14 trailing; with one, 11 of return address, 6 and 4. The last
// envelope of a file run takes false for trailing and ends with its address block.
std::string envelope(int record, const std::optional<Letterhead>& from, bool trailing) {
  if (from) return returnAddress(*from) + addressBlock(record, 40) + (trailing ? emptyLines(4) : "");
  return emptyLines(1) + addressBlock(record, 40) + (trailing ? emptyLines(14) : "");
}

TEST(EnvelopeRun, ThreeRecordsFromTheFileWithPausesBetweenThem) {
  struct Case {
    const char* answer;
    std::optional<Letterhead> from;
  };
  // QUIL6 is written in both cases, so in the second the N alone must keep the return address off.
  for (const Case& c : {Case{"y", kLetterhead}, Case{"N", std::nullopt}}) {
    SCOPED_TRACE(c.answer);
    PrintSession s;
    s.writeFile("QUIL6", letterheadFile(kLetterhead));
    // 5 opens the Print menu, 2 picks envelopes and 1 the whole file; then come the return-address
    // answer and the key that starts printing.
    s.keys({"5", "2", "1", c.answer, " "});
    EXPECT_EQ(s.printer.output, envelope(1, c.from, true));
    EXPECT_EQ(lineCount(s.printer.output), 21);
    EXPECT_EQ(s.text(14, 18, 45), "Load next Envelope--Press any key to continue");
    s.keys({" "});
    // Two envelopes of 21 lines are out, and the run waits again before the third.
    EXPECT_EQ(lineCount(s.printer.output), 42);
    EXPECT_EQ(s.text(14, 18, 20), "Load next Envelope--");
    s.keys({" "});
    EXPECT_EQ(s.printer.output,
              envelope(1, c.from, true) + envelope(2, c.from, true) + envelope(3, c.from, false))
        << "the third ends with its address block";
    EXPECT_EQ(s.printer.jobs, 1) << "the whole run is one print job";
    EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses") << "no pause after the last: the main menu";
    EXPECT_EQ(s.text(1, 14, 3), "▄██") << "drawn in full";
    EXPECT_EQ(s.files().openCount(), 0u);
  }
}

TEST(EnvelopeRun, PrintsTheFileAsLastFiledNotTheRecordsInMemory) {
  PrintSession s(std::vector<Record>{threeAddressees()[1]});
  // Changed in the table but not in the file, so a run that read memory would print this name.
  // Table positions start at 1, while threeAddressees() counts from 0: its index 1 is the
  // addressee of envelope(2).
  s.block().recordTable[1].lastName = "Changed";
  s.keys({"5", "2", "1", "n", " "});
  EXPECT_EQ(s.printer.output, envelope(2, std::nullopt, false));
}

TEST(EnvelopeRun, TheSelectionIsPrintedAfterTheSubsetNotice) {
  PrintSession s;
  const auto records = threeAddressees();
  // Filed as third, then first, so the output shows that the run keeps the order of QUIL7.
  s.writeFile("QUIL7", addressFile({records[2], records[0]}));
  s.keys({"5", "2", "2"});
  EXPECT_EQ(s.text(11, 27, 30), "This function assumes that you");
  s.keys({"p", "n", " ", " "});
  EXPECT_EQ(s.printer.output, envelope(3, std::nullopt, true) + envelope(1, std::nullopt, false));
}

TEST(EnvelopeRun, ARecordCutShortByTheEndOfTheFileIsPrintedWithWhatItHas) {
  PrintSession s;
  const auto records = threeAddressees();
  std::string bytes = addressFile({records[1]});
  // The end mark comes off so that a second record can follow the first; it goes back after the
  // last name, where that record breaks off.
  bytes.pop_back();
  bytes += "9\r\n\r\nDee\r\nDunn\r\n\x1A";  // number, title, first and last name only
  s.writeFile("TEST.DAT", bytes);
  s.keys({"5", "2", "1", "n", " ", " "});
  // The short record still fills a whole block after its leading empty line: the name, a line with
  // just the blanks between the missing parts, and four empty lines, 6 in all.
  EXPECT_EQ(s.printer.output, envelope(2, std::nullopt, true) + emptyLines(1) + lineAt(40, "Dee Dunn") +
                                  lineAt(40, "  ") + emptyLines(4))
      << "the city and zip of the record before are not carried over";
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

TEST(LabelRun, SixLinesEachOneAfterTheOtherWithoutPauses) {
  PrintSession s;
  s.keys({"5", "5", "1"});
  EXPECT_EQ(s.text(14, 18, 45), kPrompt) << "no return-address question for labels";
  EXPECT_EQ(s.text(16, 20, 37), "<S> for Sample Label to align Printer");
  // One key starts the run and no other is given, so all three labels must come out without a
  // wait.
  s.keys({" "});
  EXPECT_EQ(s.printer.output, addressBlock(1, 1) + addressBlock(2, 1) + addressBlock(3, 1));
  EXPECT_EQ(lineCount(s.printer.output), 18);
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
}

TEST(AlignmentSample, EachSIsAJobOfItsOwnSentBeforeTheRun) {
  struct Case {
    const char* item;
    std::string run;
  };
  for (const Case& c : {Case{"5", addressBlock(1, 1) + addressBlock(2, 1) + addressBlock(3, 1)},
                        Case{"2", envelope(1, std::nullopt, false)}}) {
    SCOPED_TRACE(c.item);
    // The envelope case gets a single record: with three, the run would stop at the first pause
    // and the keys below would not finish it.
    PrintSession s(c.item[0] == '2' ? std::vector<Record>{threeAddressees()[0]} : threeAddressees());
    s.keys({"5", c.item, "1"});
    // Envelopes have the return-address question before the printer prompt; labels go straight to
    // the prompt.
    if (c.item[0] == '2') s.keys({"n"});
    s.keys({"S"});
    EXPECT_EQ(s.printer.output, alignmentSample());
    EXPECT_EQ(s.printer.jobs, 1) << "the sample reached the printer to line the paper up by";
    EXPECT_EQ(s.text(14, 18, 45), kPrompt) << "back at the prompt";
    s.keys({"s"});
    EXPECT_EQ(s.printer.output, alignmentSample() + alignmentSample());
    EXPECT_EQ(s.printer.jobs, 2);
    // At this prompt x is simply a key other than S, so it starts the run.
    s.keys({"x"});
    EXPECT_EQ(s.printer.output, alignmentSample() + alignmentSample() + c.run);
    // An ASSERT, because index 2 below needs three jobs: two samples, then the run.
    ASSERT_EQ(s.printer.printed.size(), 3u);
    EXPECT_EQ(s.printer.printed[2].bytes, c.run) << "the run is one job of its own";
  }
}

TEST(RecordViewEnvelope, PrintsOneEnvelopeWithItsTrailingLinesAndReturnsToTheView) {
  PrintSession s;
  s.writeFile("QUIL6", letterheadFile(kLetterhead));
  // 4 opens the Search menu and 1 the number prompt; 3 and Enter open that record's view, and p
  // asks for its envelope.
  s.keys({"4", "1", "3", keys::enter, "p"});
  EXPECT_EQ(s.text(14, 18, 41), "Do you want a return address printed? [Y]");
  // Enter counts as yes, since the question takes any key but N that way.
  s.keys({keys::enter, " "});
  // The trailing lines are expected although no envelope follows, unlike after the last one of a
  // file run.
  EXPECT_EQ(s.printer.output, envelope(3, kLetterhead, true));
  EXPECT_EQ(lineCount(s.printer.output), 21);
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(s.text(5, 15, 4), "Cole") << "the view of the same record";
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
  s.keys({"P", "n", " "});
  EXPECT_EQ(s.printer.output, envelope(3, kLetterhead, true) + envelope(3, std::nullopt, true));
}

TEST(RecordViewEnvelope, TheHiddenXPrintsThePrintRecordAgainAndShowsTheView) {
  PrintSession s;
  // p fills the print record with record 2. Esc then goes from the view to the main menu, as no
  // record list opened it.
  s.keys({"4", "1", "2", keys::enter, "p", "n", " ", keys::esc});
  s.printer.output.clear();
  // The lower-case x gets a beep and the menu keeps waiting, so X can follow without 5, 5 again.
  s.keys({"5", "5", "x"});
  EXPECT_EQ(s.shortBeeps(), 1) << "only a capital X";
  s.keys({"X", " "});
  // X was pressed under the label item, so the record comes out as a label at column 1, not as an
  // envelope.
  EXPECT_EQ(s.printer.output, addressBlock(2, 1));
  EXPECT_EQ(s.text(5, 15, 5), "Baker") << "the view of the current position";
}

TEST(Letterhead, ReadOnceForTwoEnvelopeRunsAndAgainAfterAChain) {
  PrintSession s(std::vector<Record>{threeAddressees()[1]});
  s.add("QUIL10", runCalculator);
  s.writeFile("QUIL6", letterheadFile(kLetterhead));
  s.keys({"5", "2", "1", "y", " "});
  Letterhead changed = kLetterhead;
  changed.companyName = "Changed on Disk";
  // Rewritten between two runs with no chain in between, so the second output tells the letterhead
  // in memory from the one on disk.
  s.writeFile("QUIL6", letterheadFile(changed));
  s.keys({"5", "2", "1", "y", " "});
  EXPECT_EQ(s.printer.output, envelope(2, kLetterhead, false) + envelope(2, kLetterhead, false))
      << "the second run uses the letterhead in memory";
  s.printer.output.clear();
  // 8 chains to the calculator and its Esc chains back to QUIL11, which starts with no letterhead
  // in memory.
  s.keys({"8", keys::esc});
  ASSERT_EQ(s.chains(), (std::vector<std::string>{"QUIL10", "QUIL11"}));
  s.keys({"5", "2", "1", "y", " "});
  EXPECT_EQ(s.printer.output, envelope(2, changed, false)) << "a chain empties the letterhead in memory";
}

TEST(Letterhead, WithoutACompanyNameIsReadAgainAtEveryGet) {
  PrintSession s(std::vector<Record>{threeAddressees()[1]});
  Letterhead noCompany = kLetterhead;
  // With an empty company name the letterhead in memory does not count as read, so the second run
  // picks up the rewritten QUIL6, where the test above still gets the old one.
  noCompany.companyName.clear();
  s.writeFile("QUIL6", letterheadFile(noCompany));
  s.keys({"5", "2", "1", "y", " "});
  EXPECT_EQ(s.printer.output, envelope(2, noCompany, false));
  s.writeFile("QUIL6", letterheadFile(kLetterhead));
  s.keys({"5", "2", "1", "y", " "});
  EXPECT_EQ(s.printer.output, envelope(2, noCompany, false) + envelope(2, kLetterhead, false));
}

// The box of the main program's error handler, then the main menu.
void expectErrorBox(MainSession& s, const std::string& message) {
  // The length of the message sets how much of row 12 is compared, so its leading and trailing
  // blanks must match too.
  EXPECT_EQ(s.text(12, 24, static_cast<int>(message.size())), message);
  EXPECT_EQ(s.text(14, 20, 48), ":::::      PRESS ANY KEY TO CONTINUE      ::::::");
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(s.files().openCount(), 0u);
}

TEST(EnvelopeRunFailures, SelectedWithoutASelectionOrAnEmptyOne) {
  PrintSession missing;
  // QUIL7 does not exist here, and the error comes right after p, before the return-address
  // question.
  missing.keys({"5", "2", "2", "p"});
  expectErrorBox(missing, "  BAD FILE NAME. PLEASE TRY AGAIN ");
  EXPECT_EQ(missing.printer.output, "");

  PrintSession empty;
  empty.writeFile("QUIL7", "\x1A");
  // A file with nothing but the end mark gets past the notice; the error comes after the key at
  // the printer prompt.
  empty.keys({"5", "5", "2", "p", " "});
  expectErrorBox(empty, " THIS FILE HAS NO DATA IN IT     ");
  EXPECT_EQ(empty.printer.output, "");
  EXPECT_EQ(empty.printer.jobs, 0) << "nothing was printed, so no job reached the printer";
}

TEST(EnvelopeRunFailures, AReturnAddressWantedWithoutTheLetterheadFile) {
  PrintSession s;
  // QUIL6 is not written here, and y reads it at once, so the error comes before the printer
  // prompt.
  s.keys({"5", "2", "1", "y"});
  expectErrorBox(s, "  BAD FILE NAME. PLEASE TRY AGAIN ");
  EXPECT_EQ(s.printer.output, "");
}

// The record view's P fills the print record before anything is asked, so
// the hidden X prints that record even when its own envelope never came out.
TEST(EnvelopeRunFailures, APThatFailedAtTheReturnAddressStillFilledThePrintRecord) {
  PrintSession s;
  s.keys({"4", "1", "2", keys::enter, "p", "y"});
  expectErrorBox(s, "  BAD FILE NAME. PLEASE TRY AGAIN ");
  s.keys({"5", "5", "X", " "});
  EXPECT_EQ(s.printer.output, addressBlock(2, 1));
}

TEST(EnvelopeRunFailures, APrinterFailingMidRunIsNotResumed) {
  struct Case {
    int code;
    std::string message;
  };
  for (const Case& c :
       {Case{27, "  PRINTER IS OUT OF PAPER  "}, Case{24, "  CHECK YOUR PRINTER OR MODEM  "}}) {
    SCOPED_TRACE(c.code);
    PrintSession s;
    s.writeFile("QUIL6", letterheadFile(kLetterhead));
    // The last two keys start the run and pass the first pause, so two envelopes are out and the
    // third waits for its key.
    s.keys({"5", "2", "1", "y", " ", " "});
    const std::string before = s.printer.output;
    EXPECT_EQ(lineCount(before), 42);
    s.printer.failure = c.code;
    // Set while the run waits at its second pause, so the failure falls within the third envelope,
    // after three more sends.
    s.printer.sendsBeforeFailure = 3;
    s.keys({" "});
    EXPECT_EQ(s.printer.jobs, 1) << "the print job is ended";
    expectErrorBox(s, c.message);
    s.printer.failure.reset();
    // Measured after the failure, so whatever part of the third envelope got through stays out of
    // the comparison below.
    const std::size_t printed = s.printer.output.size();
    s.keys({"5", "5", "1", " "});
    EXPECT_EQ(s.printer.output.substr(printed), addressBlock(1, 1) + addressBlock(2, 1) + addressBlock(3, 1))
        << "the next run starts afresh, and labels carry no return address";
  }
}

}  // namespace
}  // namespace quil::test
