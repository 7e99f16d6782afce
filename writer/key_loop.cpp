// The key loop: the cursor placed, one key read without waiting, the help
// lines following the Alt key, and the key handed to its command.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::keyLoop() {
  for (;;) {
    // Before the wait as well as after it: a wait for the Alt key can be
    // long, and the help lines must be right while it lasts.
    followAltKey();
    placeCursor();
    // Where the terminal reports the Alt key going down and up this waits
    // for a key or for that; elsewhere it polls, so that the Alt help still
    // follows the key within a poll's wait.
    Key key;
    if (pendingKey_) {
      key = *pendingKey_;
      pendingKey_.reset();
    } else {
      key = p_.keyboard.pollOrAltChange(altSeen_);
    }
    if (key) altHelpAsked_ = false;
    followAltKey();
    p_.screen.setColours(colour::kBrightWhite, colour::kBlack, colour::kDarkGrey);
    dispatch(key);
  }
}

void WriterProgram::followAltKey() {
  altSeen_ = p_.keyboard.altHeld();
  if (altSeen_ || altHelpAsked_) {
    showAltHelpLines();
    helpRedraw_ = true;
  } else if (helpRedraw_ && !insertMode_) {
    // While insert mode is on the help lines are left as they are.
    helpRedraw_ = false;
    showHelpLines();
    showStatus();
  }
}

void WriterProgram::dispatch(const Key& key) {
  if (!key) return;
  if (key.isExtended()) {
    extendedKey(key.scan());
    return;
  }
  const char code = key.character();
  if (static_cast<unsigned char>(code) >= 32 || code == '\f') {
    type(code);
    return;
  }
  controlCharacter(code);
}

void WriterProgram::controlCharacter(char code) {
  switch (code) {
    case key::kBackspace:
      rubOut();
      break;
    case key::kTab:
      tab();
      break;
    case '\n':  // Ctrl-J
      nextLine();
      break;
    case '\v':  // Ctrl-K
      home();
      break;
    case key::kEnter:
      newLine();
      break;
    case key::kEsc:
      p_.speaker.standardBeep();
      quit();
      break;
    default:
      break;
  }
}

void WriterProgram::extendedKey(std::uint8_t scan) {
  // Some consoles never send Alt with a function key, so Shift gives the
  // same commands.
  if (scan >= key::kAltF1 && scan < key::kAltF1 + 10) {
    altCommand(scan - key::kAltF1 + 1);
    return;
  }
  if (scan >= key::kShiftF1 && scan < key::kShiftF1 + 10) {
    altCommand(scan - key::kShiftF1 + 1);
    return;
  }
  switch (scan) {
    case key::kHome:
      home();
      break;
    case key::kEnd:
      end();
      break;
    case key::kLeft:
      left();
      break;
    case key::kRight:
      right();
      break;
    case key::kUp:
      up();
      break;
    case key::kDown:
      nextLine();
      break;
    case key::kPageUp:
      pageUp();
      break;
    case key::kPageDown:
      pageDown();
      break;
    case key::kInsert:
      toggleInsertMode();
      break;
    case key::kDelete:
      deleteCharacter();
      break;
    case key::kF1:
      top();
      break;
    case key::kF2:
      bottom();
      break;
    case key::kF3:
      deleteLine();
      break;
    case key::kF4:
      insertLine();
      break;
    case key::kF8:
      setMargins();
      break;
    case key::kF9:
      clearText();
      break;
    case key::kF5:
      save();
      break;
    case key::kF6:
      load();
      break;
    case key::kF7:
      print();
      break;
    case key::kF10:
      reform();
      break;
    case key::kF11:
      askedForAltHelp();
      break;
    default:
      break;
  }
}

void WriterProgram::altCommand(int number) {
  switch (number) {
    case 1:
      centreLine();
      break;
    case 2:
      pageBreak();
      break;
    case 3:
      find();
      break;
    case 4:
      mark();
      break;
    case 5:
      copyBlock();
      break;
    case 6:
      moveBlock();
      break;
    case 7:
      deleteBlock();
      break;
    case 10:
      merge();
      break;
    default:  // Alt-F8 and Alt-F9 are named on no command
      break;
  }
}

// For a terminal that cannot tell that Alt is held: the Alt help stays
// until the next key.
void WriterProgram::askedForAltHelp() {
  altHelpAsked_ = true;
  showAltHelpLines();
  helpRedraw_ = true;
}

}  // namespace quil
