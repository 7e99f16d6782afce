// Start-up, the text rows, the help lines and status fields, and the notice
// for a failure the editor has no message of its own for.

#include "writer/writer_program.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"

namespace quil {

WriterProgram::WriterProgram(Platform& platform)
    : p_(platform),
      palette_(platform.palette()),
      help_(platform.screen, palette_, helpPage(Help::Normal), helpPage(Help::Alt)),
      copy_(platform.files, platform.clock) {}

// The handler answers a failure and says where editing goes on: the key
// loop, SAVE asking for the name again, or the name prompt of LOAD.
void WriterProgram::run() {
  startUp();
  Resume resume = Resume::KeyLoop;
  for (;;) {
    try {
      const Resume at = resume;
      resume = Resume::KeyLoop;
      if (at == Resume::SavePrompt) save();
      if (at == Resume::LoadPrompt) changingLines([this] { load(); });
      keyLoop();
    } catch (const FailureAt& failed) {
      resume = handleFailure(failed.failure, failed.step);
    } catch (const Failure& failure) {
      resume = handleFailure(failure, FailedStep::Command);
    }
  }
}

void WriterProgram::startUp() {
  p_.screen.clear();
  p_.keyboard.setCapsLock(false);
  p_.screen.setColours(colour::kBrightWhite, colour::kBlack, colour::kDarkGrey);
  text_.setMargins(Margins{});
  text_.clear();
  // A second copy of the system in the folder would write over the first
  // one's copy, and offer it to the wrong user.
  if (p_.folderLock.heldHere()) {
    offerKeptLetter();
    copyTask_ = p_.keyboard.alsoBeforeWait([this] {
      if (const std::optional<int> trouble = copy_.keepIfChanged(text_)) tellCopyTrouble(*trouble);
    });
  }
  showFromTop();
}

// What a run that ended without saving left: the user takes it back or
// throws it away; any other key could be a slip and throws nothing away.
void WriterProgram::offerKeptLetter() {
  const std::optional<KeptLetter> kept = copy_.read();
  if (!kept) return;
  Screen& s = p_.screen;
  const std::string details = "(" + plural(kept->lines.size(), "line", "lines") + ", " + kept->written + ").";
  s.writeAt(10, 13, "A letter typed but not saved was kept from the last run");
  s.writeAt(11, 41 - static_cast<int>(details.size()) / 2, details);
  s.writeAt(13, 31, "Recover it? (Y/N)");
  for (;;) {
    const Key answer = p_.keyboard.waitKey();
    if (answer.isLetter('Y')) {
      text_.setMargins(kept->margins);
      text_.setText(kept->lines);
      // Still not saved: the copy stays until it is.
      copy_.keptAs(text_);
      break;
    }
    if (answer.isLetter('N')) {
      copy_.remove();
      break;
    }
    p_.speaker.shortBeep();
  }
  s.clear();
}

// Said on row 25 until the next key; the cursor stays where the key loop
// put it.
void WriterProgram::tellCopyTrouble(int code) {
  const std::string message = std::string(code == failure::kDiskFull ? "DISK FULL" : "DISK ERROR") +
                              " -- A LETTER NOT SAVED IS NO LONGER KEPT FOR RECOVERY";
  const Screen::State before = p_.screen.state();
  p_.screen.setColours(palette_.lightRed, colour::kBlack);
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    message + std::string(HelpRows::kNoteLength - message.size(), ' '));
  p_.screen.setColours(before.foreground, before.background);
  p_.screen.locate(before.row, before.column);
  p_.screen.showCursor(before.cursorVisible);
  help_.spoil();
}

// Also CLEAR: the margins stay as they are.
void WriterProgram::startWithEmptyText() {
  text_.clear();
  showFromTop();
}

void WriterProgram::showFromTop() {
  insertMode_ = false;
  top_ = 1;
  row_ = 1;
  column_ = leftMargin();
  p_.screen.clear();
  drawText();
  help_.spoil();
  p_.keyboard.setCapsLock(false);
}

void WriterProgram::drawText() {
  for (int row = 1; row <= kTextRows; ++row) drawRow(row);
}

void WriterProgram::drawRowsFrom(int row) {
  for (; row <= kTextRows; ++row) drawRow(row);
}

// A line is written from the left margin to the screen's edge: what the
// line shows, then blanks, so that nothing a longer line left on the row
// stays beside a shorter one.
void WriterProgram::drawRow(int row) {
  const int line = top_ + row - 1;
  const bool inText = line <= LineTable::kLastSlot && text_.lines().inText(line);
  std::string text(inText ? text_.shown(text_.line(line)) : std::string_view(text_.blankLine()));
  const std::size_t room =
      static_cast<std::size_t>(Screen::kColumns) + 1 - static_cast<std::size_t>(leftMargin());
  text.resize(room, ' ');
  writeText(row, leftMargin(), text);
}

void WriterProgram::writeInLine(int row, int column, std::string_view text) {
  writeText(row, column, text.substr(0, static_cast<std::size_t>(std::max(0, rightMargin() - column))));
}

void WriterProgram::writeText(int row, int column, std::string_view text) {
  hideCursor();
  p_.screen.writeAt(
      row, column,
      text.substr(0, static_cast<std::size_t>(Screen::kColumns) + 1 - static_cast<std::size_t>(column)));
}

void WriterProgram::showStatus() {
  p_.screen.setColours(colour::kBlack, palette_.yellow);
  hideCursor();
  std::string line(1, 'L');
  line += screenNumber(currentLine());
  std::string column(1, 'C');
  column += screenNumber(column_);
  p_.screen.writeAt(HelpRows::kUpperRow, kStatusColumn, line);
  p_.screen.writeAt(HelpRows::kLowerRow, kStatusColumn, column);
  brightWhiteOnBlack();
}

void WriterProgram::placeCursor() {
  p_.screen.locate(row_, column_);
  p_.screen.showCursor(true);
  switch (p_.display()) {
    case DisplayType::Colour:
      if (insertMode_)
        p_.screen.setCursorShape(3, 6);
      else
        p_.screen.setCursorShape(7, 7);
      break;
    case DisplayType::Monochrome:
      if (insertMode_)
        p_.screen.setCursorShape(5, 10);
      else
        p_.screen.setCursorShape(12, 13);
      break;
  }
}

// Two silent tones, about 3.3 seconds, so that a message can be read.
void WriterProgram::longPause() {
  p_.speaker.tone(20000, 30);
  p_.speaker.tone(20000, 30);
}

void WriterProgram::noMoreFreeLines() {
  p_.speaker.standardBeep();
  hideCursor();
  p_.screen.writeAt(HelpRows::kLowerRow, 30, "NO MORE FREE LINES");
  help_.spoil();
  longPause();
}

}  // namespace quil
