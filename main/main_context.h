#pragma once
// What every screen of the main program works with: the platform, the
// shared block with the file in use, and the little state that lives while
// the main program runs and is lost at a chain.

#include <array>
#include <optional>
#include <string>

#include "common/letterhead.h"
#include "common/palette.h"
#include "common/platform.h"
#include "common/record.h"

namespace quil {

// The record list's page (positions base + 1 to base + 20) and cursor row;
// both outlive a visit to the record view.
struct RecordListPlace {
  int base = 0;
  int cursorRow = 1;
};

struct MainContext {
  explicit MainContext(Platform& p) : platform(p), block(p.block), palette(p.palette()) {}

  Platform& platform;
  SharedBlock& block;
  const Palette palette;

  // The record the form and the record view work on.
  int currentPosition = 0;
  // Set when the record list opened the view: Esc there returns to the list.
  bool returnToList = false;
  RecordListPlace listPlace;
  // The sender's name and address, read from QUIL6 the first time a print
  // run needs them; empty again after every chain, as the whole context is.
  LetterheadCopy letterhead;
  // The one record envelopes and labels are printed from: each record of a
  // run is read into it, and the record view's P fills it from the record
  // on show. It keeps the last values until the next run.
  Record printRecord;

  Screen& screen() { return platform.screen; }
  Keyboard& keyboard() { return platform.keyboard; }
  FileSystem& files() { return platform.files; }
  void beep() { platform.speaker.shortBeep(); }
  Record& currentRecord() { return block.recordTable[currentPosition]; }
  // The address file in use, with its ".DAT".
  const std::string& fileInUse() const { return block.fileName; }
};

// Standard texts of the main program, written by several of its screens.
namespace standard_text {
constexpr const char* kPressAnyKey = "Press any key to continue";
constexpr const char* kNotFound = " NOT FOUND. PLEASE RE-ENTER";
constexpr const char* kEscapeToMainMenu = "<ESC>ape to Main Menu";
constexpr const char* kFileNameRule = "Filename only. Must be 8 characters or less.";
}  // namespace standard_text

// File names typed at the prompts stop at this column: typed on and on they
// would wrap onto the rows below and, near the foot, scroll the screen.
constexpr int kLastNameColumn = 79;

// The file number of the address file while it is read or written.
constexpr int kDataFile = 1;

}  // namespace quil
