#pragma once
// The record form and its field editor, shared by entry, the record view,
// Alter and Note.

#include "main/main_context.h"

namespace quil {

struct Next;

// With the title the screen is cleared first; without, only the labels and
// shaded fields are drawn (the record view).
void drawRecordForm(MainContext& c, bool withTitle);
// The current record's values at their fields, in bright white.
void drawRecordValues(MainContext& c);

// Walks the 14 editable fields of the current record in form order; false
// when the user left with Esc (the fields already ended keep their values).
bool editAllFields(MainContext& c);
// The notes field alone, in the colours in force.
bool editNotes(MainContext& c);
// Where Esc in the editor leads: the record list when the view came from
// there, otherwise the main menu.
Next leaveEditor(MainContext& c);

}  // namespace quil
