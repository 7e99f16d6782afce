#pragma once
// The notice before anything is printed from QUIL7, the records of the
// latest selection: the user prints them, or goes to make a selection first.

#include "main/main_context.h"

namespace quil {

enum class SubsetAnswer {
  Print,   // the caller goes on printing
  Escape,  // files closed; the caller shows the main menu drawn without clearing
};

// S clears the screen and chains to the selection program; it does not
// return then.
SubsetAnswer askAboutSubset(MainContext& c);

}  // namespace quil
