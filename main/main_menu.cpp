// Start-up, the title screen and the main menu.

#include <array>
#include <string_view>

#include "common/clock_text.h"
#include "common/cp437.h"
#include "common/failure.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/main_program.h"

namespace quil {
namespace {

constexpr std::array<std::string_view, 5> kLogo = {
    "▄██████████▄   ██        ██   ████████████   ████           v1.0",
    "██        ██   ██        ██       ████       ████         ",
    "██        ██   ██        ██       ████       ████         ",
    "██     ▀█▄██   ██        ██       ████       ████         ",
    "▀████████▀▀█   ▀██████████▀   ████████████   ████████████ ",
};

constexpr std::string_view kMakersNotice =
    "  Quil Office Organizer  -  Copyright (C) 2026 The Quil Team  -  Version 1.0 ";
static_assert(kMakersNotice.size() == 77);

constexpr std::array<std::string_view, 12> kMenuRows = {
    "║     1  Enter Addresses            ║", "║     2  Display Addresses          ║",
    "║     3  Sort/Select Addresses      ║", "║     4  Search Menu                ║",
    "║     5  Print Menu                 ║", "║     6  Word Processor             ║",
    "║     7  Calendar/Reminder          ║", "║     8  Calculator                 ║",
    "╟───────────────────────────────────╢", "║       ALT-ESCape for Quil #2      ║",
    "║          <E>xit Program           ║", "║            <N>ew File             ║",
};

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

}  // namespace

void MainProgram::setDecorationTexts() {
  SharedBlock& b = p_.block;
  b.panelBlank = std::string(35, ' ');
  b.fieldBackground = repeat(cp("░"), 62);
  b.shadeBar = repeat(cp("▒"), 38);
  b.lineBlank = std::string(39, ' ');
  b.topBorder = cp("╔") + repeat(cp("═"), 35) + cp("╗");
  b.bottomBorder = cp("╚") + repeat(cp("═"), 35) + cp("╝");
}

void MainProgram::startUp() {
  Screen& s = p_.screen;
  setDecorationTexts();
  s.setColours(palette_.yellow, colour::kBlack, colour::kDarkGrey);
  s.clear();
  if (!p_.folderLock.acquire()) warnOfAnotherCopy();
  p_.block.date = p_.clock.date();
  if (p_.block.recordCount <= 0) chooseAndLoadFile(true);
}

// A second copy of the system on the same folder would file over the
// records of the first: the user hears of it before anything is read.
void MainProgram::warnOfAnotherCopy() {
  Screen& s = p_.screen;
  s.writeAt(10, 13, "Another copy of this program is working in this folder.");
  s.writeAt(12, 13, "Filing records here could write over the ones it keeps.");
  s.writeAt(14, 13, "Press C to go on anyway, any other key to leave.");
  if (!isKey(p_.keyboard.wait(), 'C')) p_.end();
  p_.folderLock.goOnWithout();
  s.clear();
}

Destination MainProgram::drawMainMenu(Destination how) {
  Screen& s = p_.screen;
  switch (how) {
    case Destination::MainMenuFull:
      s.setColours(palette_.lightBlue, colour::kBlack);
      s.clear();
      [[fallthrough]];
    case Destination::MainMenuWithoutClear:
      drawLogo();
      drawMenuBoxes();
      [[fallthrough]];
    case Destination::MainMenuPanel:
      drawMenuPanel();
      drawStatusLine();
      break;
    default:
      break;
  }
  return mainMenuKeys();
}

void MainProgram::drawLogo() {
  Screen& s = p_.screen;
  s.setColours(palette_.lightBlue, colour::kBlack);
  for (int row = 1; row <= 5; ++row) {
    s.writeAt(row, 14, cp(kLogo[static_cast<std::size_t>(row - 1)]));
  }
  s.writeAt(6, 1, " " + p_.block.shadeBar + p_.block.shadeBar);
}

void MainProgram::drawMenuBoxes() {
  Screen& s = p_.screen;
  s.setColours(palette_.lightCyan, colour::kBlack);
  s.writeAt(7, 24, p_.block.topBorder);
  s.writeAt(9, 24, p_.block.bottomBorder);
  s.writeAt(10, 24, p_.block.topBorder);
  s.showCursor(false);
}

void MainProgram::drawMenuPanel() {
  Screen& s = p_.screen;
  s.writeAt(8, 25, p_.block.panelBlank);
  s.setColours(palette_.lightCyan, colour::kBlack);
  for (int i = 0; i < static_cast<int>(kMenuRows.size()); ++i) {
    s.writeAt(11 + i, 24, cp(kMenuRows[static_cast<std::size_t>(i)]));
  }
  s.writeAt(23, 24, p_.block.bottomBorder);
}

void MainProgram::drawStatusLine() {
  Screen& s = p_.screen;
  const double fullness = wholePart(p_.block.recordCount * 100.0f / 200.0f);
  s.locate(24, 24);
  s.setColours(colour::kBlack, palette_.magenta);
  s.write("  FILE IN USE: " + p_.block.fileName + "   " + numberToText(fullness) + "% FULL ");
  s.locate(25, 2);
  s.setColours(colour::kBlack, palette_.red);
  s.write(kMakersNotice);
  s.setColours(palette_.lightCyan, colour::kBlack);
}

// "║ December 20, 2026": the month and day of the date slot and its year,
// written in full.
void MainProgram::drawDateLine() {
  // A date slot the clock did not fill is shown as it stands.
  std::string shown = p_.block.date;
  if (const auto date = parseDateText(p_.block.date))
    shown = std::string(kMonthNames[static_cast<unsigned>(date->month()) - 1]) +
            numberToText(static_cast<unsigned>(date->day())) + ", " +
            std::to_string(static_cast<int>(date->year()));
  Screen& s = p_.screen;
  s.writeAt(8, 24, cp("║ ") + shown);
}

Destination MainProgram::mainMenuKeys() {
  Screen& s = p_.screen;
  for (;;) {
    drawDateLine();
    Key key;
    while (!key) {
      s.locate(8, 51);
      s.showCursor(false);
      s.write(p_.clock.time() + cp(" ║"));
      key = p_.keyboard.poll();
    }
    mainChoice_ = key.text();
    switch (key.character()) {
      case '6':
        return chainFromMenu("QUIL9", false);
      case '7':
        return chainFromMenu("QUIL8", true);
      case '8':
        return chainFromMenu("QUIL10", true);
      case 'N':
      case 'n':
        if (fileRecords()) {
          s.clear();
          chooseAndLoadFile(false);
        }
        return Destination::MainMenuFull;
      case 'E':
      case 'e':
        fileRecords();  // ends the program unless the user turns back
        return Destination::MainMenuFull;
      case '1':
        return Destination::RecordEntry;
      case '2':
        return Destination::DisplayMenu;
      case '3':
        return Destination::SortSelectMenu;
      case '4':
        return Destination::SearchMenu;
      default:
        // Any other key, and for now 5: the Print menu is not part of this
        // version yet.
        p_.speaker.shortBeep();
        break;
    }
  }
}

Destination MainProgram::chainFromMenu(const char* program, bool clearFirst) {
  if (clearFirst) p_.screen.clear();
  p_.chain(program);
}

void MainProgram::clearMenuPanel() {
  Screen& s = p_.screen;
  s.setColours(colour::kWhite, colour::kBlack);
  for (int row : {11, 12, 13, 14, 15, 16, 17, 18, 21, 22}) {
    s.writeAt(row, 25, p_.block.panelBlank);
  }
  s.writeAt(25, 1, p_.block.lineBlank);
  s.write(p_.block.lineBlank);
}

}  // namespace quil
