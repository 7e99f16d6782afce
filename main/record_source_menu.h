#pragma once
// Where envelopes and labels are printed from: every record of the address
// file as last filed, the records of the latest selection, or the print
// record alone.

#include <optional>

#include "common/address_file.h"
#include "main/main_context.h"
#include "main/printing/address_printing.h"

namespace quil {

struct Next;

using AddressItem = AddressRun::Item;

// The file a run reads its records from, open since the record source menu;
// none: the print record alone, as the record view fills it.
using RecordSource = std::optional<RecordFileReader>;

struct RecordSourceMenu {
  AddressItem item;
  Next show(MainContext& c) const;
};

}  // namespace quil
