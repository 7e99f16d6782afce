#pragma once
// The record view: the record form filled with the current record and the
// command lines from which every action on one record starts.

#include "main/main_context.h"

namespace quil {

struct Next;

struct RecordView {
  enum class Draw {
    FormAndValues,
    CommandsOnly,  // after Note, which leaves its text on the form
  };
  Draw draw = Draw::FormAndValues;
  Next show(MainContext& c) const;
};

}  // namespace quil
