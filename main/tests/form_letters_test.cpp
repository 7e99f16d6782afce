/*
 * Checks form letters by the exact bytes that reach a simulated printer, in two settings.
 * LetterRun starts the run over the records in QUIL7 directly and plays the loop of screens
 * itself, turning a thrown failure into the error box; RecordViewSession goes through the main
 * program for one letter, or a telephone call, to the record on show. Both set the clock and write
 * the letter and letterhead files before the program starts. Expected output is put together from
 * lines placed at a margin, and most endings also check the number of print jobs and that no file
 * stays open.
 */
#include "main/form_letters.h"

#include <gtest/gtest.h>

#include <variant>

#include "common/failure.h"
#include "main/next_screen.h"
#include "main/tests/main_test_support.h"
#include "office/letter_file.h"
#include "office/tests/printed_lines.h"

namespace quil::test {
namespace {

Record addressee(std::string number, std::string title, std::string first, std::string last,
                 std::string company, std::string street, std::string city, std::string zip,
                 std::string variable, std::string expiration, std::string salutation) {
  // record() takes five of the fields, and the rest are set one by one. The parameters are moved
  // from, so after this line their values have to be read from the record.
  Record r =
      record(std::move(number), std::move(first), std::move(last), std::move(company), std::move(city));
  r.title = std::move(title);
  r.street = std::move(street);
  r.zipCode = std::move(zip);
  // Built from r.number, since the parameter has been moved away: record 1 gets "(217) 555-011",
  // the text the dialling tests expect.
  r.telephone = "(217) 555-01" + r.number;
  r.recordType = "C";
  r.subType = "1";
  // A text that would stand out in the printed output if the notes ever got into a letter.
  r.notes = "not in any letter";
  r.variable = std::move(variable);
  r.expirationDate = std::move(expiration);
  r.salutation = std::move(salutation);
  return r;
}

const Record kAbernathy =
    addressee("1", "Ms.", "Alice M.", "Abernathy", "Abernathy Floral Design", "12 Rose Lane",
              "Springfield, IL", "62704", "125.00", "12-31-85", "Ms. Abernathy");
// The sparse record: without title, company, street and salutation it brings out what a letter
// does with empty fields.
const Record kBaker =
    addressee("2", "", "Bob", "Baker", "", "", "Decatur, IL", "62521", "40.00", "06-30-87", "");
const Record kCarver = addressee("3", "Dr.", "Carol", "Carver", "Carver Clinic", "9 Elm Street", "Peoria, IL",
                                 "61602", "0.00", "13-01-90", "Dr. Carver");

// ESC @ is the reset of the Epson printer codes. It is expected once, ahead of the first letter.
const std::string kReset = "\x1b@";
// *VA in a letter stands for the record's variable field, so Abernathy reads 125.00 here. *NA in
// the letter below gives the salutation field, and nothing at all for Baker.
const std::string kThanks = "Thank you for your order.\r\nYour balance is *VA dollars.\r\n\x1a";
// A page break in the middle, for the new-sheet pause.
const std::string kNotice = "Dear *NA\r\n\x0c\r\nYou owe *VA.\r\n\x1a";
// The lone N on the first line does not appear in the printed heading; the four lines after it do.
const std::string kLetterhead =
    "N\r\nACME\r\n100 Main Street\r\nSpringfield, IL 62701\r\n(217) 555-0100\r\n\x1a";

// The blanks belong to the text: the comparison runs over the full length of the constant, so they
// have to match the padding in the box.
constexpr const char* kBadFileName = "  BAD FILE NAME. PLEASE TRY AGAIN ";
constexpr const char* kNoData = " THIS FILE HAS NO DATA IN IT     ";
constexpr const char* kPauseHint = "Press <Ctl><NumLock> to Pause";

// The run over the selected records started directly, as the Print menu's
// item 1 starts it. Failures go to the error box as in the main program;
// the session stops where the main menu would be drawn.
struct LetterRun : Session {
  LetterRun() {
    // The program "T" keeps a pointer to this object and sets endedAt through it, so a LetterRun
    // has to stay where it was made.
    add("T", [this](Platform& p) {
      setDecorationTexts(p.block);
      MainContext c(p);
      Next next = FormLetters{};
      while (!std::holds_alternative<MainMenu>(next.screen)) {
        try {
          next = next.show(c);
        } catch (const Failure& failure) {
          // The box becomes the next screen instead of being shown here, so it runs through the
          // same loop, takes its key and leads on to the menu.
          next = ErrorBox{failure.code(), failure.location()};
        }
      }
      endedAt = std::get<MainMenu>(next.screen).draw;
      // Waiting for a key holds the session at this point, so a test can still look at the screen
      // and the files after the run.
      p.keyboard.wait();
    });
    clock.set(2026, 12, 20);
    writeFile("THANKS.LTR", kThanks);
    writeFile("NOTICE.LTR", kNotice);
    writeFile("QUIL6", kLetterhead);
    writeFile("QUIL7", addressFile({kAbernathy, kBaker, kCarver}));
  }
  void begin() { start("T"); }
  // Through the introduction and the subset notice to the letter choice.
  void toLetterChoice() {
    begin();
    keys({" ", "p"});
  }
  // To the printer prompt: letter, paper key, letterhead key, margin.
  void toPrinterPrompt(const std::string& letter, const char* paper, const char* letterhead,
                       const std::string& margin) {
    toLetterChoice();
    // An empty margin with Enter takes the offered 10. A margin above 45 brings a question of its
    // own, for which these keys hold no answer.
    keys({letter, keys::enter, paper, letterhead, margin, keys::enter});
  }
  bool filesClosed() { return files().openCount() == 0; }

  // Empty while the run is still going, which is how the tests tell a pause or an open error box
  // from the end. Afterwards it says how the menu is to be drawn.
  std::optional<MainMenu::Draw> endedAt;
};

// Everything of a NOTICE letter from its first line, at margin 5, without
// letterhead.
std::string noticeLetter(const std::vector<std::string>& address, const std::string& salutation,
                         const std::string& name, const std::string& owed) {
  // The order on paper: an empty line, the date, two empty lines, the address, the salutation,
  // then the body.
  std::string lines = emptyLines(1) + lineAt(5, "December 20, 2026") + emptyLines(2);
  for (const std::string& line : address) lines += lineAt(5, line);
  // The page break in the letter is a line like any other and gets the margin too. The form feed
  // at the very end is the one that closes the letter.
  return lines + "\n\r\n" + lineAt(5, salutation) + emptyLines(1) + lineAt(5, "Dear " + name) +
         lineAt(5, "\x0c") + lineAt(5, "You owe " + owed + ".") + "\f\r\n";
}

// Baker shows the empty fields at work: company and street together leave one blank line, the
// greeting falls back to "Dear Sir:", and *NA turns into nothing.
const std::string kThreeNotices =
    noticeLetter(
        {"Alice M. Abernathy, Ms.", "Abernathy Floral Design", "12 Rose Lane", "Springfield, IL  62704"},
        "Dear Ms. Abernathy:", "Ms. Abernathy", "125.00") +
    noticeLetter({"Bob Baker", "", "Decatur, IL  62521"}, "Dear Sir:", "", "40.00") +
    noticeLetter({"Carol Carver, Dr.", "Carver Clinic", "9 Elm Street", "Peoria, IL  61602"},
                 "Dear Dr. Carver:", "Dr. Carver", "0.00");

// Counts the tones that match in both pitch and length, a quarter of a second in ticks, so other
// beeps do not add to the number.
int standardBeeps(const Session& s) {
  return static_cast<int>(
      std::count(s.tones.begin(), s.tones.end(), Tone{800, 0.25 * Speaker::kTicksPerSecond}));
}

TEST(FormLetters, TheIntroductionAndItsEscape) {
  LetterRun s;
  s.begin();
  EXPECT_SCREEN_GOLDEN(s.screen(), "form_letters_introduction");
  EXPECT_EQ(s.screen().attributeAt(11, 29), attributeOf(Palette::forDisplay(DisplayType::Colour).yellow, 0));
  // Opened by the test itself, so that there is a file for the escape to close; otherwise the
  // check below would hold without any work done.
  s.files().open(1, "QUIL7", FileSystem::Mode::Input);
  s.keys({keys::esc});
  EXPECT_EQ(s.endedAt, MainMenu::Draw::WithoutClear);
  EXPECT_TRUE(s.filesClosed());
  EXPECT_EQ(s.printer.jobs, 0);
}

TEST(FormLetters, EscapeAtTheSubsetNoticeLeavesForTheMenuDrawnOverIt) {
  LetterRun s;
  s.begin();
  // Any key but Esc goes on from the introduction, here an x, where the helper uses the space bar.
  s.keys({"x"});
  EXPECT_EQ(s.text(16, 27, 26), "   <P>rint   or   <S>elect");
  s.keys({keys::esc});
  EXPECT_EQ(s.endedAt, MainMenu::Draw::WithoutClear);
}

TEST(FormLetters, SelectAtTheSubsetNoticeGoesToTheSelectionFirst) {
  LetterRun s;
  s.begin();
  s.keys({" ", "S"});
  // S hands over to QUIL4 before a print job is started.
  EXPECT_EQ(s.leftTo(), "QUIL4");
  EXPECT_EQ(s.printer.jobs, 0);
}

TEST(FormLetters, TheLetterChoiceListsTheLetterFiles) {
  LetterRun s;
  s.toLetterChoice();
  EXPECT_SCREEN_GOLDEN(s.screen(), "form_letters_letter_choice");
  EXPECT_TRUE(s.screen().cursorVisible());
  EXPECT_EQ(s.screen().row(), 10);
  EXPECT_EQ(s.screen().column(), 52);
  s.keys({keys::esc});
  // From the letter choice on, the menu is drawn in full; the escapes from the two notices before
  // it leave the screen uncleared.
  EXPECT_EQ(s.endedAt, MainMenu::Draw::Full);
}

TEST(FormLetters, ALongNameIsRefusedWithoutATone) {
  LetterRun s;
  s.toLetterChoice();
  s.keys({"NINECHARS", keys::enter});
  EXPECT_EQ(s.text(8, 20, 44), "Filename only. Must be 8 characters or less.");
  EXPECT_EQ(s.text(10, 52, 13), "░░░░░░░░░.LTR") << "asked again with the entry empty";
  EXPECT_EQ(s.shortBeeps(), 0);
  s.keys({"THANKS", keys::enter});
  EXPECT_EQ(s.text(13, 25, 37), "Using <S>ingle Sheets or <F)orms? [S]");
}

TEST(FormLetters, ALetterThatCannotBeOpenedIsRefusedWithABeep) {
  LetterRun s;
  s.toLetterChoice();
  s.keys({"NINECHARS", keys::enter, "GONE", keys::enter});
  // Two refusals but one beep: the name that is too long is turned down silently, the missing file
  // is not.
  EXPECT_EQ(s.shortBeeps(), 1);
  // The new message has 35 characters and the older one 44, so nine blanks have to follow or the
  // tail of the old one would stay.
  EXPECT_EQ(s.text(8, 20, 44), "GONE.LTR NOT FOUND. PLEASE RE-ENTER         ")
      << "written over the longer refusal before it";
  // A name that is no file name is refused the same way, and nothing
  // outside the default directory is opened.
  s.keys({"../X", keys::enter});
  EXPECT_EQ(s.text(8, 20, 35), "../X.LTR NOT FOUND. PLEASE RE-ENTER");
  EXPECT_EQ(s.shortBeeps(), 2);
  s.keys({"thanks", keys::enter});
  EXPECT_EQ(s.text(13, 25, 37), "Using <S>ingle Sheets or <F)orms? [S]") << "found whatever the case";
}

TEST(FormLetters, TheLetterNameStopsAtTheLastColumn) {
  LetterRun s;
  s.toLetterChoice();
  // Columns 52 to 80 hold 29 characters, so of 35 keys the last six are refused with a beep.
  s.keys({std::string(35, 'A')});
  EXPECT_EQ(s.text(10, 52, 29), std::string(29, 'A'));
  EXPECT_EQ(s.shortBeeps(), 6) << "every key past column 80 is refused";
  EXPECT_EQ(s.screen().row(), 10) << "nothing wraps onto the next row";
  EXPECT_EQ(s.row(11).substr(0, 40), std::string(19, ' ') + "<ESC>ape to Main Menu");
  // Backspace makes room for one more letter, which brings the entry back to 29 characters: still
  // too long, so it is refused as a whole.
  s.keys({keys::backspace, "B", keys::enter});
  EXPECT_EQ(s.text(8, 20, 44), "Filename only. Must be 8 characters or less.");
  // The fresh prompt covers 13 columns, nine cells and the extension; the other 16 of the 29 still
  // held the old entry and must be blank.
  EXPECT_EQ(s.text(10, 52, 29), "░░░░░░░░░.LTR" + std::string(16, ' '))
      << "what the prompt does not cover is blanked";
}

TEST(FormLetters, BackspaceTakesBackWhatWasTyped) {
  LetterRun s;
  s.toLetterChoice();
  // The first backspace meets an empty entry and does nothing. THANKX loses its X, the left arrow
  // changes nothing, and S completes THANKS.
  s.keys({keys::backspace, "THANKX", keys::backspace, keys::left, "S"});
  EXPECT_EQ(s.text(10, 52, 9), "THANKS░░░");
  s.keys({keys::enter});
  EXPECT_EQ(s.text(13, 25, 37), "Using <S>ingle Sheets or <F)orms? [S]");
  s.keys({"f"});
  EXPECT_EQ(s.text(15, 25, 33), "<P>rint Letterhead or <O>mit? [P]");
}

TEST(FormLetters, TheMarginQuestionAndItsConfirmation) {
  LetterRun s;
  s.toLetterChoice();
  s.keys({"THANKS", keys::enter, "s", "o"});
  EXPECT_EQ(s.text(12, 25, 44), "How many spaces for left hand margin? [10]? ");
  // 46 is the smallest whole margin that has to be confirmed; 45 is taken at once, as the record
  // view's margin test shows.
  s.keys({"46", keys::enter});
  EXPECT_SCREEN_GOLDEN(s.screen(), "form_letters_margin_confirmation");
  s.keys({"n"});
  EXPECT_EQ(s.text(12, 25, 42), "How many spaces for left hand margin? [10]") << "asked again";
  s.keys({"46", keys::enter, "Y"});
  EXPECT_SCREEN_GOLDEN(s.screen(), "form_letters_printer_prompt");
  EXPECT_EQ(s.printer.output, "") << "the reset waits for the letters it comes before";
}

// A run left at its prompt sends nothing and starts no printer command,
// which would print a blank page or make an empty PDF.
TEST(FormLetters, EscapeAtThePrinterPromptPrintsNothing) {
  LetterRun s;
  s.toPrinterPrompt("THANKS", "s", "o", "");
  s.keys({keys::esc});
  EXPECT_EQ(s.endedAt, MainMenu::Draw::Full);
  EXPECT_EQ(s.printer.output, "");
  EXPECT_EQ(s.printer.jobs, 0);
  EXPECT_TRUE(s.filesClosed());
}

// Five pauses for three letters: one at the page break inside each, and one between letters. Only
// those at the page breaks ask for another sheet and sound the long beep, so the count ends at 3.
TEST(FormLetters, ThreeLettersOnSingleSheetsPauseForEverySheet) {
  LetterRun s;
  s.toPrinterPrompt("NOTICE", "s", "o", "5");
  s.keys({" "});
  // The page break inside the first letter.
  EXPECT_SCREEN_GOLDEN(s.screen(), "form_letters_new_sheet");
  EXPECT_EQ(standardBeeps(s), 1);
  const std::string firstLetter = noticeLetter(
      {"Alice M. Abernathy, Ms.", "Abernathy Floral Design", "12 Rose Lane", "Springfield, IL  62704"},
      "Dear Ms. Abernathy:", "Ms. Abernathy", "125.00");
  // Printing has stopped after the line with the page break. The blanks in front of "You owe"
  // belong to the next line, which must wait for the new sheet.
  EXPECT_EQ(s.printer.output, kReset + firstLetter.substr(0, firstLetter.find("    You owe")));
  s.keys({" "});
  // The end of the first letter: the next sheet.
  EXPECT_EQ(s.text(12, 23, 25), "Press any key to continue");
  EXPECT_EQ(s.text(13, 30, 29), kPauseHint);
  EXPECT_EQ(s.printer.output, kReset + firstLetter);
  s.keys({" "});
  EXPECT_EQ(s.text(12, 25, 27), "LOAD ANOTHER SHEET OF PAPER");
  s.keys({" "});
  EXPECT_EQ(s.text(12, 23, 25), "Press any key to continue");
  s.keys({" "});
  EXPECT_EQ(s.text(12, 25, 27), "LOAD ANOTHER SHEET OF PAPER");
  EXPECT_FALSE(s.endedAt);
  s.keys({" "});
  // No pause after the last letter.
  EXPECT_EQ(s.endedAt, MainMenu::Draw::Full);
  EXPECT_EQ(standardBeeps(s), 3);
  EXPECT_EQ(s.printer.output, kReset + kThreeNotices);
  // The pauses do not split the run: the three letters go out as one job.
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_TRUE(s.filesClosed());
}

TEST(FormLetters, ThreeLettersOnFormsPrintWithoutAPause) {
  LetterRun s;
  s.toPrinterPrompt("NOTICE", "F", "o", "5");
  s.keys({" "});
  EXPECT_EQ(s.endedAt, MainMenu::Draw::Full);
  // The same bytes as on single sheets; the paper choice changes the pauses and not what is
  // printed.
  EXPECT_EQ(s.printer.output, kReset + kThreeNotices);
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(standardBeeps(s), 0);
  EXPECT_TRUE(s.filesClosed());
}

TEST(FormLetters, TheDateIsTheSystemDateAtThePrompt) {
  LetterRun s;
  s.toPrinterPrompt("THANKS", "f", "o", "");
  // The clock moves on while the prompt is up. The letter must carry the later date, so the date
  // may not be fixed when the run begins.
  s.clock.set(2027, 1, 2);
  s.keys({" "});
  EXPECT_EQ(s.block().date, "01-02-2027");
  EXPECT_NE(s.printer.output.find(lineAt(10, "January 2, 2027")), std::string::npos);
}

// The failures of a run: each shows its box, ends the print job and closes
// every file; then the main menu.
struct FailureCase {
  const char* what;
  // Runs after the constructor has laid out the good files, so a case removes or replaces just the
  // one it needs to spoil.
  std::function<void(LetterRun&)> setUp;
  std::function<void(LetterRun&)> keys;
  const char* message;
  // Exactly what reached the printer; none when the printer itself failed
  // part of the way through.
  std::optional<std::string> printed;
  // Counts a job that was begun even if it failed: 0 means that the failure came before anything
  // was sent.
  int jobs;
};

void expectPrinted(const FailureCase& c, const std::string& output) {
  if (c.printed) {
    EXPECT_EQ(output, *c.printed);
  } else {
    // Baker's name shows that the second letter was begun, and Carver's absence that the third was
    // not.
    EXPECT_NE(output.find("Bob Baker"), std::string::npos);
    EXPECT_EQ(output.find("Carol"), std::string::npos);
  }
}

void expectFailureHandled(const FailureCase& c) {
  SCOPED_TRACE(c.what);
  LetterRun s;
  c.setUp(s);
  c.keys(s);
  EXPECT_EQ(s.text(14, 20, 48), ":::::      PRESS ANY KEY TO CONTINUE      ::::::");
  // The width comes from the byte length, which is right for these messages because they are plain
  // ASCII.
  EXPECT_EQ(s.text(12, 24, static_cast<int>(std::string(c.message).size())), c.message);
  // The box is up and waits: the run may not reach the menu before the key below.
  EXPECT_FALSE(s.endedAt);
  s.keys({" "});
  EXPECT_EQ(s.endedAt, MainMenu::Draw::Full);
  expectPrinted(c, s.printer.output);
  EXPECT_EQ(s.printer.jobs, c.jobs);
  EXPECT_TRUE(s.filesClosed());
}

TEST(FormLetterFailures, EachEndsInTheErrorBoxWithTheJobEndedAndTheFilesClosed) {
  // The letter file is read after the heading has gone out, so an empty one is noticed with date,
  // address and greeting already on paper.
  const std::string abernathyUpToTheBody = emptyLines(1) + lineAt(10, "December 20, 2026") + emptyLines(2) +
                                           lineAt(10, "Alice M. Abernathy, Ms.") +
                                           lineAt(10, "Abernathy Floral Design") +
                                           lineAt(10, "12 Rose Lane") + lineAt(10, "Springfield, IL  62704") +
                                           "\n\r\n" + lineAt(10, "Dear Ms. Abernathy:") + emptyLines(1);
  // The cases differ in how far a run gets. A missing or empty QUIL7 stops it before the reset is
  // sent, hence no output and 0 jobs, whereas an empty letter or a printer out of paper fails with
  // a job open.
  const std::vector<FailureCase> cases = {
      {"no letter file",
       [](LetterRun& s) {
         // Both letters have to go: with no letter file left, the listing itself fails, and no
         // name needs to be typed.
         std::filesystem::remove(s.directory / "THANKS.LTR");
         std::filesystem::remove(s.directory / "NOTICE.LTR");
       },
       [](LetterRun& s) { s.toLetterChoice(); }, kBadFileName, "", 0},
      {"no QUIL7", [](LetterRun& s) { std::filesystem::remove(s.directory / "QUIL7"); },
       [](LetterRun& s) {
         s.toPrinterPrompt("THANKS", "f", "o", "");
         s.keys({" "});
       },
       kBadFileName, "", 0},
      {"an empty QUIL7", [](LetterRun& s) { s.writeFile("QUIL7", "\x1a"); },
       [](LetterRun& s) {
         s.toPrinterPrompt("THANKS", "f", "o", "");
         s.keys({" "});
       },
       kNoData, "", 0},
      {"a QUIL7 of no bytes", [](LetterRun& s) { s.writeFile("QUIL7", ""); },
       [](LetterRun& s) {
         s.toPrinterPrompt("THANKS", "f", "o", "");
         s.keys({" "});
       },
       kNoData, "", 0},
      {"an empty letter file", [](LetterRun& s) { s.writeFile("EMPTY.LTR", "\x1a"); },
       [](LetterRun& s) {
         s.toPrinterPrompt("EMPTY", "f", "o", "");
         s.keys({" "});
       },
       kNoData, kReset + abernathyUpToTheBody, 1},
      {"no QUIL6 with letterhead wanted",
       [](LetterRun& s) { std::filesystem::remove(s.directory / "QUIL6"); },
       [](LetterRun& s) {
         s.toLetterChoice();
         // The letterhead file is missed as soon as P is pressed, before the margin question, so
         // the keys end here.
         s.keys({"THANKS", keys::enter, "s", "p"});
       },
       kBadFileName, "", 0},
      {"out of paper in the second letter",
       [](LetterRun& s) {
         s.printer.failure = failure::kOutOfPaper;
         // The number has to land inside the second letter. If the lines of a letter or the way
         // they are sent change, it may need adjusting; the check for Baker and Carver tells.
         s.printer.sendsBeforeFailure = 45;
       },
       [](LetterRun& s) {
         s.toPrinterPrompt("THANKS", "f", "o", "");
         s.keys({" "});
       },
       "  PRINTER IS OUT OF PAPER  ", std::nullopt, 1},
  };
  for (const FailureCase& c : cases) expectFailureHandled(c);
}

// The record view's M and C, in the main program.
struct RecordViewSession : MainSession {
  RecordViewSession() {
    clock.set(2026, 12, 20);
    writeFile("THANKS.LTR", kThanks);
    writeFile("QUIL6", kLetterhead);
    // The records are in memory, in table slots 1 to 3, so these tests need no QUIL7.
    startWithRecords({kAbernathy, kBaker, kCarver});
  }
  // Goes from the main menu to the record with the given number.
  void view(const std::string& number) { keys({"4", "1", number, keys::enter}); }
};

TEST(LetterPrintRecord, TakesTheFieldsALetterUsesAndNoOthers) {
  Record shown;
  // Gives every field a text of its own, so that a value copied into the wrong field is caught as
  // well as a missing one.
  for (const Field f : kFileOrder) shown[f] = "field " + std::to_string(f);
  const Record printRecord = letterPrintRecord(shown);
  for (const Field f : kFileOrder) {
    // Five fields are left behind. The expiration date is not among them and must be carried over.
    const bool used = f != field::kNumber && f != field::kTelephone && f != field::kRecordType &&
                      f != field::kSubType && f != field::kNotes;
    EXPECT_EQ(printRecord[f], used ? shown[f] : "") << f;
  }
}

TEST(RecordViewLetter, PrintsOneLetterToTheRecordOnShowAndReturnsToIt) {
  RecordViewSession s;
  s.view("1");
  s.keys({"m"});
  EXPECT_EQ(s.text(10, 20, 32), "Which Letter do you want to use ") << "no introduction, no subset notice";
  s.keys({"THANKS", keys::enter, "s", "p", keys::enter});
  EXPECT_EQ(s.text(12, 24, 45), "Prepare printer and strike any key when ready");
  s.keys({" "});
  // Heading lines are centred on 80 columns: ACME starts at (80 - 4) / 2 = 38, and the town line
  // with 21 characters, at 29.5, goes to 30. ESC G and ESC E turn double-strike and bold on, ESC H
  // and ESC F turn them off. The literals are split after \x1b wherever E or F follows, because
  // those letters are hex digits and would be read as part of the escape.
  const std::string heading =
      "\x1bG\x1b"
      "E\r\n" +
      lineAt(38, "ACME") +
      lineAt(33,
             "\x1b"
             "E100 Main Street") +
      lineAt(30, "Springfield, IL 62701") + lineAt(33, "(217) 555-0100") +
      "\x1bH\r\n\x1b"
      "F\r\n" +
      emptyLines(1);
  EXPECT_EQ(s.printer.output,
            kReset + heading + emptyLines(1) + lineAt(10, "December 20, 2026") + emptyLines(2) +
                lineAt(10, "Alice M. Abernathy, Ms.") + lineAt(10, "Abernathy Floral Design") +
                lineAt(10, "12 Rose Lane") + lineAt(10, "Springfield, IL  62704") + "\n\r\n" +
                lineAt(10, "Dear Ms. Abernathy:") + emptyLines(1) + lineAt(10, "Thank you for your order.") +
                lineAt(10, "Your balance is 125.00 dollars.") + "\f\r\n");
  EXPECT_EQ(s.printer.jobs, 1);
  EXPECT_EQ(s.text(5, 15, 9), "Abernathy") << "back in the record view";
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
  EXPECT_EQ(s.text(12, 24, 9), "         ") << "the screen was cleared first";
  EXPECT_EQ(s.files().openCount(), 0u);
  EXPECT_EQ(s.block().recordTable[1], kAbernathy) << "the record is unchanged";
}

TEST(RecordViewLetter, TheMarginAsTyped) {
  struct Case {
    std::vector<KeyInput> keys;
    int margin;
  };
  // Enter alone, zero and a negative number all give 10, and 7.5 is rounded to 8. 45 passes
  // without a question, 46 needs a yes, and a no to 60 brings the question back for 12.
  for (const Case& c : std::vector<Case>{
           {{keys::enter}, 10},
           {{"0", keys::enter}, 10},
           {{"-3", keys::enter}, 10},
           {{"7.5", keys::enter}, 8},
           {{"45", keys::enter}, 45},
           {{"46", keys::enter, "y"}, 46},
           {{"60", keys::enter, "n", "12", keys::enter}, 12},
       }) {
    RecordViewSession s;
    s.view("2");
    s.keys({"m", "THANKS", keys::enter, "f", "o"});
    for (const KeyInput& key : c.keys) s.keys({key});
    // The key at the printer prompt; it comes after the margin is settled, whichever way that
    // went.
    s.keys({" "});
    EXPECT_EQ(s.printer.output, kReset + emptyLines(1) + lineAt(c.margin, "December 20, 2026") +
                                    emptyLines(2) + lineAt(c.margin, "Bob Baker") + lineAt(c.margin, "") +
                                    lineAt(c.margin, "Decatur, IL  62521") + "\n\r\n" +
                                    lineAt(c.margin, "Dear Sir:") + emptyLines(1) +
                                    lineAt(c.margin, "Thank you for your order.") +
                                    lineAt(c.margin, "Your balance is 40.00 dollars.") + "\f\r\n")
        << c.margin;
  }
}

TEST(RecordViewLetter, EscapesLeaveForTheMainMenuDrawnInFull) {
  for (const bool atThePrompt : {false, true}) {
    RecordViewSession s;
    s.view("1");
    s.keys({"M"});
    // Without these keys Esc is pressed at the letter choice; with them it is pressed at the
    // printer prompt, the last point before anything is sent.
    if (atThePrompt) s.keys({"THANKS", keys::enter, "s", "o", keys::enter});
    s.keys({keys::esc});
    EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses") << atThePrompt;
    EXPECT_EQ(s.printer.output, "");
    EXPECT_EQ(s.printer.jobs, 0);
  }
}

TEST(RecordViewLetter, AFailureShowsTheErrorBoxThenTheMainMenu) {
  RecordViewSession s;
  // A file of no bytes, without even an end mark, counts as having no data just like one that
  // holds the mark alone.
  s.writeFile("EMPTY.LTR", "");
  s.view("3");
  s.keys({"m", "EMPTY", keys::enter, "f", "o", keys::enter, " "});
  EXPECT_EQ(s.text(12, 24, 33), kNoData);
  // The greeting is out before the letter turns out to be empty, so one job has been started.
  EXPECT_NE(s.printer.output.find("Dear Dr. Carver:"), std::string::npos);
  EXPECT_EQ(s.printer.jobs, 1);
  s.keys({" "});
  EXPECT_EQ(s.text(11, 30, 18), "1  Enter Addresses");
  EXPECT_EQ(s.files().openCount(), 0u);
}

TEST(RecordViewCall, DialsTheRecordOnShowAndReturnsToTheCommandLines) {
  RecordViewSession s;
  s.view("2");
  s.keys({"c"});
  // The number goes to the modem as stored, brackets and blank included. In the Hayes commands DT
  // dials by tone, and the semicolon brings the modem back to taking commands, so that H can hang
  // up later.
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-012;\r");
  EXPECT_EQ(s.text(21, 25, 31), "DIALING (217) 555-012 Bob Baker");
  s.keys({keys::esc});
  // The output is kept from the start of the session, so the hang-up is appended to the dialling.
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-012;\rAT H\r");
  EXPECT_FALSE(s.serial.isOpen);
  EXPECT_EQ(s.text(22, 10, 6), "<C>all") << "the command lines again";
  EXPECT_EQ(s.text(5, 15, 5), "Baker") << "the form stays";
  s.keys({"+"});
  EXPECT_EQ(s.text(5, 15, 6), "Carver") << "the view takes keys again";
}

TEST(RecordViewCall, AModemThatCannotBeOpenedIsReportedAndTheNextCallTriesAgain) {
  RecordViewSession s;
  s.view("1");
  // The failure stays in force until it is reset, so it has to be cleared before the second call.
  s.serial.openFailure = failure::kDeviceUnavailable;
  s.keys({"C"});
  EXPECT_EQ(s.text(21, 20, 38), "PROBLEM WITH YOUR MODEM! CHECK IT OUT!");
  s.keys({" "});
  EXPECT_EQ(s.text(22, 10, 6), "<C>all");
  // The port did not open, so neither a dialling nor a hang-up command may have been sent.
  EXPECT_EQ(s.serial.output, "");
  s.serial.openFailure.reset();
  s.keys({"C"});
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-011;\r");
  s.keys({keys::esc});
  EXPECT_EQ(s.serial.output, "AT DT(217) 555-011;\rAT H\r");
  EXPECT_EQ(s.block().recordTable[1], kAbernathy);
}

}  // namespace
}  // namespace quil::test
