/*
 * Prints form letters through LinePrinter into a CapturePrinter and compares the captured output,
 * control characters included, with text built from lineAt and emptyLines. The Letters fixture
 * supplies the scratch folder, the printer and a log of the pauses; a test writes its letter file
 * there, then prints one record with print or a whole working file with printFromFile. Smaller
 * tests call the margin, key, merge and salutation functions directly. The failure tests also look
 * at the job count and the number of open files, which must come out right when a run breaks off
 * halfway.
 */
#include "office/form_letter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "common/address_file.h"
#include "common/failure.h"
#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "common/tests/record_files.h"
#include "office/tests/letter_test_folder.h"
#include "office/tests/printed_lines.h"

namespace quil::test {
namespace {

// The full case: title, company, street and salutation are filled, and 12-31-85 is a valid date,
// so *EX prints it as December 31, 1985.
const Record kAbernathy =
    letterRecord(addressRecord("Ms.", "Alice M.", "Abernathy", "Abernathy Floral Design", "12 Rose Lane",
                               "Springfield, IL", "(217) 555-0142", "62704"),
                 "125.00", "12-31-85", "Ms. Abernathy");
// The sparse case: without a title the name prints as Bob Baker with no comma, and the empty
// salutation turns into Dear Sir.
const Record kBaker = letterRecord(addressRecord("", "Bob", "Baker", "", "", "Decatur, IL", "", "62521"),
                                   "40.00", "06-30-87", "");
// There is no month 13, so this expiration date cannot be written out and prints as stored,
// 13-01-90.
const Record kCarver = letterRecord(addressRecord("Dr.", "Carol", "Carver", "Carver Clinic", "9 Elm Street",
                                                  "Peoria, IL", "(309) 555-0199", "61602"),
                                    "0.00", "13-01-90", "Dr. Carver");
// The leading N is the dot matrix key, so the company prints in normal width unless a test changes
// the key.
const Letterhead kAcme{"N", "ACME", "100 Main Street", "Springfield, IL 62701", "(217) 555-0100"};

constexpr const char* kToday = "12-20-2026";
const std::string kReset = "\x1b@";
// The literal is split after \x1b because a hex escape takes in every hex digit that follows it;
// unsplit, E100 would become part of the escape. The literals below are split before ACME, E and F
// for the same reason.
const std::string kEmphasizedStreet =
    "\x1b"
    "E100 Main Street";
// \x1a marks the end of the letter. The *VA line makes each letter printed from this text show a
// merged value as well.
const std::string kThanks = "Thank you for your order.\r\nYour balance is *VA dollars.\r\n\x1a";

struct Letters {
  LetterTestFolder folder;
  // The device has to be declared before the printer, since members are built in this order and
  // the printer is constructed from it.
  CapturePrinter device;
  LinePrinter printer{device};
  std::vector<std::string> pauses;

  // Both callbacks hold this, so the Letters object must stay in place and outlive the run that
  // uses them. The flag given to the second one tells a stop for loading a sheet from a plain stop
  // between letters.
  LetterPauses recordingPauses() {
    return {[this] { pauses.push_back("new sheet"); },
            [this](bool loadSheet) { pauses.push_back(loadSheet ? "load next sheet" : "next letter"); }};
  }
  // Only sets the fixed date. The caller still has to print and then call finish, which lets a
  // test choose between one record and a working file.
  std::unique_ptr<FormLetterRun> run(const FormLetter& letter) {
    auto run = std::make_unique<FormLetterRun>(printer, folder.files, letter, recordingPauses());
    run->setDate(kToday);
    return run;
  }
  // One letter as a single run prints it: the reset, the letter.
  std::string printOne(const FormLetter& letter, const LetterRecipient& recipient) {
    FormLetterRun run(printer, folder.files, letter, recordingPauses());
    run.setDate(kToday);
    // When print fails, finish is skipped and only the run's destructor is left to clean up; the
    // failure tests rely on that for the job count and the closed files.
    run.print(recipient);
    run.finish();
    return device.output;
  }
};

// Without a setup the letter stands at margin 10, which is why the expected texts for such letters
// use lineAt(10, ...).
FormLetter letterOf(const char* fileName, LetterSetup setup = {}, std::optional<Letterhead> letterhead = {}) {
  return {fileName, setup, std::move(letterhead)};
}

// Everything of a letter to Ms. Abernathy from the date on, at a margin.
std::string abernathyLetter(int m, const std::string& body) {
  // Between the address and the salutation stand a lone line feed and an empty line. The closing
  // form feed with its line end is three characters long; tests that expect an unfinished letter
  // cut it off with size() - 3.
  return lineAt(m, "December 20, 2026") + emptyLines(2) + lineAt(m, "Alice M. Abernathy, Ms.") +
         lineAt(m, "Abernathy Floral Design") + lineAt(m, "12 Rose Lane") +
         lineAt(m, "Springfield, IL  62704") + "\n\r\n" + lineAt(m, "Dear Ms. Abernathy:") + emptyLines(1) +
         body + "\f\r\n";
}

// *VA is already replaced by 125.00 here, so this body fits only letters to Ms. Abernathy at
// margin 10.
const std::string kThanksBody =
    lineAt(10, "Thank you for your order.") + lineAt(10, "Your balance is 125.00 dollars.");

TEST(FormLetter, WithoutLetterheadTheDateIsOnTheSecondLine) {
  Letters l;
  l.folder.write("THANKS.LTR", kThanks);
  const std::string printed = l.printOne(letterOf("THANKS.LTR"), kAbernathy);
  // Spelled out without lineAt, this fixes what a margin means: column 10 is nine blanks and then
  // the text.
  EXPECT_EQ(printed, kReset +
                         "\r\n"
                         "         December 20, 2026\r\n"
                         "\r\n"
                         "\r\n"
                         "         Alice M. Abernathy, Ms.\r\n"
                         "         Abernathy Floral Design\r\n"
                         "         12 Rose Lane\r\n"
                         "         Springfield, IL  62704\r\n"
                         "\n\r\n"
                         "         Dear Ms. Abernathy:\r\n"
                         "\r\n"
                         "         Thank you for your order.\r\n"
                         "         Your balance is 125.00 dollars.\r\n"
                         "\f\r\n");
  EXPECT_EQ(lineCount(printed.substr(0, printed.find("December"))), 1);
  EXPECT_EQ(l.device.jobs, 1);
  EXPECT_EQ(l.folder.files.openCount(), 0u);
}

TEST(FormLetter, WithLetterheadTheHeadingIsCentredAndTheDateIsOnTheTenthLine) {
  Letters l;
  l.folder.write("THANKS.LTR", kThanks);
  const std::string printed = l.printOne(letterOf("THANKS.LTR", {}, kAcme), kAbernathy);
  // Emphasized printing starts right before the street, which is centred on
  // paper column 33: the escape takes no paper column.
  const std::string heading =
      "\x1bG\x1b"
      "E\r\n" +
      lineAt(38, "ACME") + lineAt(33, kEmphasizedStreet) + lineAt(30, "Springfield, IL 62701") +
      lineAt(33, "(217) 555-0100") +
      "\x1bH\r\n\x1b"
      "F\r\n" +
      emptyLines(1);
  // The heading ends with an empty line of its own; the second one is the line that also opens a
  // letter without letterhead.
  EXPECT_EQ(printed, kReset + heading + emptyLines(1) + abernathyLetter(10, kThanksBody));
  // One line for the codes that start the styles, four for the heading, two for the codes that end
  // the styles and two empty ones make nine, so the date is on the tenth.
  EXPECT_EQ(lineCount(printed.substr(0, printed.find("December"))), 9);
}

TEST(FormLetter, TheCompanyOfTheHeadingIsDoubleWidthForADotMatrixPrinter) {
  struct Case {
    const char* dotMatrixKey;
    std::string company;
    std::string companyLine;
  };
  const std::string longName(90, 'W');
  // Names are centred on 80 columns with halves rounded up: ACME gives (80 - 4) / 2 = 38, hence 37
  // blanks, and ACMES gives 37.5, also 38. A double-width letter takes two columns, so ACME then
  // starts at 40 - 4 = 36, after 35 blanks. A name too wide to centre, such as 45 double-width
  // letters needing 90 columns, starts at the left edge and is not cut.
  for (const Case& c : std::vector<Case>{
           {"Y", "ACME",
            std::string(35, ' ') + "\x0e"
                                   "ACME\r\n"},
           {"y", "ACME",
            std::string(35, ' ') + "\x0e"
                                   "ACME\r\n"},
           {"N", "ACME", std::string(37, ' ') + "ACME\r\n"},
           {"", "ACME", std::string(37, ' ') + "ACME\r\n"},
           {"N", "ACMES", std::string(37, ' ') + "ACMES\r\n"},
           {"Y", "ACMES",
            std::string(34, ' ') + "\x0e"
                                   "ACMES\r\n"},
           {"Y", std::string(45, 'W'), "\x0e" + std::string(45, 'W') + "\r\n"},
           {"N", longName, longName + "\r\n"},
       }) {
    Letters l;
    l.folder.write("THANKS.LTR", kThanks);
    Letterhead letterhead = kAcme;
    letterhead.dotMatrixKey = c.dotMatrixKey;
    letterhead.companyName = c.company;
    const std::string printed = l.printOne(letterOf("THANKS.LTR", {}, letterhead), kAbernathy);
    // The style codes have a line to themselves. Skipping exactly its length lets the company line
    // be compared from its first blank, so a wrong number of blanks cannot slip through.
    const std::string headingStart = kReset +
                                     "\x1bG\x1b"
                                     "E\r\n";
    ASSERT_TRUE(printed.starts_with(headingStart)) << c.company;
    EXPECT_EQ(printed.substr(headingStart.size(), c.companyLine.size()), c.companyLine)
        << c.dotMatrixKey << " " << c.company;
    // The lines below the company are centred in normal width either way.
    EXPECT_TRUE(printed.substr(headingStart.size() + c.companyLine.size())
                    .starts_with(lineAt(33, kEmphasizedStreet)));
  }
}

TEST(FormLetter, EveryLineButTheHeadingStartsAtTheMargin) {
  // Columns count from 1, so margin 1 prints without blanks. Margin 46 is the first that needs
  // confirmation, yet a run that is given it prints there like any other.
  for (const int margin : {1, 10, 46}) {
    Letters l;
    l.folder.write("THANKS.LTR", kThanks);
    const std::string printed = l.printOne(letterOf("THANKS.LTR", {Paper::Forms, false, margin}), kAbernathy);
    const std::string body =
        lineAt(margin, "Thank you for your order.") + lineAt(margin, "Your balance is 125.00 dollars.");
    EXPECT_EQ(printed, kReset + emptyLines(1) + abernathyLetter(margin, body)) << margin;
  }
}

TEST(FormLetterSetup, TheMarginIsAWholeColumnAndTenWhenNoneIsGiven) {
  struct Case {
    double entered;
    int margin;
    bool asked;
  };
  // An entry is rounded to the nearest column with halves going up: 0.5 becomes 1 and 2.5 becomes
  // 3. What rounds to less than 1, such as 0.4 or -2.5, becomes the default 10, and a huge entry
  // is held at kWidestLetterMargin.
  for (const Case& c : std::vector<Case>{{10, 10, false},
                                         {0, 10, false},
                                         {-3, 10, false},
                                         {0.4, 10, false},
                                         {-2.5, 10, false},
                                         {0.5, 1, false},
                                         {2.5, 3, false},
                                         {7.49, 7, false},
                                         {45, 45, false},
                                         {45.4, 45, false},
                                         {45.5, 46, true},
                                         {46, 46, true},
                                         {80, 80, true},
                                         {1e9, kWidestLetterMargin, true}}) {
    const int margin = letterMargin(c.entered);
    EXPECT_EQ(margin, c.margin) << c.entered;
    // The question depends on the rounded margin, not on the entry: 45.4 becomes 45 and passes,
    // while 45.5 becomes 46 and is asked about.
    EXPECT_EQ(marginNeedsConfirmation(margin), c.asked) << c.entered;
  }
}

TEST(FormLetterSetup, PaperAndLetterheadFollowTheirKeys) {
  EXPECT_EQ(paperForKey('F'), Paper::Forms);
  EXPECT_EQ(paperForKey('f'), Paper::Forms);
  // Forms need an explicit F; Enter, Escape and a stray key fall back to single sheets.
  for (const char key : {'S', 's', '\r', 'x', '\x1b'})
    EXPECT_EQ(paperForKey(key), Paper::SingleSheets) << key;
  EXPECT_FALSE(letterheadForKey('O'));
  EXPECT_FALSE(letterheadForKey('o'));
  // The letter O turns the letterhead off, but the digit 0, easily typed for it, leaves it on.
  for (const char key : {'P', 'p', '\r', '0', 'x'}) EXPECT_TRUE(letterheadForKey(key)) << key;
}

TEST(FormLetter, TheSalutationLine) {
  struct Case {
    const char* fileName;
    std::string salutation;
    std::string lines;  // between the line feed and the body
  };
  // An empty salutation and a single blank both fall back to Dear Sir. An invoice, known by its
  // file name, drops the salutation line whatever the record holds, but keeps the empty line
  // before the body.
  for (const Case& c : std::vector<Case>{
           {"THANKS.LTR", "Ms. Abernathy", lineAt(10, "Dear Ms. Abernathy:") + emptyLines(1)},
           {"THANKS.LTR", "", lineAt(10, "Dear Sir:") + emptyLines(1)},
           {"THANKS.LTR", " ", lineAt(10, "Dear Sir:") + emptyLines(1)},
           {"THANKS.LTR", "Friends, Romans", lineAt(10, "Dear Friends, Romans:") + emptyLines(1)},
           {"INVOICE.LTR", "Ms. Abernathy", emptyLines(1)},
           {"invoice.LTR", "", emptyLines(1)},
       }) {
    Letters l;
    l.folder.write(c.fileName, kThanks);
    Record recipient = kAbernathy;
    recipient.salutation = c.salutation;
    const std::string printed = l.printOne(letterOf(c.fileName), recipient);
    // The comparison starts at the ZIP code that ends the address, so a stray line between the
    // address and the salutation would be caught.
    const std::string expected = "62704\r\n\n\r\n" + c.lines + kThanksBody + "\f\r\n";
    EXPECT_TRUE(printed.ends_with(expected)) << c.fileName << " '" << c.salutation << "'\n" << printed;
  }
}

TEST(FormLetter, TheInsideAddressLeavesOutAnEmptyCompanyButNotAnEmptyStreet) {
  Letters l;
  l.folder.write("THANKS.LTR", kThanks);
  Record recipient = kBaker;
  // A single blank counts as no company, and its line disappears. The empty street still takes a
  // line of nine blanks, so this address has three lines.
  recipient.company = " ";
  const std::string printed = l.printOne(letterOf("THANKS.LTR"), recipient);
  EXPECT_EQ(printed, kReset + emptyLines(1) + lineAt(10, "December 20, 2026") + emptyLines(2) +
                         lineAt(10, "Bob Baker") + lineAt(10, "") + lineAt(10, "Decatur, IL  62521") +
                         "\n\r\n" + lineAt(10, "Dear Sir:") + emptyLines(1) +
                         lineAt(10, "Thank you for your order.") +
                         lineAt(10, "Your balance is 40.00 dollars.") + "\f\r\n");
}

TEST(MergeLine, ReplacesTheFirstCodeFoundInItsOrder) {
  struct Case {
    const char* line;
    std::string merged;
  };
  // At most one code is replaced in a line, and the codes are tried in a fixed order rather than
  // from left to right: *VA wins over a *NA or *EX that stands before it, and *CO wins over *EX.
  // Of two equal codes the first is replaced and the second prints as typed. A code needs capitals
  // directly after the star.
  for (const Case& c : std::vector<Case>{
           {"Your balance is *VA dollars.", "Your balance is 125.00 dollars."},
           {"*NA, you owe *VA.", "*NA, you owe 125.00."},
           {"*EX *CO *VA", "*EX *CO 125.00"},
           {"*VA and *VA", "125.00 and *VA"},
           {"*CO and *CO", "Abernathy Floral Design and *CO"},
           {"*EX and *CO", "*EX and Abernathy Floral Design"},
           {"Thank you, *NA.", "Thank you, Ms. Abernathy."},
           {"Your membership ends *EX.", "Your membership ends December 31, 1985."},
           {"*VA", "125.00"},
           {"*va *Va * VA *V", "*va *Va * VA *V"},
           {"", ""},
           {"No codes here.", "No codes here."},
       }) {
    EXPECT_EQ(mergeLine(c.line, kAbernathy), c.merged) << c.line;
  }
  // A date that cannot be written out goes into the line as stored; it neither fails nor leaves a
  // gap.
  EXPECT_EQ(mergeLine("Ends *EX.", kCarver), "Ends 13-01-90.");
}

TEST(FormLetter, MergeCodesArePrintedAtTheMargin) {
  Letters l;
  // Merging works line by line, so a letter can use several codes if each has its own line. In the
  // second line *VA is replaced and *NA stays.
  l.folder.write("CODES.LTR",
                 "Your balance is *VA dollars.\r\n*NA, please pay *VA.\r\nRenew by *EX.\r\nFor *CO\r\n\x1a");
  const std::string printed = l.printOne(letterOf("CODES.LTR"), kAbernathy);
  EXPECT_TRUE(printed.ends_with(
      lineAt(10, "Your balance is 125.00 dollars.") + lineAt(10, "*NA, please pay 125.00.") +
      lineAt(10, "Renew by December 31, 1985.") + lineAt(10, "For Abernathy Floral Design") + "\f\r\n"))
      << printed;
}

TEST(FormLetter, PrintsAtMostFiveHundredLinesOfTheLetter) {
  struct Case {
    int fileLines;
    int printedLines;
  };
  // The counts lie on both sides of the limit: 500 lines all print, and from 501 on the surplus is
  // dropped without a failure, with the closing form feed still sent.
  for (const Case& c : std::vector<Case>{{1, 1}, {499, 499}, {500, 500}, {501, 500}, {750, 500}}) {
    Letters l;
    std::string letter;
    for (int i = 1; i <= c.fileLines; ++i) letter += "Line " + std::to_string(i) + "\r\n";
    l.folder.write("LONG.LTR", letter + "\x1a");
    const std::string printed = l.printOne(letterOf("LONG.LTR"), kAbernathy);
    const std::string header = kReset + emptyLines(1) + abernathyLetter(10, "");
    const std::string lead = header.substr(0, header.size() - 3);  // without the closing form feed
    ASSERT_TRUE(printed.starts_with(lead));
    std::string body;
    for (int i = 1; i <= c.printedLines; ++i) body += lineAt(10, "Line " + std::to_string(i));
    EXPECT_EQ(printed.substr(lead.size()), body + "\f\r\n") << c.fileLines;
  }
}

TEST(FormLetter, APageBreakOnSingleSheetsPausesForANewSheet) {
  for (const Paper paper : {Paper::SingleSheets, Paper::Forms}) {
    Letters l;
    l.folder.write("TWOPAGES.LTR", "Page one\r\n\x0c\r\nPage two\r\n\x1a");
    // Holds the whole output as it stood at each pause; a mere count would not show whether the
    // page break had gone out before the new sheet was asked for.
    std::vector<std::string> seenAtPause;
    FormLetterRun run(l.printer, l.folder.files, letterOf("TWOPAGES.LTR", {paper, false, 10}),
                      {[&] { seenAtPause.push_back(l.device.output); }, {}});
    run.setDate(kToday);
    run.print(kAbernathy);
    run.finish();
    // The page break is a line of the letter like any other, so the margin blanks are printed in
    // front of the form feed too.
    const std::string body = lineAt(10, "Page one") + lineAt(10, "\x0c") + lineAt(10, "Page two");
    EXPECT_EQ(l.device.output, kReset + emptyLines(1) + abernathyLetter(10, body));
    if (paper == Paper::SingleSheets) {
      ASSERT_EQ(seenAtPause.size(), 1u);
      // The pause falls after the line with the form feed and before Page two. Forms get the same
      // output without a pause.
      EXPECT_TRUE(seenAtPause[0].ends_with(lineAt(10, "Page one") + lineAt(10, "\x0c")));
    } else {
      EXPECT_TRUE(seenAtPause.empty());
    }
  }
}

// A record of the working file as the selection program writes it.
std::string recordLines(int number, const Record& r) {
  std::string lines = std::to_string(number) + "\r\n";
  for (const std::string* value :
       {&r.title, &r.firstName, &r.lastName, &r.company, &r.street, &r.cityState, &r.telephone, &r.zipCode})
    lines += *value + "\r\n";
  for (const char* value : {"Customer", "Retail"}) lines += std::string(value) + "\r\n";
  for (const std::string* value : {&r.variable, &r.expirationDate}) lines += *value + "\r\n";
  lines += "Note\r\n" + r.salutation + "\r\n";
  return lines;
}

TEST(FormLetterRunFromFile, ThreeLettersEachEndedByAFormFeed) {
  struct Case {
    Paper paper;
    std::vector<std::string> pauses;
  };
  // The pause between letters comes only when another letter follows, so three letters give two.
  // On single sheets the page break inside each letter adds a new sheet pause of its own.
  for (const Case& c : std::vector<Case>{
           {Paper::Forms, {"next letter", "next letter"}},
           {Paper::SingleSheets,
            {"new sheet", "load next sheet", "new sheet", "load next sheet", "new sheet"}},
       }) {
    Letters l;
    l.folder.write("QUIL7",
                   recordLines(1, kAbernathy) + recordLines(2, kBaker) + recordLines(3, kCarver) + "\x1a");
    l.folder.write("NOTICE.LTR", "Dear *NA\r\n\x0c\r\nYou owe *VA.\r\n\x1a");
    RecordFileReader selection(l.folder.files, "QUIL7");
    const auto run = l.run(letterOf("NOTICE.LTR", {c.paper, false, 5}));
    run->printFromFile(selection);
    run->finish();
    const auto letter = [](const std::vector<std::string>& address, const std::string& salutation,
                           const std::string& name, const std::string& owed) {
      std::string lines = emptyLines(1) + lineAt(5, "December 20, 2026") + emptyLines(2);
      for (const std::string& line : address) lines += lineAt(5, line);
      return lines + "\n\r\n" + lineAt(5, salutation) + emptyLines(1) + lineAt(5, "Dear " + name) +
             lineAt(5, "\x0c") + lineAt(5, "You owe " + owed + ".") + "\f\r\n";
    };
    // The reset stands once, ahead of the first letter. Mr. Baker's empty salutation merges into
    // the body as nothing and leaves "Dear " with its blank: the Dear Sir fallback belongs to the
    // salutation line, not to *NA.
    EXPECT_EQ(l.device.output,
              kReset +
                  letter({"Alice M. Abernathy, Ms.", "Abernathy Floral Design", "12 Rose Lane",
                          "Springfield, IL  62704"},
                         "Dear Ms. Abernathy:", "Ms. Abernathy", "125.00") +
                  letter({"Bob Baker", "", "Decatur, IL  62521"}, "Dear Sir:", "", "40.00") +
                  letter({"Carol Carver, Dr.", "Carver Clinic", "9 Elm Street", "Peoria, IL  61602"},
                         "Dear Dr. Carver:", "Dr. Carver", "0.00"));
    EXPECT_EQ(l.pauses, c.pauses);
    EXPECT_EQ(l.device.jobs, 1);
  }
}

TEST(FormLetterRunFromFile, TheLoadSheetPauseComesAfterTheFormFeedOfALetter) {
  Letters l;
  l.folder.write("QUIL7", recordLines(1, kAbernathy) + recordLines(2, kBaker) + "\x1a");
  l.folder.write("THANKS.LTR", kThanks);
  RecordFileReader selection(l.folder.files, "QUIL7");
  // Keeps the output length at each pause, so that cutting the output there gives exactly what had
  // been sent before the operator was stopped.
  std::vector<std::size_t> printedAtPause;
  FormLetterRun run(l.printer, l.folder.files, letterOf("THANKS.LTR"),
                    {{}, [&](bool) { printedAtPause.push_back(l.device.output.size()); }});
  run.setDate(kToday);
  run.printFromFile(selection);
  ASSERT_EQ(printedAtPause.size(), 1u);
  const std::string firstLetter = l.device.output.substr(0, printedAtPause[0]);
  EXPECT_EQ(firstLetter, kReset + emptyLines(1) + abernathyLetter(10, kThanksBody));
}

TEST(FormLetterFailures, AnEmptyLetterFilePrintsUpToTheSalutationAndFailsAsAFileWithoutData) {
  // A file with nothing but the end mark must behave like one of no bytes.
  for (const char* content : {"", "\x1a"}) {
    Letters l;
    l.folder.write("EMPTY.LTR", content);
    const int failure = failureCodeOf([&] { l.printOne(letterOf("EMPTY.LTR"), kAbernathy); });
    EXPECT_EQ(failure, failure::kInputPastEnd);
    const std::string letter = abernathyLetter(10, "");
    // The letter file is found empty only after the salutation and its empty line have gone out,
    // so those stay printed and just the closing form feed is missing.
    EXPECT_EQ(l.device.output, kReset + emptyLines(1) + letter.substr(0, letter.size() - 3));
    EXPECT_EQ(l.device.jobs, 1);
    EXPECT_EQ(l.folder.files.openCount(), 0u);
  }
}

TEST(FormLetterFailures, AWorkingFileWithoutRecordsPrintsNothing) {
  Letters l;
  l.folder.write("THANKS.LTR", kThanks);
  // One Letters object serves both contents, so the checks after the loop cover both runs
  // together.
  for (const char* content : {"", "\x1a"}) {
    l.folder.write("QUIL7", content);
    RecordFileReader selection(l.folder.files, "QUIL7");
    // The first record is read before anything is sent. That order keeps a run without records
    // from starting a job.
    const int failure = failureCodeOf([&] { l.run(letterOf("THANKS.LTR"))->printFromFile(selection); });
    EXPECT_EQ(failure, failure::kInputPastEnd);
  }
  EXPECT_EQ(l.device.output, "") << "not even the reset";
  EXPECT_EQ(l.device.jobs, 0);
}

TEST(FormLetterFailures, AMissingLetterFileFailsAsNotFound) {
  Letters l;
  EXPECT_EQ(failureCodeOf([&] { l.printOne(letterOf("GONE.LTR"), kAbernathy); }), failure::kFileNotFound);
  // Unlike an empty working file, a missing letter file comes to light when the run already has
  // its job, so one job is counted.
  EXPECT_EQ(l.device.jobs, 1);
}

TEST(FormLetterFailures, APrinterFailureEndsTheJobAndClosesTheLetter) {
  struct Case {
    int sendsBeforeFailure;
    int failure;
  };
  // The device is set to fail at four different points, the first of them at once. Each case has
  // its own code, which must reach the caller unchanged.
  for (const Case& c : std::vector<Case>{{0, failure::kDeviceTimeout},
                                         {3, failure::kOutOfPaper},
                                         {24, failure::kDeviceFault},
                                         {26, failure::kDeviceUnavailable}}) {
    Letters l;
    l.folder.write("THANKS.LTR", kThanks);
    l.device.failure = c.failure;
    l.device.sendsBeforeFailure = c.sendsBeforeFailure;
    EXPECT_EQ(failureCodeOf([&] { l.printOne(letterOf("THANKS.LTR", {}, kAcme), kAbernathy); }), c.failure);
    // The cleanup must not depend on how far the letter got: one job, and no letter file left
    // open.
    EXPECT_EQ(l.device.jobs, 1) << c.sendsBeforeFailure;
    EXPECT_EQ(l.folder.files.openCount(), 0u) << c.sendsBeforeFailure;
  }
}

// The reset goes out with the first letter, once for the run.
TEST(FormLetterRun, AnEscapeAtThePrinterPromptSendsNothing) {
  // No letter file is written here, so the test also shows that building a run does not open the
  // letter; a missing file fails only when printing.
  Letters l;
  { FormLetterRun run(l.printer, l.folder.files, letterOf("THANKS.LTR"), {}); }
  EXPECT_EQ(l.device.output, "");
  EXPECT_EQ(l.device.jobs, 0);
}

TEST(LetterRecipient, TakesTheFieldsALetterUsesFromARecord) {
  Record record;
  // Each field holds its own number, so an accessor that reads the wrong field shows up by the
  // number it returns.
  for (const Field f : kFileOrder) record[f] = "field " + std::to_string(f);
  const LetterRecipient r(record);
  EXPECT_EQ(r.address().title(), "field 2");
  EXPECT_EQ(r.address().firstName(), "field 3");
  EXPECT_EQ(r.address().lastName(), "field 4");
  EXPECT_EQ(r.address().company(), "field 5");
  EXPECT_EQ(r.address().street(), "field 6");
  EXPECT_EQ(r.address().cityState(), "field 7");
  EXPECT_EQ(r.address().telephone(), "field 8");
  EXPECT_EQ(r.address().zipCode(), "field 9");
  EXPECT_EQ(r.variable(), "field 12");
  EXPECT_EQ(r.expirationDate(), "field 13");
  EXPECT_EQ(r.salutation(), "field 15");
}

// The layouts read the record where it stands: a value changed after the
// view was made is the value printed, and nothing is copied to go stale.
TEST(LetterRecipient, IsAViewOfTheRecordNotACopy) {
  Record record = kBaker;
  const LetterRecipient recipient(record);
  // Both views must be made before the changes below; made afterwards, a copy would pass as well.
  const PrintedAddress address(record);
  record.company = "Baker Bakery";
  record.salutation = "Bob";
  record.variable = "99.00";
  EXPECT_EQ(address.company(), "Baker Bakery");
  EXPECT_EQ(recipient.address().company(), "Baker Bakery");
  EXPECT_EQ(recipient.salutation(), "Bob");
  EXPECT_EQ(mergeLine("Owes *VA.", recipient), "Owes 99.00.");
  // Comparing addresses is stricter than comparing text, since a copy would have equal text at
  // another address.
  EXPECT_EQ(&address.zipCode(), &record.zipCode);
  EXPECT_EQ(&recipient.expirationDate(), &record.expirationDate);
  // A view of a temporary record would outlive it.
  static_assert(!std::is_constructible_v<PrintedAddress, Record&&>);
  // Only temporaries are ruled out. A named record is accepted, and its owner has to keep it alive
  // as long as the view.
  static_assert(!std::is_constructible_v<LetterRecipient, Record&&>);
}

TEST(MergeLine, TheCodeALineMergesAndWhereItStands) {
  struct Case {
    const char* line;
    std::optional<MergeField> field;
    std::size_t at;
  };
  // Positions count from 0: thirteen characters stand before *VA in the first line. The code
  // reported is the one that would be merged, not the leftmost. The 0 of the last row is not
  // compared.
  for (const Case& c : std::vector<Case>{
           {"*NA, you owe *VA.", MergeField::Variable, 13},
           {"*EX *CO", MergeField::Company, 4},
           {"Thank you, *NA.", MergeField::Salutation, 11},
           {"Ends *EX and *EX.", MergeField::ExpirationDate, 5},
           {"*va * VA", std::nullopt, 0},
       }) {
    const std::optional<MergeInLine> merge = mergeCodeIn(c.line);
    // This has to stop the test on a mismatch, because the lines below read both optionals.
    ASSERT_EQ(merge.has_value(), c.field.has_value()) << c.line;
    if (!merge) continue;
    EXPECT_EQ(merge->code.field, *c.field) << c.line;
    EXPECT_EQ(merge->at, c.at) << c.line;
  }
  EXPECT_EQ(mergeFieldValue(MergeField::Company, kAbernathy), "Abernathy Floral Design");
  EXPECT_EQ(mergeFieldValue(MergeField::ExpirationDate, kCarver), "13-01-90") << "as stored";
}

TEST(FormLetter, ASalutationOfItsOwnSortsAfterABlank) {
  EXPECT_EQ(salutationLine("Ms. Abernathy"), "Dear Ms. Abernathy:");
  // The salutation is measured against a single blank: an empty text, the blank itself and a tab,
  // whose code 9 is below 32, do not sort after it.
  for (const char* salutation : {"", " ", "\t"}) {
    EXPECT_FALSE(hasOwnSalutation(salutation));
    EXPECT_EQ(salutationLine(salutation), "Dear Sir:");
  }
  // Two blanks sort after one because they are longer, so they count as a salutation of their own.
  EXPECT_TRUE(hasOwnSalutation("  "));
}

}  // namespace
}  // namespace quil::test
