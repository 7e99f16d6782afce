#pragma once
// The printer prompt of envelopes and labels with its alignment samples,
// and the run it starts: one envelope or label per record of the source.

#include <optional>

#include "common/letterhead.h"
#include "main/main_context.h"
#include "main/record_source_menu.h"

namespace quil {

struct Next;

struct AddressPrinterPrompt {
  AddressItem item;
  RecordSource source;
  // The letterhead to print as return address; envelopes only.
  std::optional<Letterhead> returnAddress;
  Next show(MainContext& c);
};

}  // namespace quil
