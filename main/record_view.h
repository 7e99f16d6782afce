#pragma once
// The record view: the record form filled with the record at a position of
// the table, and the command lines from which every action on one record
// starts.

#include <optional>

#include "common/record.h"
#include "main/record_list.h"

namespace quil {

struct MainContext;
struct Next;

struct RecordView {
  enum class Draw {
    FormAndValues,
    CommandsOnly,  // after Note, which leaves its text on the form
  };
  int position = 0;
  // Where the record list was when it opened the view: Esc, in the view and
  // in its editor, goes back there. None: back to the main menu.
  std::optional<RecordListPlace> list = std::nullopt;
  Draw draw = Draw::FormAndValues;

  // The same record's view again, drawn in full.
  RecordView inFull() const { return {position, list, Draw::FormAndValues}; }
  Next show(MainContext& c) const;
};

// A record printed on its own from its view (a letter), with
// the view the printing returns to.
struct RecordToPrint {
  Record record;
  RecordView view;
};

}  // namespace quil
