#pragma once
// The Sort/Select menu: it hands the records to the selection program or,
// with the order named in the menu choice, to the sort program.

#include "main/main_context.h"

namespace quil {

struct Next;

struct SortSelectMenu {
  Next show(MainContext& c) const;
};

}  // namespace quil
