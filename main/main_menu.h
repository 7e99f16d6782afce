#pragma once
// The title screen and main menu, home of the main program: every screen
// comes back to one of its three entry points.

#include "main/main_context.h"

namespace quil {

struct Next;

struct MainMenu {
  enum class Draw {
    Full,          // clear, logo, boxes, menu
    WithoutClear,  // all but the clearing, over what a print run left
    Panel,         // the menu panel alone, logo untouched
  };
  Draw draw = Draw::Full;
  Next show(MainContext& c) const;
};

// The decoration texts of the shared block, made again at every start.
void setDecorationTexts(SharedBlock& block);

// Clears the menu panel (rows 11-18 and 21-22 from column 25, row 25) for
// a submenu, which then writes its title over the date line.
void clearMenuPanel(MainContext& c);

}  // namespace quil
