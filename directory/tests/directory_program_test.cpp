// The directory program as the Print menu starts it: the screens on the way,
// the printer prompt, the printed directory, the printer check that starts
// again at the prompt, the failure report and the chain back.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/address_file.h"
#include "common/harness/session.h"
#include "common/last_screen.h"
#include "directory/directory.h"

namespace quil::test {
namespace {

// Row 12 each time the screen changes, so that the notices the program
// shows without waiting can be checked afterwards.
class Row12Recorder : public ScreenObserver {
 public:
  explicit Row12Recorder(Screen& screen) : screen_(screen) {}
  void screenChanged() override {
    const std::string row = screen_.rowText(12);
    // Tests for empty first because back() needs an element. A row equal to the last one kept is
    // dropped, so changes elsewhere on the screen add nothing.
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  // Finds the text anywhere in a recorded row, so blanks put before it also check that it starts
  // no further left than expected.
  bool sawText(const std::string& text) const {
    for (const std::string& row : shown)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shown;

 private:
  Screen& screen_;
};

struct DirectorySession : Session {
  // The Session base is built before the recorder member, so screen() can already be used here.
  DirectorySession() : recorder(screen()) {
    add("QUIL15", runTelephoneDirectory);
    screen().setObserver(&recorder);
    // A fixed date keeps the heading the same on any day; the program asks the clock only when
    // this is empty.
    block().date = "01-15-1985";
  }
  // The recorder dies before the Session base does, so the screen must let go of it first or it
  // would keep a dangling pointer.
  ~DirectorySession() { screen().setObserver(nullptr); }
  DirectorySession(const DirectorySession&) = delete;
  DirectorySession& operator=(const DirectorySession&) = delete;

  void person(int position, const std::string& first, const std::string& last, const std::string& telephone) {
    block().field(position, field::kNumber) = std::to_string(position);
    block().field(position, field::kFirstName) = first;
    block().field(position, field::kLastName) = last;
    block().field(position, field::kTelephone) = telephone;
    // The count becomes the position itself, so people are added upward from 1: adding position 1
    // after 3 would set it back to 1.
    block().recordCount = static_cast<float>(position);
  }
  // The demo address file in the record table, as the main program holds it
  // after loading it.
  void loadDemo() {
    // Binary mode keeps the line ends of the file as they are on every platform.
    std::ifstream in(std::filesystem::path(QUIL_SOURCE_DIR) / "../../demo/CLIENTS.DAT", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    writeFile("CLIENTS.DAT", bytes.str());
    block().recordCount = static_cast<float>(
        RecordFileReader(files(), "CLIENTS.DAT").readInto(block().recordTable, 1, 300).recordsRead);
  }

  // Started from the Print menu, past the count of names it holds a moment,
  // up to the printer prompt.
  void startAtThePrompt() {
    start("QUIL15");
    // Time ends the hold here, not a key, so the first key a test sends afterwards answers the
    // printer prompt.
    advance(kLastScreenShown);
  }

  Row12Recorder recorder;
};

// Carries the date set by the session's constructor, so a test that changes the block's date has
// to spell out its own heading.
const std::string kHeading =
    "\x0E"
    "  TELEPHONE DIRECTORY\r\n"
    "                  01-15-1985\r\n"
    "\r\n"
    "\r\n";

std::string entryLine(const std::string& last, const std::string& first, const std::string& telephone) {
  // Jones and Thomas give 9 + 5 + 6 = 20, hence 19 blanks. With the escape codes taking no room,
  // the telephone starts in column 38 whatever the names. The two names may have 30 characters
  // together at most, as the subtraction is unsigned.
  const std::size_t counted = 9 + last.size() + first.size();
  // The literals are split after \x1B because E and F are hex digits and would be read as part of
  // the escape.
  return "     \x1B"
         "E" +
         last +
         "\x1B"
         "F, " +
         first + std::string(39 - counted, ' ') + telephone + "\r\n";
}

TEST(DirectoryProgram, SelectsCountsAndWaitsAtThePrinterPrompt) {
  DirectorySession s;
  s.person(1, "Sarah", "Smith", "(402) 555-0156");
  s.person(2, "Thomas", "Jones", "(401) 555-0181");
  s.person(3, "No", "Telephone", "");
  s.startAtThePrompt();
  // The 25 blanks stand for the columns before 26, where the notice is written.
  EXPECT_TRUE(s.recorder.sawText("                         OK--Now selecting names for Directory"));
  // Two of the three records count, since the third has no telephone. The number brings a blank of
  // its own on each side, hence the double blanks.
  EXPECT_TRUE(s.recorder.sawText("                      There are  2  names--Now alphabetizing"));
  EXPECT_SCREEN_GOLDEN(s.screen(), "printer_prompt");
  EXPECT_EQ(s.printer.output, "") << "nothing printed before a key";
}

TEST(DirectoryProgram, PrintsTheDirectoryAsOneJobAndChainsBack) {
  DirectorySession s;
  s.person(1, "Sarah", "Smith", "(402) 555-0156");
  s.person(2, "Thomas", "Jones", "(401) 555-0181");
  s.startAtThePrompt();
  s.keys({"x"});
  // Smith was entered first but Jones is printed first, so this checks the sort as well as the
  // layout.
  EXPECT_EQ(s.printer.output, kHeading + entryLine("Jones", "Thomas", "(401) 555-0181") +
                                  entryLine("Smith", "Sarah", "(402) 555-0156"));
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(s.printer.printed.back().form, "page");
  EXPECT_EQ(s.leftTo(), "QUIL11");
  EXPECT_EQ(s.block().field(1, field::kLastName), "Smith") << "the record table is not changed";
}

TEST(DirectoryProgram, WithNoRecordsShowsZeroAndPrintsTheHeadingAlone) {
  DirectorySession s;
  s.startAtThePrompt();
  EXPECT_TRUE(s.recorder.sawText("There are  0  names--Now alphabetizing"));
  // An empty selection is no special case: the prompt still comes, and a key prints the heading
  // with no lines under it.
  s.keys({keys::enter});
  EXPECT_EQ(s.printer.output, kHeading);
  EXPECT_EQ(s.leftTo(), "QUIL11");
}

TEST(DirectoryProgram, StartedOnItsOwnTheHeadingCarriesTodaysDate) {
  DirectorySession s;
  s.block().date.clear();
  // Year, month and day go in; the heading shows them month first, with two digits each for month
  // and day.
  s.clock.set(2024, 3, 9);
  s.startAtThePrompt();
  s.keys({" "});
  EXPECT_EQ(s.printer.output, "\x0E  TELEPHONE DIRECTORY\r\n                  03-09-2024\r\n\r\n\r\n");
}

TEST(DirectoryProgram, TheDemoFileListsEveryoneWithBracketedNumbers) {
  DirectorySession s;
  s.loadDemo();
  s.startAtThePrompt();
  EXPECT_TRUE(s.recorder.sawText("There are  25  names--Now alphabetizing"));
  s.keys({" "});
  const std::string& out = s.printer.output;
  EXPECT_NE(out.find(entryLine("Abernathy", "Alice M.", "(217) 555-0142")), std::string::npos);
  EXPECT_LT(out.find("\x1B"
                     "ESmith\x1B"),
            out.find("\x1B"
                     "Esmith\x1B"))
      << "upper case first";
  // Z (90) sorts before s (115) by character code; an order that ignored case would put Zimmerman
  // after smith.
  EXPECT_LT(out.find("\x1B"
                     "EZimmerman\x1B"),
            out.find("\x1B"
                     "Esmith\x1B"));
}

TEST(DirectoryProgram, APrinterThatFailsShowsTheCheckAndStartsAgainAtThePrompt) {
  DirectorySession s;
  s.person(1, "Thomas", "Jones", "(401) 555-0181");
  s.startAtThePrompt();
  s.printer.failure = failure::kDeviceTimeout;
  // Two sends get through, the title line and the date line, before the third one fails.
  s.printer.sendsBeforeFailure = 2;
  s.keys({" "});
  EXPECT_SCREEN_GOLDEN(s.screen(), "printer_check");
  EXPECT_EQ(s.shortBeeps(), 1);
  // The failure leaves print() before finish() is reached, so the job is ended by unwinding.
  EXPECT_EQ(s.printer.jobs, 1) << "the broken job is ended";
  s.printer.failure.reset();
  // This key only dismisses the check. Printing again takes a second key, at the prompt.
  s.keys({" "});
  EXPECT_SCREEN_GOLDEN(s.screen(), "printer_prompt");  // the prompt again
  EXPECT_FALSE(s.finished());
  s.keys({" "});
  const std::string whole = kHeading + entryLine("Jones", "Thomas", "(401) 555-0181");
  EXPECT_EQ(s.printer.output, "\x0E  TELEPHONE DIRECTORY\r\n                  01-15-1985\r\n" + whole)
      << "the two lines that went out, then the whole directory from its heading";
  EXPECT_EQ(s.printer.jobs, 2);
  EXPECT_EQ(s.leftTo(), "QUIL11");
}

// The count is there to be read: it stays until a key, or for a moment, as
// the selection's count does. The key only cuts the wait short.
TEST(DirectoryProgram, TheCountOfNamesStaysUntilAKeyOrAMoment) {
  struct Case {
    const char* what;
    // Each lambda has a type of its own; std::function lets both stand in one list.
    std::function<void(DirectorySession&)> goOn;
  };
  for (const Case& c : {Case{"a moment", [](DirectorySession& s) { s.advance(kLastScreenShown); }},
                        Case{"a key", [](DirectorySession& s) { s.keys({" "}); }}}) {
    SCOPED_TRACE(c.what);
    DirectorySession s;
    s.person(1, "Sarah", "Smith", "(402) 555-0156");
    // Not startAtThePrompt(), which would already have let the hold run out.
    s.start("QUIL15");
    EXPECT_EQ(s.text(12, 23, 38), "There are  1  names--Now alphabetizing");
    // The count must have reached the terminal before the program began to wait, not just the
    // screen's memory.
    EXPECT_EQ(s.terminal.shown(), s.screen().dump()) << "on the terminal";
    c.goOn(s);
    EXPECT_SCREEN_GOLDEN(s.screen(), "printer_prompt");
    EXPECT_EQ(s.printer.output, "") << "the key that cut it short did not answer the prompt";
  }
}

// Esc at the prompt goes back to the main program without printing, also
// when the printer keeps failing: the check leads to the prompt again.
TEST(DirectoryProgram, EscapeAtThePrinterPromptLeavesForTheMainProgram) {
  for (const bool failingFirst : {false, true}) {
    SCOPED_TRACE(failingFirst ? "after the printer check" : "at once");
    DirectorySession s;
    s.person(1, "Thomas", "Jones", "(401) 555-0181");
    s.startAtThePrompt();
    // Set in both cases, though it plays no part in the first, where Esc comes before anything is
    // sent.
    s.printer.failure = failure::kDeviceTimeout;
    if (failingFirst) {
      s.keys({" "});
      EXPECT_EQ(s.text(12, 35, 14), "CHECK PRINTER!");
      s.keys({keys::esc});  // any key at the check
      EXPECT_SCREEN_GOLDEN(s.screen(), "printer_prompt");
    }
    // Taken after any failed attempt, so that only output caused by the Esc would make a
    // difference.
    const std::string printed = s.printer.output;
    s.keys({keys::esc});
    EXPECT_EQ(s.leftTo(), "QUIL11");
    EXPECT_EQ(s.printer.output, printed) << "nothing more printed";
  }
}

TEST(DirectoryProgram, OtherFailuresAreReportedInTheBoxAndTheProgramLeaves) {
  DirectorySession s;
  // Makes the chain back fail, which happens after printing and so outside the loop that shows the
  // printer check.
  s.programs.missing.insert("QUIL11");
  s.startAtThePrompt();
  s.keys({" "});
  EXPECT_EQ(s.printer.jobs, 1) << "printed; then the chain back finds no main program";
  EXPECT_SCREEN_GOLDEN(s.screen(), "failure_report");
  // The key closes the box and the program chains once more. That second failure is raised inside
  // the handler, where the same try cannot catch it, so it leaves the program.
  s.keys({" "});
  // Asserted, not expected, because the next check dereferences the failure.
  ASSERT_TRUE(s.finished());
  ASSERT_TRUE(s.uncaughtFailure());
  EXPECT_EQ(s.uncaughtFailure()->code(), failure::kFileNotFound) << "nowhere to go: the program ends";
  EXPECT_EQ(s.printer.jobs, 1) << "and does not print again";
}

}  // namespace
}  // namespace quil::test
