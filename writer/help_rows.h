#pragma once
// Rows 24 and 25 under the text: the normal help lines with the line and
// column fields, or the Alt help. Commands that write a prompt or a message
// there spoil them, and the key loop puts the help back before it waits;
// while insert mode is on it leaves them as they are.

#include <string>
#include <string_view>

#include "common/palette.h"
#include "common/screen.h"

namespace quil {

// The two rows of one page of help, as the key bindings name the commands.
struct HelpPage {
  std::string upper;  // row 24
  std::string lower;  // row 25
};

class HelpRows {
 public:
  static constexpr int kUpperRow = 24;
  static constexpr int kLowerRow = 25;
  // A note's room on row 25: up to the column field.
  static constexpr std::size_t kNoteLength = 72;

  HelpRows(Screen& screen, const Palette& palette, HelpPage normal, HelpPage alt)
      : screen_(screen), palette_(palette), normal_(std::move(normal)), alt_(std::move(alt)) {}

  // Something else was written on the rows.
  void spoil() { spoilt_ = true; }
  // The Alt help asked for by its key, where the terminal cannot tell that
  // Alt is held: it stays until the next key.
  void askForAlt();
  // A note on row 25 in place of the second help line, shown with the help
  // and the status until the next key.
  void note(std::string text);
  void keyRead();

  // Shows the Alt help while Alt is held or asked for; otherwise the normal
  // help when the rows were spoilt and insert mode is off, with the note
  // over its second line. True when the normal help was drawn, which the
  // caller completes with the status.
  bool follow(bool altHeld, bool insertMode);
  // Alt as follow() last saw it.
  bool altSeen() const { return altSeen_; }

 private:
  void show(const HelpPage& page);

  Screen& screen_;
  const Palette& palette_;
  const HelpPage normal_;
  const HelpPage alt_;
  bool spoilt_ = false;
  bool altAsked_ = false;
  bool altSeen_ = false;
  std::string note_;
};

}  // namespace quil
