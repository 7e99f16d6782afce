#pragma once
// What the terminal description (terminfo, for $TERM) tells the terminal
// layer: its colours, how to enter and leave the alternate screen, and the
// sequences its keys send.

#include <string>

#include "common/real/key_decoder.h"

namespace quil {

struct TerminalDescription {
  bool known = false;            // a description was found for the terminal
  int colours = -1;              // negative when the description does not say
  bool backgroundErase = false;  // bce: erasing fills with the current background
  bool repeat = false;           // rep: the character before repeated
  std::string enterScreen;
  std::string leaveScreen;
  KeyTable keys = KeyTable::builtIn();
};

// The description of the terminal on fd; without one only the built-in key
// forms and no screen sequences.
TerminalDescription describeTerminal(int fd);

// A capability text without its padding ("$<5>" and the like), which is
// for hardware terminals and must not reach the screen as text.
std::string withoutPadding(std::string text);

}  // namespace quil
