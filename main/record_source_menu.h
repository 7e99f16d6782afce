#pragma once
// Where envelopes and labels are printed from: every record of the address
// file as last filed, the records of the latest selection, or the print
// record alone.

#include <variant>

#include "common/address_file.h"
#include "main/main_context.h"
#include "main/record_view.h"
#include "office/address_printing.h"

namespace quil {

struct Next;

using AddressItem = AddressRun::Item;

// What a run prints: the records of a file, open since the record source
// menu, or the print record alone, with the record view the run returns to.
using RecordSource = std::variant<RecordFileReader, RecordView>;

struct RecordSourceMenu {
  AddressItem item;
  Next show(MainContext& c) const;
};

}  // namespace quil
