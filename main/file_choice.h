#pragma once
// Choosing, creating and loading an address file.

#include "main/main_context.h"

namespace quil {

struct Next;

// Lists the address files, asks for one (or DOS to leave), offers to make
// one that is missing and reads the chosen one into the record table; then
// the main menu.
struct FileChoice {
  Next show(MainContext& c) const;
};

// The file choice itself, also run at start-up before any error handler is
// in place.
void chooseAndLoadFile(MainContext& c, bool atStartUp);

}  // namespace quil
