#pragma once
// Entry of new records: the form with its title, the field editor, the
// question whether the record is correct, and another.

#include "main/main_context.h"

namespace quil {

struct Next;

struct RecordEntry {
  Next show(MainContext& c) const;
};

}  // namespace quil
