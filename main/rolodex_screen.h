#pragma once
// Rolodex cards from the records in memory, by name or by company.

#include "main/main_context.h"

namespace quil {

struct Next;

// The notice written over the Print menu, with the choice of cards.
struct RolodexCards {
  Next show(MainContext& c) const;
};

}  // namespace quil
