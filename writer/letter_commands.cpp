// SAVE, LOAD and MERGE: the overwrite question, and the letter file written
// and read line by line.

#include "writer/letter_file.h"
#include "writer/writer_program.h"

namespace quil {

void WriterProgram::save() {
  help_.spoil();
  text_.store();
  for (;;) {
    const std::optional<std::string> name = askNameToSave();
    if (!name) return;
    if (!mayWrite(*name)) continue;
    // A failure leaves the old letter as it was (see writeLetterFile).
    writeLetterFile(p_.files, *name, letterFileLines(text_));
    copy_.agreesWithFile(text_);
    p_.screen.setColours(colour::kWhite, colour::kBlack);
    p_.screen.writeAt(HelpRows::kLowerRow, 1,
                      std::string(23, ' ') + "FILE " + *name + " HAS BEEN SAVED" + std::string(20, ' '));
    p_.speaker.tone(200, 4);
    longPause();
    text_.load();
    return;
  }
}

// A file holding anything is only replaced when the user says so. Nothing is
// created here: a new name stays absent until the letter is written whole.
// A failure here is answered by asking for the name again.
bool WriterProgram::mayWrite(const std::string& name) try {
  if (!isDosFileName(name)) throw Failure(failure::kBadFileName);
  if (!p_.files.find(name)) return true;
  FileReader file = p_.files.openToRead(name);
  // More lines than the text holds: a LOAD of it read only the first 500,
  // and writing over it loses the rest.
  int lines = 0;
  while (lines <= LineTable::kLastSlot && !file.atEnd()) {
    file.readLine();
    ++lines;
  }
  file.close();
  return lines == 0 || askToOverwrite(lines > LineTable::kLastSlot);
} catch (const Failure& failure) {
  throw FailureAt{failure, FailedStep::SaveNameCheck};
}

bool WriterProgram::askToOverwrite(bool longerThanText) {
  p_.speaker.standardBeep();
  p_.screen.setColours(palette_.cyan, colour::kBlack);
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    longerThanText
                        ? "  File holds more than 500 lines, overwrite it and lose the rest (Y/N) ?   "
                        : "    File already exists, do you want to overwrite it (Y/N) ?              ");
  p_.screen.setColours(colour::kBrightWhite, colour::kBlack);
  if (p_.keyboard.waitKey().isLetter('Y')) return true;
  p_.speaker.standardBeep();
  return false;
}

void WriterProgram::load() {
  const std::optional<std::string> name = askNameToLoad();
  if (!name) return;
  checkReadable(*name);
  readLetter(*name, Reading::Load);
}

// The reading starts at the current line; a cancelled or failed MERGE
// leaves nothing behind, so the next LOAD reads from line 1 again.
void WriterProgram::merge() {
  const std::optional<std::string> name = askNameToLoad();
  if (!name) return;
  checkReadable(*name);
  readLetter(*name, Reading::Merge);
  // The bottom row, unless the text ends above it: the cursor never goes
  // onto a slot outside the text.
  const int line = std::min(top_ + kTextRows - 1, text_.lastLine());
  text_.setCurrent(line);
  row_ = line - top_ + 1;
  text_.load();
  showStatus();
}

// A missing file fails here, before anything of the text is touched.
void WriterProgram::checkReadable(const std::string& name) { p_.files.openToRead(name).close(); }

// LOAD reads from line 1 and MERGE from the current line.
void WriterProgram::readLetter(const std::string& name, Reading reading) {
  const int cursorLine = text_.current();
  const bool load = reading == Reading::Load;
  if (load) text_.setCurrent(1);
  const int firstLine = text_.current();
  insertMode_ = false;
  FileReader file = p_.files.openToRead(name);
  // The mark was started on a line of the text now being replaced.
  text_.giveUpMark();
  brightWhiteOnBlack();
  bool widerThanScreen = false;
  bool readWhole = true;
  try {
    // An empty file is an empty letter: nothing of the text is replaced.
    for (int line = firstLine; !file.atEnd(); ++line) {
      if (line > LineTable::kLastSlot) {
        readWhole = false;
        break;
      }
      const std::string fileLine = file.readLine();
      if (fileLine.size() >= static_cast<std::size_t>(Margins::kRightmost)) widerThanScreen = true;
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
  file.close();
  text_.setMargins(text_.margins());
  row_ = 1;
  column_ = leftMargin();
  text_.load();
  if (load) {
    copy_.agreesWithFile(text_);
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
  if (!readWhole) {
    help_.note("  THE TEXT HOLDS 500 LINES: ONLY " + std::to_string(LineTable::kLastSlot - firstLine + 1) +
               " LINES OF THE FILE WERE READ");
  } else if (widerThanScreen) {
    // Such a line is kept whole, but the screen cannot show all of it.
    help_.note("  SOME LINES ARE WIDER THAN THE SCREEN: THEIR FIRST 79 CHARACTERS SHOW");
  }
}

}  // namespace quil
