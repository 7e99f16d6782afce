// Start-up, the title screen and the main menu.

#include "main/main_menu.h"

#include <array>
#include <chrono>
#include <string_view>

#include "common/clock_text.h"
#include "common/cp437.h"
#include "common/numbers.h"
#include "common/text.h"
#include "main/next_screen.h"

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

void drawLogo(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(c.palette.lightBlue, colour::kBlack);
  for (int row = 1; row <= 5; ++row) {
    s.writeAt(row, 14, cp(kLogo[static_cast<std::size_t>(row - 1)]));
  }
  s.writeAt(6, 1, " " + c.block.shadeBar + c.block.shadeBar);
}

void drawMenuBoxes(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(c.palette.lightCyan, colour::kBlack);
  s.writeAt(7, 24, c.block.topBorder);
  s.writeAt(9, 24, c.block.bottomBorder);
  s.writeAt(10, 24, c.block.topBorder);
  s.showCursor(false);
}

void drawMenuPanel(MainContext& c) {
  Screen& s = c.screen();
  s.writeAt(8, 25, c.block.panelBlank);
  s.setColours(c.palette.lightCyan, colour::kBlack);
  for (int i = 0; i < static_cast<int>(kMenuRows.size()); ++i) {
    s.writeAt(11 + i, 24, cp(kMenuRows[static_cast<std::size_t>(i)]));
  }
  s.writeAt(23, 24, c.block.bottomBorder);
}

// The fullness is reckoned against 200 records, not against the table's
// 300 places (RecordTable::kCapacity), so a full table shows "150% FULL".
// It is the figure this status line is known by, and is kept rather than
// made to agree with the capacity.
constexpr float kRecordsAtFull = 200.0f;

void drawStatusLine(MainContext& c) {
  Screen& s = c.screen();
  const double fullness = wholePart(c.block.recordCount * 100.0f / kRecordsAtFull);
  s.locate(24, 24);
  s.setColours(colour::kBlack, c.palette.magenta);
  s.write("  FILE IN USE: " + c.fileInUse() + "   " + numberToText(fullness) + "% FULL ");
  s.locate(25, 2);
  s.setColours(colour::kBlack, c.palette.red);
  s.write(kMakersNotice);
  s.setColours(c.palette.lightCyan, colour::kBlack);
}

// "║ December 20, 2026": the month and day of the date slot and its year,
// written in full. A date slot the clock did not fill is shown as it stands.
void drawDateLine(MainContext& c) {
  std::string shown = c.block.date;
  if (const auto date = parseDateText(c.block.date))
    shown = std::string(kMonthNames[static_cast<unsigned>(date->month()) - 1]) +
            numberToText(static_cast<unsigned>(date->day())) + ", " +
            std::to_string(static_cast<int>(date->year()));
  c.screen().writeAt(8, 24, cp("║ ") + shown);
}

// The clock runs while the menu waits for a key. It changes once a second,
// so the menu sleeps until the next second begins rather than waking again
// and again to write the same time.
Key waitWithClock(MainContext& c) {
  using namespace std::chrono;
  Screen& s = c.screen();
  Key key;
  while (!key) {
    s.locate(8, 51);
    s.showCursor(false);
    s.write(c.platform.clock.time() + cp(" ║"));
    const auto intoSecond = c.platform.clock.now().time_since_epoch() % seconds{1};
    key = c.keyboard().waitAtMost(duration_cast<milliseconds>(seconds{1} - intoSecond));
  }
  return key;
}

[[noreturn]] void chainFromMenu(MainContext& c, const char* program, bool clearFirst) {
  if (clearFirst) c.screen().clear();
  c.platform.chain(program);
}

}  // namespace

void setDecorationTexts(SharedBlock& b) {
  b.panelBlank = std::string(35, ' ');
  b.fieldBackground = repeat(cp("░"), 62);
  b.shadeBar = repeat(cp("▒"), 38);
  b.lineBlank = std::string(39, ' ');
  b.topBorder = cp("╔") + repeat(cp("═"), 35) + cp("╗");
  b.bottomBorder = cp("╚") + repeat(cp("═"), 35) + cp("╝");
}

Next MainMenu::show(MainContext& c) const {
  switch (draw) {
    case Draw::Full:
      c.screen().setColours(c.palette.lightBlue, colour::kBlack);
      c.screen().clear();
      [[fallthrough]];
    case Draw::WithoutClear:
      drawLogo(c);
      drawMenuBoxes(c);
      [[fallthrough]];
    case Draw::Panel:
      drawMenuPanel(c);
      drawStatusLine(c);
      break;
  }
  for (;;) {
    drawDateLine(c);
    const Key key = waitWithClock(c);
    switch (key.character()) {
      case '1':
        return RecordEntry{};
      case '2':
        return DisplayMenu{};
      case '3':
        return SortSelectMenu{};
      case '4':
        return SearchMenu{};
      case '5':
        return PrintMenu{};
      case '6':
        chainFromMenu(c, "QUIL9", false);
      case '7':
        chainFromMenu(c, "QUIL8", true);
      case '8':
        chainFromMenu(c, "QUIL10", true);
      case 'E':
      case 'e':
        return Filing{Filing::Then::EndProgram};
      case 'N':
      case 'n':
        return Filing{Filing::Then::ChooseFile};
      default:
        c.beep();
        break;
    }
  }
}

void clearMenuPanel(MainContext& c) {
  Screen& s = c.screen();
  s.setColours(colour::kWhite, colour::kBlack);
  for (int row : {11, 12, 13, 14, 15, 16, 17, 18, 21, 22}) {
    s.writeAt(row, 25, c.block.panelBlank);
  }
  s.writeAt(25, 1, c.block.lineBlank);
  s.write(c.block.lineBlank);
}

}  // namespace quil
