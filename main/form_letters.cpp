// Form letters, screen by screen: what the user is asked before a run, the
// printer prompt that starts its print job, and the pauses for paper while
// the letters print.

#include "main/form_letters.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/cp437.h"
#include "common/failure.h"
#include "common/file_listing_view.h"
#include "common/line_entry.h"
#include "common/system_files.h"
#include "common/text.h"
#include "main/main_menu.h"
#include "main/next_screen.h"
#include "main/subset_notice.h"
#include "office/form_letter.h"
#include "office/letter_file.h"

namespace quil {
namespace {

using namespace standard_text;

constexpr const char* kPauseHint = "Press <Ctl><NumLock> to Pause";

constexpr int kNameRow = 10;
constexpr int kNameColumn = 52;
// The shading and ".LTR" after the name's first column; typing past them
// leaves characters that the prompt does not cover when it is drawn again.
constexpr int kPromptEnd = kNameColumn + 9 + 4;
// A refusal on row 8 is written over the one before, which may be longer.
constexpr std::size_t kRefusalWidth = 44;

// Esc leaves for the main menu, drawn over the introduction.
bool introduce(MainContext& c) {
  Screen& s = c.screen();
  clearMenuPanel(c);
  s.setColours(c.palette.yellow, colour::kBlack);
  s.writeAt(11, 29, "FORM LETTERS merge the Date,");
  s.writeAt(12, 29, "Name, Address, and Salutation");
  s.writeAt(13, 29, "with the text of the letter.");
  s.writeAt(14, 29, "You may also merge letterhead");
  s.writeAt(15, 29, "and adjust the left margin.");
  s.writeAt(17, 29, "PRESS ANY KEY TO CONTINUE ");
  s.writeAt(21, 32, kEscapeToMainMenu);
  s.setColours(colour::kWhite, colour::kBlack);
  if (c.keyboard().waitKey().is(key::kEsc)) {
    c.files().closeAll();
    return false;
  }
  return true;
}

// The letter name as typed, echoed from column 52; nothing when the user
// escaped. The screen ends at column 80, and so does the name: a key past
// it is refused (a name that long is refused at Enter in any case).
void writeRefusal(Screen& s, const std::string& text) {
  std::string padded = text;
  if (padded.size() < kRefusalWidth) padded.resize(kRefusalWidth, ' ');
  s.writeAt(8, 20, padded);
}

// The listing of the letter files, then a name until one opens. None when
// the user escaped. With no letter file at all the listing fails, and the
// error box says so.
std::optional<std::string> chooseLetterFile(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  s.locate(5, 1);
  writeDirectoryListing(s, c.files().list("*.LTR"));
  for (;;) {
    s.writeAt(kNameRow, 20, "Which Letter do you want to use " + repeat(cp("░"), 9) + ".LTR");
    s.writeAt(11, 20, kEscapeToMainMenu);
    const std::optional<std::string> typed = c.typeLineAt(kNameRow, kNameColumn);
    if (!typed) {
      c.files().closeAll();
      return std::nullopt;
    }
    const int typedEnd = std::min(kNameColumn + static_cast<int>(typed->size()), Screen::kColumns + 1);
    if (typedEnd > kPromptEnd) s.writeAt(kNameRow, kPromptEnd, std::string(typedEnd - kPromptEnd, ' '));

    std::optional<std::string> fileName = letterFileName(*typed);
    if (!fileName) {
      writeRefusal(s, kFileNameRule);
      continue;
    }
    try {
      checkLetterFile(c.files(), *fileName);
      return fileName;
    } catch (const Failure&) {
      // Missing, unreadable or a name that is no file name: all the same to
      // the user, who types another.
      c.beep();
      c.files().closeAll();
      writeRefusal(s, *fileName + kNotFound);
    }
  }
}

// Paper and letterhead, asked under the letter name. The letterhead is
// fetched as soon as it is wanted, so that a missing QUIL6 stops the run
// before anything is printed.
FormLetter askLetterSetup(MainContext& c, std::string fileName) {
  Screen& s = c.screen();
  FormLetter letter{std::move(fileName), {}, std::nullopt};
  s.writeAt(13, 25, "Using <S>ingle Sheets or <F)orms? [S]");
  letter.setup.paper = paperForKey(c.keyboard().waitKey().character());
  s.writeAt(15, 25, "<P>rint Letterhead or <O>mit? [P]");
  if (letterheadForKey(c.keyboard().waitKey().character())) letter.letterhead = c.letterhead.get(c.files());
  return letter;
}

int askMargin(MainContext& c) {
  Screen& s = c.screen();
  for (;;) {
    s.clear();
    s.writeAt(12, 25, "How many spaces for left hand margin? [10]");
    const int margin = letterMargin(numericEntry(c.platform));
    if (!marginNeedsConfirmation(margin)) return margin;
    s.clear();
    s.writeAt(12, 25, "TEN SPACES EQUAL ONE INCH--YOUR PAPER IS ONLY");
    s.writeAt(13, 25, "EIGHT INCHES WIDE!  ARE YOU SURE?");
    if (c.keyboard().waitKey().isLetter('Y')) return margin;
  }
}

void newSheetPause(MainContext& c) {
  Screen& s = c.screen();
  s.clear();
  c.platform.speaker.standardBeep();
  s.writeAt(12, 25, "LOAD ANOTHER SHEET OF PAPER");
  s.writeAt(13, 30, kPressAnyKey);
  c.keyboard().waitKey();
  s.clear();
  s.writeAt(13, 30, kPauseHint);
}

// Between two letters of a run over QUIL7. The pause hint of the printer
// prompt is not shown again.
void betweenLetters(MainContext& c, bool loadSheet) {
  Screen& s = c.screen();
  if (loadSheet) {
    s.writeAt(12, 23, kPressAnyKey);
    c.keyboard().waitKey();
  }
  s.clear();
}

// The run's print job is begun while the prompt shows; it ends with the run,
// at an escape here (having sent nothing), or when a failure unwinds the
// run. None when the user escaped.
std::unique_ptr<FormLetterRun> promptForPrinter(MainContext& c, FormLetter letter) {
  Screen& s = c.screen();
  s.clear();
  s.writeAt(12, 24, "Prepare printer and strike any key when ready");
  auto run = std::make_unique<FormLetterRun>(
      c.platform.printer, c.files(), std::move(letter),
      LetterPauses{[&c] { newSheetPause(c); }, [&c](bool loadSheet) { betweenLetters(c, loadSheet); }});
  s.writeAt(13, 30, kEscapeToMainMenu);
  if (c.keyboard().waitKey().is(key::kEsc)) {
    c.files().closeAll();
    return nullptr;
  }
  s.clear();
  c.block.date = c.platform.clock.date();
  run->setDate(c.block.date);
  return run;
}

}  // namespace

Record letterPrintRecord(const Record& shown) {
  Record printRecord;
  for (const Field f :
       {field::kTitle, field::kFirstName, field::kLastName, field::kCompany, field::kStreet,
        field::kCityState, field::kZipCode, field::kVariable, field::kExpirationDate, field::kSalutation})
    printRecord[f] = shown[f];
  return printRecord;
}

Next FormLetters::show(MainContext& c) const {
  const bool overSelection = !single;
  if (overSelection) {
    if (!introduce(c)) return MainMenu{MainMenu::Draw::WithoutClear};
    if (askAboutSubset(c) == SubsetAnswer::Escape) return MainMenu{MainMenu::Draw::WithoutClear};
  }
  std::optional<std::string> fileName = chooseLetterFile(c);
  if (!fileName) return MainMenu{MainMenu::Draw::Full};
  FormLetter letter = askLetterSetup(c, std::move(*fileName));
  letter.setup.margin = askMargin(c);

  const std::unique_ptr<FormLetterRun> run = promptForPrinter(c, std::move(letter));
  if (!run) return MainMenu{MainMenu::Draw::Full};
  std::optional<RecordFileReader> selection;
  if (overSelection) selection.emplace(c.files(), kSelectionFileName);
  c.screen().writeAt(13, 30, kPauseHint);

  if (selection) {
    run->printFromFile(*selection);
  } else {
    run->print(single->record);
  }
  run->finish();
  if (overSelection) return MainMenu{MainMenu::Draw::Full};
  c.screen().clear();
  return single->view;
}

}  // namespace quil
