#pragma once
// Envelopes only: whether the letterhead is printed as return address.

#include "main/main_context.h"
#include "main/record_source_menu.h"

namespace quil {

struct Next;

struct ReturnAddressQuestion {
  RecordSource source;
  Next show(MainContext& c);
};

}  // namespace quil
