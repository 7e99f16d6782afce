// The key loop: the cursor placed, one key read, the help lines following
// the Alt key, and the key handed to its command.

#include "writer/writer_program.h"

namespace quil {
namespace {

// Ctrl-L is typed into the line like a printable character.
bool isTyped(const Key& key) {
  return key.isCharacter() && (static_cast<unsigned char>(key.character()) >= 32 || key.character() == '\f');
}

}  // namespace

void WriterProgram::keyLoop() {
  for (;;) {
    // Before the wait as well as after it: a wait for the Alt key can be
    // long, and the help lines must be right while it lasts.
    followAltKey();
    placeCursor();
    // Where the terminal reports the Alt key going down and up this waits
    // for a key or for that; elsewhere for a key alone, without a time-out:
    // there is nothing to follow between keys.
    obey(p_.keyboard.waitForKeyOrAlt(help_.altSeen()));
  }
}

void WriterProgram::obey(const Key& key) {
  if (key) help_.keyRead();
  followAltKey();
  p_.screen.setColours(colour::kBrightWhite, colour::kBlack, colour::kDarkGrey);
  if (!key) return;
  if (isTyped(key)) {
    type(key.character());
    return;
  }
  const Binding* binding = bindingFor(key);
  if (!binding || !binding->command) return;
  if (binding->changesLines)
    changingLines([this, binding] { (this->*binding->command)(); });
  else
    (this->*binding->command)();
}

void WriterProgram::followAltKey() {
  if (help_.follow(p_.keyboard.altHeld(), insertMode_)) showStatus();
}

}  // namespace quil
