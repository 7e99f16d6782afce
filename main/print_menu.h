#pragma once
// The Print menu: the entry to everything the mailing list prints.

#include "main/main_context.h"

namespace quil {

struct Next;

struct PrintMenu {
  Next show(MainContext& c) const;
};

}  // namespace quil
