#pragma once
// Form letters: a letter file merged with address records, one letter a
// record. The Print menu runs them over the selected records in QUIL7; the
// record view's M prints one letter to the record on show.

#include <optional>

#include "common/record.h"
#include "main/main_context.h"
#include "main/record_view.h"

namespace quil {

struct Next;

// The run's screens in the order the user meets them: the introduction and
// the subset notice (selected records only), the letter choice, paper and
// letterhead, the margin, the printer prompt, then the letters. A run over
// the selected records ends in the main menu, a single letter back in the
// record view.
struct FormLetters {
  // A single letter: its print record and the view it returns to. None for
  // a run over QUIL7.
  std::optional<RecordToPrint> single;
  Next show(MainContext& c) const;
};

// The print record of a letter to the record on show: the fields a letter
// uses (title to city and state, zip code, variable, expiration date and
// salutation), the others left empty.
Record letterPrintRecord(const Record& shown);

}  // namespace quil
