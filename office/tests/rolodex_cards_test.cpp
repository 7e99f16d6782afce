/*
 * Checks the exact bytes of the rolodex cards, then which records a batch prints and how a CardRun
 * splits its output into jobs. Each test prints through a LinePrinter into a CapturePrinter, which
 * keeps the bytes and counts the jobs. The batch and run tests build their expected output from
 * nameCard and companyCard, so they rely on the layout tests to pin down a single card.
 */
#include "office/rolodex_cards.h"

#include <gtest/gtest.h>

#include "common/failure.h"
#include "common/harness/fake_devices.h"
#include "common/tests/record_files.h"
#include "office/tests/printed_lines.h"

namespace quil::test {
namespace {

const Record kAbernathy = addressRecord("Ms.", "Alice M.", "Abernathy", "Abernathy Floral Design",
                                        "12 Rose Lane", "Springfield, IL", "(217) 555-0142", "62704");

// The device has to be declared first: members are initialised in that order, and the printer is
// built on it.
struct Printer {
  CapturePrinter device;
  LinePrinter printer{device};
};

std::string nameCard(const PrintedAddress& a) {
  Printer p;
  printNameCard(p.printer, a);
  return p.device.output;
}
std::string companyCard(const PrintedAddress& a) {
  Printer p;
  printCompanyCard(p.printer, a);
  return p.device.output;
}

TEST(RolodexCard, TheSampleShowsWhereEachValueGoes) {
  Printer p;
  printSampleCard(p.printer);
  EXPECT_EQ(p.device.output, lineAt(20, "Telephone Number") + lineAt(5, "Last Name, First Name") +
                                 lineAt(5, "Company Name") + lineAt(5, "Street address") +
                                 lineAt(5, "City, State, Zip") + emptyLines(8));
  EXPECT_EQ(lineCount(p.device.output), 13);
}

TEST(RolodexCard, NameCard) {
  // Seven lines down to the city and six empty ones make 13, the pitch that keeps the next card in
  // place. Two blanks part the city from the zip.
  EXPECT_EQ(nameCard(kAbernathy), lineAt(20, "(217) 555-0142") + emptyLines(1) +
                                      lineAt(5, "Abernathy, Alice M.") + emptyLines(1) +
                                      lineAt(5, "Abernathy Floral Design") + lineAt(5, "12 Rose Lane") +
                                      lineAt(5, "Springfield, IL  62704") + emptyLines(6));
}

TEST(RolodexCard, NameCardWithoutTelephoneOrCompanyHasEmptyLinesThere) {
  Record a = kAbernathy;
  a.telephone = "";
  a.company = "";
  a.street = "";
  EXPECT_EQ(nameCard(a), emptyLines(2) + lineAt(5, "Abernathy, Alice M.") + emptyLines(2) + "    \r\n" +
                             lineAt(5, "Springfield, IL  62704") + emptyLines(6))
      << "the street is printed from column 5 even when empty";
}

TEST(RolodexCard, CompanyCard) {
  EXPECT_EQ(companyCard(kAbernathy), lineAt(20, "(217) 555-0142") + emptyLines(1) +
                                         lineAt(5, "Abernathy Floral Design") + lineAt(5, "12 Rose Lane") +
                                         lineAt(5, "Springfield, IL  62704") + emptyLines(1) +
                                         lineAt(5, "Contact: Alice M. Abernathy") + emptyLines(6));
}

TEST(RolodexCard, CompanyCardWithoutFirstNameHasAnEmptyLineSeven) {
  Record a = kAbernathy;
  a.firstName = "";
  a.telephone = "";
  EXPECT_EQ(companyCard(a), emptyLines(2) + lineAt(5, "Abernathy Floral Design") + lineAt(5, "12 Rose Lane") +
                                lineAt(5, "Springfield, IL  62704") + emptyLines(8));
}

TEST(RolodexCard, EveryCardIsThirteenLines) {
  Record empty;
  empty.lastName = "X";
  empty.company = "Y";
  for (const Record& a : {kAbernathy, empty}) {
    EXPECT_EQ(lineCount(nameCard(a)), 13);
    EXPECT_EQ(lineCount(companyCard(a)), 13);
  }
}

TEST(RolodexCards, EachKindLeavesOutRecordsWithoutItsValue) {
  Record companyOnly = kAbernathy;
  companyOnly.lastName = "";
  Record personOnly = kAbernathy;
  personOnly.company = "";
  personOnly.lastName = "Zimmer";
  // Zimmer stands before Abernathy to show that cards come out in the order of the records,
  // unsorted.
  const std::vector<PrintedAddress> records = {companyOnly, personOnly, kAbernathy};
  struct Case {
    CardKind kind;
    std::string bytes;
  };
  for (const Case& c : {Case{CardKind::Name, nameCard(personOnly) + nameCard(kAbernathy)},
                        Case{CardKind::Company, companyCard(companyOnly) + companyCard(kAbernathy)}}) {
    Printer p;
    printCards(p.printer, records, c.kind);
    EXPECT_EQ(p.device.output, c.bytes);
  }
}

TEST(CardRun, TheSampleIsAJobBeforeTheCardsJob) {
  Printer p;
  std::string sample;
  {
    Printer s;
    printSampleCard(s.printer);
    sample = s.device.output;
  }
  {
    // The run is destroyed before the checks, so a job added by its end would show in the count.
    CardRun run(p.printer);
    run.printSample();
    run.printAll({kAbernathy, kAbernathy}, CardKind::Company);
    run.finish();
  }
  EXPECT_EQ(p.device.output, sample + companyCard(kAbernathy) + companyCard(kAbernathy));
  ASSERT_EQ(p.device.jobs, 2);
  EXPECT_EQ(p.device.printed[0].bytes, sample);
}

TEST(CardRun, APrinterFailureEndsTheJob) {
  Printer p;
  p.device.failure = failure::kDeviceFault;
  p.device.sendsBeforeFailure = 20;
  // The exception skips finish and destroys the run on its way out; there must still be exactly
  // one job.
  EXPECT_THROW(
      {
        CardRun run(p.printer);
        run.printAll({kAbernathy, kAbernathy}, CardKind::Name);
      },
      Failure);
  EXPECT_EQ(p.device.jobs, 1);
}

}  // namespace
}  // namespace quil::test
