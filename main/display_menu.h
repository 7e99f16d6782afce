#pragma once
// The Display menu and the list of the records of the latest selection.

#include "common/address_file.h"
#include "main/main_context.h"

namespace quil {

struct Next;

struct DisplayMenu {
  Next show(MainContext& c) const;
};

// Pages of twenty records of QUIL7, which the Display menu has opened.
struct SelectedRecords {
  RecordFileReader selection;
  Next show(MainContext& c);
};

}  // namespace quil
