#pragma once
// The Search menu and the searches by number, name and company. Searches
// read the record table only; the first match opens in the record view.

#include "main/main_context.h"
#include "main/record_list.h"

namespace quil {

struct Next;

struct SearchMenu {
  Next show(MainContext& c) const;
};

struct NumberPrompt {
  enum class Draw {
    Panel,           // the menu panel cleared, the escape line, the entry
    EscapeAndEntry,  // over what is shown, after a message
    EntryOnly,       // the entry line alone, over the "DONE!" of a delete
  };
  Draw draw = Draw::Panel;
  Next show(MainContext& c) const;
};

// A number the record list read from the screen, looked up as the prompt
// would; the view it opens returns to the list where it was.
struct NumberEvaluation {
  double number;
  RecordListPlace list;
  Next show(MainContext& c) const;
};

struct NameSearch {
  Next show(MainContext& c) const;
};

struct CompanySearch {
  Next show(MainContext& c) const;
};

}  // namespace quil
