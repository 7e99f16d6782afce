#pragma once
// Where envelopes and labels are printed from: every record of the address
// file as last filed, the records of the latest selection, or the print
// record alone.

#include "main/main_context.h"
#include "main/printing/address_printing.h"

namespace quil {

struct Next;

using AddressItem = AddressRun::Item;

enum class RecordSource {
  File,         // open as the data file, read record by record
  PrintRecord,  // the print record alone, as the record view fills it
};

struct RecordSourceMenu {
  AddressItem item;
  Next show(MainContext& c) const;
};

}  // namespace quil
