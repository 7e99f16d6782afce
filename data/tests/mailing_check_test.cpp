/*
 * Runs the mailing list check in two ways: through the command line entry point, with files in a
 * scratch folder, and directly on records built in memory. The command line tests compare exit
 * status, output and error text: 0 means no problems, 1 means problems were found, and 2 means the
 * check could not be made. The rule tests start from a record without problems, spoil chosen
 * fields and compare the resulting problem lines. One further test prints the fixture's labels and
 * compares their real widths with what the check reports.
 */
#include "data/mailing_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "common/harness/fake_devices.h"
#include "common/harness/scratch_folder.h"
#include "data/data_program.h"
#include "office/address_printing.h"
#include "office/form_letter.h"

namespace quil::data {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(QUIL_SOURCE_DIR) / "fixtures";

// One record for each problem the check knows and a clean one first. Every
// record has every field but the one at fault, and a last name of its own.
const std::string kMailingFile = "MAILING.DAT";

// GoogleTest builds a new fixture object for each test, so files written or copied by one test do
// not reach another. The constructor puts only the mailing file and one letter in the folder;
// QUIL7 is absent until a test creates it.
class MailingCheck : public ::testing::Test {
 protected:
  MailingCheck() {
    for (const char* fixture : {"MAILING.DAT", "THANKS.LTR"})
      fs::copy_file(kFixtures / fixture, folder_ / fixture);
  }

  // Runs the program in-process and returns its exit status. Both streams are emptied first, so
  // out() and errors() describe the latest run only; a test that compares two runs must save the
  // first output before starting the second.
  int run(std::vector<std::string> arguments) {
    std::istringstream in;
    out_.str("");
    errors_.str("");
    // The callback ignores the folder it is given and asks the fixture's fake lock instead. It
    // captures this, which is fine because the lock object lives only for the duration of this
    // call.
    DataFolderLock lock([this](const fs::path&) { return lock_.acquire(); });
    // The year and the time are fixed numbers rather than readings of the clock, and standard
    // input is an empty stream.
    DataContext context{{}, lock, in, out_, errors_, 2026, 1798761600, folder_, {folder_.string(), "", ""}};
    return runDataProgram(arguments, context);
  }
  // Binary mode keeps line ends and the \x1A byte exactly as given. The temporary stream is
  // destroyed at the end of the statement, which flushes and closes the file before a later run
  // opens it. An existing file of that name is replaced.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string out() const { return out_.str(); }
  std::string errors() const { return errors_.str(); }

  // Must stay declared before folder_, because members are initialized in declaration order and
  // folder_ takes its path from this one.
  const test::ScratchFolder scratch_{"check-test"};
  const fs::path folder_ = scratch_.path();
  test::FakeFolderLock lock_;
  std::ostringstream out_;
  std::ostringstream errors_;
};

// Ends every line with a newline, the last included, since the output is compared as a whole.
std::string lines(std::initializer_list<const char*> texts) {
  std::string joined;
  for (const char* text : texts) joined += std::string(text) + "\n";
  return joined;
}

// The arguments here are only those that follow "check mailing"; the loop adds these two words in
// front.
struct RunCase {
  std::vector<std::string> arguments;
  std::string output;
};

TEST_F(MailingCheck, EachRunFindsTheRecordsThatWouldPrintBadlyForIt) {
  // The summaries count problems and records separately. With THANKS.LTR, record 7 has two
  // problems, so 5 problems lie in 4 records. For all runs, records 2 and 6 have two each, giving
  // 12 in 10. A problem with the same wording for envelopes and labels is joined into one line,
  // but the 42-column company stays as two lines because the limits differ, 40 and 35. Duplicates
  // and deleted records are reported only for all.
  const std::vector<RunCase> cases = {
      {{"--for", "envelopes"},
       lines({"record 2 (no name): no first and no last name, for envelopes",
              "record 3 (Carl Carver): no city and state, for envelopes",
              "record 4 (Dora Dunn): no zip code, for envelopes",
              "record 6 (Fay Fenwick): company is 42 columns where an envelope has 40, for envelopes",
              "Checked 14 records of MAILING.DAT for envelopes: 4 problems in 4 records."})},
      {{"--for", "labels"},
       lines({"record 2 (no name): no first and no last name, for labels",
              "record 3 (Carl Carver): no city and state, for labels",
              "record 4 (Dora Dunn): no zip code, for labels",
              "record 5 (Emil Ekberg): street address is 37 columns where a label has 35, for labels",
              "record 6 (Fay Fenwick): company is 42 columns where a label has 35, for labels",
              "Checked 14 records of MAILING.DAT for labels: 5 problems in 5 records."})},
      {{"--for", "letters"},
       lines({"record 7 (Gus Garza): no salutation, so the letter says \"Dear Sir:\", for letters",
              "Checked 14 records of MAILING.DAT for letters: 1 problem in 1 record."})},
      {{"--for", "letters", "--letter", "THANKS.LTR"},
       lines({"record 7 (Gus Garza): no salutation, so the letter says \"Dear Sir:\", for letters",
              "record 7 (Gus Garza): *NA merges an empty salutation, for letters",
              "record 8 (Hana Hale): *VA merges an empty variable, for letters",
              "record 9 (Ivo Ingram): *EX merges \"13-45-85\", which is no date, for letters",
              "record 14 (Nils Novak): *CO merges an empty company, for letters",
              "Checked 14 records of MAILING.DAT for letters with THANKS.LTR: 5 problems in 4 records."})},
      {{"--for", "directory"},
       lines({"record 2 (no name): no last name, so it is left out, for the directory",
              "record 10 (Jill Jones): no telephone, so it is left out, for the directory",
              "record 11 (Kurt Kemp): last name starts with a blank, so it is left out, for the directory",
              "Checked 14 records of MAILING.DAT for directory: 3 problems in 3 records."})},
      {{},
       lines(
           {"record 2 (no name): no first and no last name, for envelopes and labels",
            "record 2 (no name): no last name, so it is left out, for the directory",
            "record 3 (Carl Carver): no city and state, for envelopes and labels",
            "record 4 (Dora Dunn): no zip code, for envelopes and labels",
            "record 5 (Emil Ekberg): street address is 37 columns where a label has 35, for labels",
            "record 6 (Fay Fenwick): company is 42 columns where an envelope has 40, for envelopes",
            "record 6 (Fay Fenwick): company is 42 columns where a label has 35, for labels",
            "record 7 (Gus Garza): no salutation, so the letter says \"Dear Sir:\", for letters",
            "record 10 (Jill Jones): no telephone, so it is left out, for the directory",
            "record 11 (Kurt Kemp): last name starts with a blank, so it is left out, for the directory",
            "record 12 (ALICE Aber Nathy): likely duplicate of record 1 (same last name, first name and zip "
            "code), for all",
            "record 13 (Mia Moss): deleted (number \"0\") but still in the file, for all",
            "Checked 14 records of MAILING.DAT for all: 12 problems in 10 records."})},
  };
  for (const RunCase& c : cases) {
    std::vector<std::string> arguments = {"check", "mailing"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // Problems in the data are results, not failures of the program: they go to standard output
    // with status 1, and the error stream stays empty.
    EXPECT_EQ(run(arguments), 1) << errors();
    EXPECT_EQ(out(), c.output);
    EXPECT_EQ(errors(), "");
  }
  // --for all is the default, and takes the letter too.
  run({"check", "mailing"});
  const std::string byDefault = out();
  run({"check", "mailing", "--for", "all"});
  EXPECT_EQ(out(), byDefault);
  // The letter adds one merge problem each for records 7, 8, 9 and 14 to the 12 found without it,
  // making 16. Record 7 was already counted, so the records grow by three, from 10 to 13.
  EXPECT_EQ(run({"check", "mailing", "--letter", "thanks"}), 1);
  EXPECT_NE(out().find("record 14 (Nils Novak): *CO merges an empty company, for letters\n"),
            std::string::npos);
  // The name as QUIL11 makes it of what is typed; the file is found without
  // regard to case.
  EXPECT_NE(out().find("for all with thanks.LTR: 16 problems in 13 records.\n"), std::string::npos) << out();
}

TEST_F(MailingCheck, ACleanFileGivesOnlyTheSummary) {
  // The first record of the fixture is clean, and so is a file of it alone.
  std::ifstream in(folder_ / kMailingFile, std::ios::binary);
  // A record is 15 lines in the file. getline drops the newline, so it is put back; the binary
  // stream leaves other bytes of the line as they are.
  std::string first;
  for (int line = 0; line < 15; ++line) {
    std::string text;
    std::getline(in, text);
    first += text + "\n";
  }
  // \x1A is the DOS end-of-file mark, written directly after the last full record so that no
  // partial record follows.
  write("CLEAN.DAT", first + "\x1A");
  for (const char* run : {"envelopes", "labels", "letters", "directory", "all"}) {
    // The loop variable hides the method of the same name, hence this->run.
    EXPECT_EQ(this->run({"check", "CLEAN", "--for", run}), 0) << run;
    EXPECT_EQ(out(), std::string("Checked 1 record of CLEAN.DAT for ") + run + ": no problems.\n");
  }
  // Typed in lower case, the name still finds the file, and the summary shows CLEAN.DAT. A file
  // that is not found is instead named as typed, as the "missing.DAT" message in the error test
  // shows.
  EXPECT_EQ(run({"check", "clean", "--letter", "THANKS.LTR"}), 0);
  EXPECT_EQ(out(), "Checked 1 record of CLEAN.DAT for all with THANKS.LTR: no problems.\n");
  // A file with nothing but the end mark is a valid list of no records, so the status is 0 and not
  // 2.
  write("EMPTY.DAT", "\x1A");
  EXPECT_EQ(run({"check", "empty"}), 0);
  EXPECT_EQ(out(), "Checked 0 records of EMPTY.DAT for all: no problems.\n");
}

TEST_F(MailingCheck, SelectedChecksTheWorkingFile) {
  // QUIL7 has no extension and is what --selected reads. A plain copy of the mailing file stands
  // in for a selection, so the counts match those of the envelope run on MAILING.DAT.
  fs::copy_file(folder_ / kMailingFile, folder_ / "QUIL7");
  EXPECT_EQ(run({"check", "--selected", "--for", "envelopes"}), 1) << errors();
  EXPECT_NE(out().find("record 4 (Dora Dunn): no zip code, for envelopes\n"), std::string::npos);
  EXPECT_NE(out().find("Checked 14 records of QUIL7 for envelopes: 4 problems"), std::string::npos) << out();
}

// Unlike in RunCase, the arguments are the full command, because some cases leave out the file
// name or use another command.
struct ErrorCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST_F(MailingCheck, ACheckThatCannotBeMadeEndsWithTwo) {
  // This letter exists but has no lines, which must give a different message from a letter that is
  // not found.
  write("EMPTY.LTR", "");
  const std::vector<ErrorCase> cases = {
      {{"check", "missing"}, "quil-data: missing.DAT is not in this folder\n"},
      {{"check", "--selected"}, "quil-data: QUIL7 is not in this folder: no selection has been made\n"},
      {{"check", "mailing", "--for", "postcards"},
       "quil-data: --for takes envelopes, labels, letters, directory or all, not \"postcards\"\n"},
      {{"check", "mailing", "--for"}, "quil-data: --for needs a value\n"},
      {{"check", "mailing", "--letter", "NOPE"}, "quil-data: cannot read the letter NOPE.LTR: not found\n"},
      {{"check", "mailing", "--letter", "EMPTY.LTR"},
       "quil-data: EMPTY.LTR has no lines; QUIL11 stops every letter from it after the salutation\n"},
      {{"check", "mailing", "--letter", "../THANKS.LTR"},
       "quil-data: \"../THANKS.LTR\" is no letter file name: 1 to 8 letters or digits, as THANKS.LTR\n"},
      {{"check", "mailing", "--letter", "LONGERNAME.LTR"},
       "quil-data: \"LONGERNAME.LTR\" is no letter file name: 1 to 8 letters or digits, as THANKS.LTR\n"},
      {{"check", "mailing", "--for", "labels", "--letter", "THANKS"},
       "quil-data: --letter is for --for letters or all\n"},
      {{"check"}, "quil-data: check takes NAME, or --selected for QUIL7\n"},
      {{"check", "mailing", "--selected"}, "quil-data: check --selected reads QUIL7; it takes no NAME\n"},
      {{"check", "mailing", "--format", "csv"},
       "quil-data: check takes only --for, --letter and --selected\n"},
      {{"export", "mailing", "out.csv", "--for", "all"},
       "quil-data: export takes only --format, --charset, --separator, --bom and --force\n"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(run(c.arguments), 2) << c.message;
    EXPECT_EQ(out(), "") << c.message;
    // Only the start is compared, so more text may follow the message on the error stream.
    EXPECT_TRUE(errors().starts_with(c.message)) << errors();
  }
  // The export in the last case is refused for its options, and that must happen before its output
  // file is created.
  EXPECT_FALSE(fs::exists(folder_ / "out.csv"));
}

TEST_F(MailingCheck, HelpIsTheUsageOnStandardOutput) {
  // Only the first element spells out its type; the type of the whole list is deduced from it, and
  // the braces after it convert to that type.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"help"}, {"check", "--help"}}) {
    EXPECT_EQ(run(arguments), 0);
    EXPECT_TRUE(out().starts_with("usage: quil-data import")) << out();
    EXPECT_NE(out().find("quil-data check NAME|--selected"), std::string::npos);
    EXPECT_EQ(errors(), "");
  }
}

// ---- the rules, on records made for each case

RecordFields cleanRecord(int number, const std::string& first, const std::string& last) {
  RecordFields record;
  const std::array<std::string, kRecordFields> values = {std::to_string(number),
                                                         "Ms.",
                                                         first,
                                                         last,
                                                         last + " Inc.",
                                                         "12 Rose Lane",
                                                         "Springfield, IL",
                                                         "555-0100",
                                                         "62704",
                                                         "A",
                                                         "",
                                                         "125.00",
                                                         "12-31-85",
                                                         "",
                                                         first};
  // Record fields are numbered from 1 and the array from 0, so field 1, the number, comes from
  // values[0].
  for (int f = 1; f <= kRecordFields; ++f) record[f] = values[static_cast<std::size_t>(f - 1)];
  return record;
}

// Runs the check without files and returns the text of each problem in the order found. By default
// the list counts as a record table with no leftover lines. Note that linesAfter comes before
// recordTable in the braces below, the reverse of the parameter order.
std::vector<std::string> problemLines(const std::vector<RecordFields>& records, CheckedRun run,
                                      const std::optional<CheckedLetter>& letter = std::nullopt,
                                      bool recordTable = true, int linesAfter = 0) {
  std::vector<std::string> found;
  for (const Problem& problem : checkMailingList({records, linesAfter, recordTable}, run, letter))
    found.push_back(problemLine(problem));
  return found;
}

TEST(MailingCheckRules, AddressLinesFitUpToTheEdgeOfTheEnvelopeAndTheLabel) {
  struct Case {
    std::size_t streetLength;
    CheckedRun run;
    std::vector<std::string> expected;
  };
  // Each limit is tested on both sides: 35 columns still fit a label and 36 do not; 40 still fit
  // an envelope and 41 do not.
  const std::vector<Case> cases = {
      {35, CheckedRun::Labels, {}},
      {36,
       CheckedRun::Labels,
       {"record 1 (Ann Lee): street address is 36 columns where a label has 35, for labels"}},
      {40, CheckedRun::Envelopes, {}},
      {41,
       CheckedRun::Envelopes,
       {"record 1 (Ann Lee): street address is 41 columns where an envelope has 40, for envelopes"}},
  };
  for (const Case& c : cases) {
    RecordFields record = cleanRecord(1, "Ann", "Lee");
    record[field::kStreet] = std::string(c.streetLength, 'x');
    EXPECT_EQ(problemLines({record}, c.run), c.expected) << c.streetLength;
  }
  // The name line and the city line are lines of the block too; control
  // characters take no column; a title of one blank is not printed at all.
  RecordFields record = cleanRecord(1, std::string(20, 'F'), std::string(16, 'L'));
  // The name line is 20 + 1 + 16 = 37 columns, with nothing added for the blank title. The city
  // has 15 visible columns and the zip code 18, together 33, which leaves room for a gap of two
  // before the 35 of a label are used up; the escape character must not count.
  record[field::kCityState] = "Springfield, IL\x1b";
  record[field::kZipCode] = std::string(18, '9');
  record[field::kTitle] = " ";
  record[field::kCompany] = "";
  EXPECT_EQ(
      problemLines({record}, CheckedRun::Labels),
      (std::vector<std::string>{"record 1 (FFFFFFFFFFFFFFFFFFFF LLLLLLLLLLLLLLLL): name line is 37 columns "
                                "where a label has 35, for labels"}));
}

TEST(MailingCheckRules, OnlyTheCodeALineMergesCounts) {
  RecordFields record = cleanRecord(1, "Ann", "Lee");
  record[field::kSalutation] = "";
  record[field::kExpirationDate] = "";
  record[field::kVariable] = " ";
  // *VA is looked for first, so the *NA of the same line prints as it
  // stands; the *EX of an empty date merges nothing either.
  const CheckedLetter letter{"NOTE.LTR", {"Dear *NA, your balance is *VA.", "Renew by *EX."}};
  // The salutation is empty too, yet no *NA problem is expected, since the first line merges only
  // its *VA. The variable holds one blank and still counts as empty.
  EXPECT_EQ(problemLines({record}, CheckedRun::Letters, letter),
            (std::vector<std::string>{
                "record 1 (Ann Lee): no salutation, so the letter says \"Dear Sir:\", for letters",
                "record 1 (Ann Lee): *VA merges an empty variable, for letters",
                "record 1 (Ann Lee): *EX merges an empty expiration date, for letters",
            }));
  // An invoice has no salutation line to spoil.
  const CheckedLetter invoice{"INVOICE.LTR", {"Amount due: *VA"}};
  // The record is unchanged and its salutation still empty, so the missing "Dear Sir:" problem is
  // due to the letter alone.
  EXPECT_EQ(problemLines({record}, CheckedRun::Letters, invoice),
            (std::vector<std::string>{"record 1 (Ann Lee): *VA merges an empty variable, for letters"}));
}

TEST(MailingCheckRules, DuplicatesAreTheSameNamesAndZipWithoutRegardToCaseAndBlanks) {
  struct Case {
    std::string first, last, zip;
    bool duplicate;
  };
  // Blanks inside a value are ignored as well as those around it: "L ee" equals "Lee" and "627 04"
  // equals "62704". One differing letter or digit in one of the three fields is enough to keep the
  // records apart.
  const std::vector<Case> cases = {
      {"Ann", "Lee", "62704", true},  {"ANN", "lee", "62704", true},   {" Ann ", "L ee", "627 04", true},
      {"Ann", "Lee", "62705", false}, {"Anne", "Lee", "62704", false}, {"Ann", "Leek", "62704", false},
  };
  for (const Case& c : cases) {
    RecordFields second = cleanRecord(2, c.first, c.last);
    second[field::kZipCode] = c.zip;
    // A different telephone number must not stop two records from counting as duplicates.
    second[field::kTelephone] = "555-0101";
    const std::vector<std::string> found =
        problemLines({cleanRecord(1, "Ann", "Lee"), second}, CheckedRun::All);
    const bool reported =
        found.size() == 1 && found[0].find(": likely duplicate of record 1 (") != std::string::npos;
    EXPECT_EQ(reported, c.duplicate) << c.first << "/" << c.last << "/" << c.zip;
    // The exact count also shows that neither record has some other problem, which would otherwise
    // be hidden in the cases without a duplicate.
    EXPECT_EQ(found.size(), c.duplicate ? 1u : 0u) << c.first << "/" << c.last << "/" << c.zip;
  }
}

TEST(MailingCheckRules, DeletedRecordsAreNumberedZeroOrBelowOrNotAtAll) {
  struct Case {
    std::string number;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"0", "deleted (number \"0\") but still in the file"},
      {"-3", "deleted (number \"-3\") but still in the file"},
      {"", "deleted (no number) but still in the file"},
      {"1", ""},
  };
  for (const Case& c : cases) {
    RecordFields record = cleanRecord(1, "Ann", "Lee");
    record[field::kNumber] = c.number;
    // The last argument says that this is no record table, so the outcome rests on the record's
    // own number and not on its place in the list.
    const std::vector<std::string> found = problemLines({record}, CheckedRun::All, std::nullopt, false);
    EXPECT_EQ(found, c.expected.empty()
                         ? std::vector<std::string>{}
                         : std::vector<std::string>{"record 1 (Ann Lee): " + c.expected + ", for all"})
        << c.number;
  }
}

TEST(MailingCheckRules, TheDirectoryEndsItsSelectionWhereQuil15Does) {
  // Three records, the second numbered one more than the count: the
  // directory looks no further, as it does on the record table.
  std::vector<RecordFields> records = {cleanRecord(1, "Ann", "Lee"), cleanRecord(4, "Bob", "Ray"),
                                       cleanRecord(3, "Cy", "Orr")};
  // There are three records and the second is numbered 4, which is 3 + 1, so the search stops
  // there. Record 3 is otherwise in order and is reported only for coming later; record 2 gets no
  // line of its own.
  EXPECT_EQ(
      problemLines(records, CheckedRun::Directory),
      (std::vector<std::string>{"record 3 (Cy Orr): after record 2, whose number ends the selection, so it "
                                "is left out, for the directory"}));
  // QUIL7 is no record table: only each record's own fields count.
  EXPECT_EQ(problemLines(records, CheckedRun::Directory, std::nullopt, false), std::vector<std::string>{});
  // A telephone "*" and a last name "*" are refused together.
  records[0][field::kTelephone] = "*";
  records[0][field::kLastName] = "*";
  // Both fields share one line instead of giving two. The record is checked alone with number 1,
  // and the number that would end a list of one is 2, so nothing else is reported.
  EXPECT_EQ(
      problemLines({records[0]}, CheckedRun::Directory),
      (std::vector<std::string>{"record 1 (Ann *): last name \"*\" and telephone \"*\", so it is left out, "
                                "for the directory"}));
}

TEST(MailingCheckRules, ARecordTheFileEndsInsideIsReported) {
  // The 7 lines left over follow one complete record, so they are reported as record 2. An
  // envelope run, checked next, says nothing about them.
  EXPECT_EQ(
      problemLines({cleanRecord(1, "Ann", "Lee")}, CheckedRun::All, std::nullopt, true, 7),
      (std::vector<std::string>{
          "record 2 (incomplete): the file ends after 7 of its 15 lines, so QUIL11 leaves it out, for all"}));
  EXPECT_EQ(problemLines({cleanRecord(1, "Ann", "Lee")}, CheckedRun::Envelopes, std::nullopt, true, 7),
            std::vector<std::string>{});
}

TEST(MailingCheckRules, NamesAreShownAsUtf8WithoutControlCharacters) {
  // Byte 0x82 is é in DOS code page 437 and comes out as the UTF-8 bytes C3 A9. The escape
  // character becomes "?", while the printable "[2J" after it is kept.
  RecordFields record = cleanRecord(1, "Ren\x82", "Lee\x1b[2J");
  // The empty zip code serves only to produce a problem line in which the name can be seen.
  record[field::kZipCode] = "";
  EXPECT_EQ(problemLines({record}, CheckedRun::Envelopes),
            (std::vector<std::string>{"record 1 (Ren\xc3\xa9 Lee?[2J): no zip code, for envelopes"}));
}

// What the check says of a label's widths is what the printed label shows:
// the widest line of each label of the fixture, as printed, against the
// records reported.
TEST_F(MailingCheck, WhatCheckReportsOfLabelsIsWhatTheyPrint) {
  const std::optional<AddressFileContents> contents = readAddressFile(folder_, kMailingFile);
  ASSERT_TRUE(contents);
  std::set<int> tooWide;
  // The width problems are picked out by their wording, so a change to that phrase must be made
  // here too. A set keeps a record once even if several of its lines are too wide.
  for (const Problem& problem :
       checkMailingList({contents->records, 0, true}, CheckedRun::Labels, std::nullopt))
    if (problem.what.find(" columns where a label has ") != std::string::npos) tooWide.insert(problem.record);
  std::set<int> printedTooWide;
  for (std::size_t i = 0; i < contents->records.size(); ++i) {
    Record record;
    for (int f = 1; f <= kRecordFields; ++f) record[f] = contents->records[i][f];
    // A new device for every record keeps the labels apart, so a wide line can be charged to the
    // right record. Records are reported from 1, hence i + 1 below.
    test::CapturePrinter device;
    LinePrinter printer(device);
    printLabel(printer, record);
    std::istringstream printed(device.output);
    for (std::string line; std::getline(printed, line, '\n');)
      if (printColumns(line) > kLabelLineWidth) printedTooWide.insert(static_cast<int>(i) + 1);
  }
  EXPECT_EQ(tooWide, printedTooWide);
  // Comparing the two sets alone would also pass if both were empty. Record 5 has a street of 37
  // columns and record 6 a company of 42, both over 35.
  EXPECT_EQ(tooWide, (std::set<int>{5, 6}));
}

TEST(MailingCheckRules, RunsAreNamedAsTheOptionNamesThem) {
  // Turning a run into its name and back must give the same run. The list is written by hand, so a
  // new run has to be added here to be covered.
  for (const CheckedRun run : {CheckedRun::Envelopes, CheckedRun::Labels, CheckedRun::Letters,
                               CheckedRun::Directory, CheckedRun::All})
    EXPECT_EQ(checkedRunNamed(checkedRunName(run)), run);
  EXPECT_EQ(checkedRunNamed("stickers"), std::nullopt);
}

}  // namespace
}  // namespace quil::data
