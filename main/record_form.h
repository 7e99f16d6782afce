#pragma once
// The record form and its field editor, shared by entry, the record view,
// Alter and Note.

#include <optional>

#include "main/main_context.h"
#include "main/record_list.h"

namespace quil {

struct Next;

// With the title the screen is cleared first; without, only the labels and
// shaded fields are drawn (the record view).
void drawRecordForm(MainContext& c, bool withTitle);
// The record's values at their fields, in bright white.
void drawRecordValues(MainContext& c, const Record& record);

// Walks the 14 editable fields of the record in form order; false when the
// user left with Esc (the fields already ended keep their values).
bool editAllFields(MainContext& c, Record& record);
// The notes field alone, in the colours in force.
bool editNotes(MainContext& c, Record& record);
// Where Esc in the editor leads: back to the record list where it was when
// the view came from there, otherwise to the main menu.
Next leaveEditor(MainContext& c, const std::optional<RecordListPlace>& list);

}  // namespace quil
