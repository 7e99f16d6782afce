// SAVE, LOAD and MERGE: the file-name prompts with their listing, the
// overwrite question, and the letter file written and read line by line.

#include "common/file_listing_view.h"
#include "common/line_entry.h"
#include "writer/letter_file.h"
#include "writer/writer_program.h"

namespace quil {
namespace {

constexpr int kLetterFile = 1;
// The name is typed on the prompt's row and the cursor stays there.
const LineEntrySettings kNameEntry{false, false, false};

bool isYes(char c) { return c == 'Y' || c == 'y'; }

}  // namespace

void WriterProgram::save() {
  help_.spoil();
  text_.store();
  for (;;) {
    const std::optional<std::string> name = askNameToSave();
    if (!name) return;
    checkingSaveName_ = true;
    const bool mayGoOn = mayWrite(*name);
    checkingSaveName_ = false;
    if (!mayGoOn) continue;
    writeLetter(*name);
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.writeAt(kSecondHelpRow, 1,
                      std::string(23, ' ') + "FILE " + *name + " HAS BEEN SAVED" + std::string(20, ' '));
    p_.speaker.tone(200, 4);
    longPause();
    text_.load();
    return;
  }
}

std::optional<std::string> WriterProgram::askNameToSave() {
  for (;;) {
    p_.screen.setColours(palette_.lightBlue, colour::kBlack);
    p_.screen.writeAt(kHelpRow, 1, "ENTER FILENAME TO BE SAVED ===>         .LTR " + std::string(34, ' '));
    p_.screen.setColours(colour::kBlack, palette_.lightBlue);
    p_.screen.writeAt(kSecondHelpRow, 1,
                      "  Enter <?> for file directory      Press <ENTER> to cancel                    ");
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.locate(kHelpRow, 33);
    const std::string typed = lineEntry(p_, "", kNameEntry);
    if (typed == "?") {
      showDirectory();
      continue;
    }
    if (typed.empty()) {
      help_.spoil();
      clearListing();
      return std::nullopt;
    }
    return letterFileNameToSave(typed);
  }
}

// A file holding anything is only replaced when the user says so. Nothing is
// created here: a new name stays absent until the letter is written whole.
bool WriterProgram::mayWrite(const std::string& name) {
  if (!isDosFileName(name)) throw Failure(failure::kBadFileName);
  if (!p_.files.find(name)) return true;
  p_.files.open(kLetterFile, name, FileSystem::Mode::Input);
  const bool holdsData = !p_.files.atEnd(kLetterFile);
  p_.files.close(kLetterFile);
  if (!holdsData) return true;
  p_.speaker.standardBeep();
  p_.screen.setColours(palette_.cyan, colour::kBlack);
  p_.screen.writeAt(kSecondHelpRow, 1,
                    "    File already exists, do you want to overwrite it (Y/N) ?              ");
  p_.screen.setColours(colour::kBrightWhite, colour::kBlack);
  if (isYes(p_.keyboard.waitKey().character())) return true;
  p_.speaker.standardBeep();
  return false;
}

// A failure leaves the old letter as it was (see writeLetterFile).
void WriterProgram::writeLetter(const std::string& name) {
  writeLetterFile(p_.files, kLetterFile, name, letterFileLines(text_));
  clearListing();
}

void WriterProgram::load() {
  const std::optional<std::string> name = askNameToLoad();
  if (name) readLetter(*name, 1);
}

// The reading starts at the current line; a cancelled or failed MERGE
// leaves nothing behind, so the next LOAD reads from line 1 again.
void WriterProgram::merge() {
  const std::optional<std::string> name = askNameToLoad();
  if (!name) return;
  readLetter(*name, currentLine());
  // The bottom row, unless the text ends above it: the cursor never goes
  // onto a slot outside the text.
  const int line = std::min(top_ + kTextRows - 1, text_.lastLine());
  text_.setCurrent(line);
  row_ = line - top_ + 1;
  text_.load();
  showStatus();
}

std::optional<std::string> WriterProgram::askNameToLoad() {
  for (;;) {
    text_.store();
    p_.screen.setColours(palette_.lightGreen, colour::kBlack);
    p_.screen.writeAt(kHelpRow, 1, " ENTER FILENAME TO BE LOADED ===> " + std::string(45, ' '));
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    help_.spoil();
    p_.screen.setColours(colour::kBlack, palette_.lightGreen);
    p_.screen.writeAt(kSecondHelpRow, 1,
                      "  ENTER <?> FOR FILE DIRECTORY           Press <ENTER> to cancel               ");
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.locate(kHelpRow, 35);
    const std::string typed = lineEntry(p_, "", kNameEntry);
    if (typed == "?") {
      showDirectory();
      continue;
    }
    if (typed.empty()) {
      clearListing();
      return std::nullopt;
    }
    // A missing file fails here, before anything of the text is touched.
    p_.files.open(kLetterFile, typed, FileSystem::Mode::Input);
    p_.files.close(kLetterFile);
    return typed;
  }
}

void WriterProgram::readLetter(const std::string& name, int firstLine) {
  const int cursorLine = text_.current();
  if (firstLine == 1) text_.setCurrent(1);
  insertMode_ = false;
  p_.files.open(kLetterFile, name, FileSystem::Mode::Input);
  brightWhiteOnBlack();
  try {
    // An empty file is an empty letter: nothing of the text is replaced.
    for (int line = firstLine; line <= LineTable::kLastSlot && !p_.files.atEnd(kLetterFile); ++line) {
      const std::string fileLine = p_.files.readLine(kLetterFile);
      const Margins wider = marginsToHold(fileLine.size(), text_.margins());
      if (wider != text_.margins()) text_.setMargins(wider);
      text_.setLine(line, textLineFromFile(fileLine));
      text_.moveToNextLine();
    }
  } catch (const Failure&) {
    // The lines read so far stay. The work line still holds the line the
    // cursor was on; left with the line where the reading stopped as the
    // current one, the next store would put that copy over it.
    text_.setCurrent(cursorLine);
    text_.load();
    drawText();
    throw;
  }
  p_.files.close(kLetterFile);
  text_.setMargins(text_.margins());
  row_ = 1;
  column_ = leftMargin();
  text_.load();
  if (firstLine == 1) {
    top_ = 1;
    text_.setCurrent(1);
    text_.load();
    p_.screen.clear();
    drawText();
    help_.spoil();
  } else {
    text_.setCurrent(top_);
    drawText();
  }
  listingShown_ = false;
}

// The names of every file of the default directory, from row 23 down; the
// screen scrolls when they need more room.
void WriterProgram::showDirectory() {
  listingShown_ = true;
  p_.screen.locate(kTextRows, 1);
  writeDirectoryListing(p_.screen, p_.files.list("*"));
}

// The listing may have written anywhere, the left of the margin included
// and, when it scrolled, over the whole text.
void WriterProgram::clearListing() {
  if (!listingShown_) return;
  listingShown_ = false;
  p_.screen.clear();
  drawText();
  help_.spoil();
}

}  // namespace quil
