#pragma once
// Filing: the live records written to the address file, renumbered,
// optionally under a new name.

#include "main/main_context.h"

namespace quil {

struct Next;

struct Filing {
  // What follows a filing that went through; Esc at the first question
  // always goes back to the main menu with nothing written.
  enum class Then { EndProgram, ChooseFile };
  Then then;
  Next show(MainContext& c) const;
};

}  // namespace quil
