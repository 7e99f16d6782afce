#pragma once
// What every screen of the main program works with: the platform, the
// shared block with the file in use, and the little state that lives while
// the main program runs and is lost at a chain. What a screen needs for one
// visit travels in the screen values instead (main/next_screen.h).

#include <array>
#include <optional>
#include <string>

#include "common/letterhead.h"
#include "common/line_entry.h"
#include "common/palette.h"
#include "common/platform.h"
#include "common/record.h"
#include "main/record_view.h"

namespace quil {

struct MainContext {
  explicit MainContext(Platform& p) : platform(p), block(p.block), palette(p.palette()) {}

  Platform& platform;
  SharedBlock& block;
  const Palette palette;

  // The sender's name and address, read from QUIL6 the first time a print
  // run needs them; empty again after every chain, as the whole context is.
  LetterheadCopy letterhead;
  // The one record envelopes and labels are printed from: the printer
  // prompt reads each record of a run into it, or the address of the record
  // printed alone. It keeps the last values until the next run, and the
  // record source menu's hidden X prints it once more.
  Record printRecord;
  // The record view's P fills the fields of an address from the record on
  // show, before anything is asked; the others keep what they held.
  void fillPrintRecord(const Record& shown) {
    for (const Field f : {field::kTitle, field::kFirstName, field::kLastName, field::kCompany, field::kStreet,
                          field::kCityState, field::kZipCode})
      printRecord[f] = shown[f];
  }
  // The record view of the current position: the record shown or entered
  // last, to which the hidden X returns after printing.
  RecordView currentView;

  Screen& screen() { return platform.screen; }
  Keyboard& keyboard() { return platform.keyboard; }
  FileSystem& files() { return platform.files; }
  void beep() { platform.speaker.shortBeep(); }
  Record& recordAt(int position) { return block.recordTable[position]; }
  // The address file in use, with its ".DAT".
  const std::string& fileInUse() const { return block.fileName; }
  // A line typed at the prompts from that place, up to the last column;
  // nothing when Esc left it.
  std::optional<std::string> typeLineAt(int row, int column) {
    screen().locate(row, column);
    return typeLine(platform, Screen::kColumns);
  }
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

}  // namespace quil
