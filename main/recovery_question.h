#pragma once
// At start, before the file prompt: the records a run that ended badly had
// not filed, offered back on a screen of their own.

#include "main/main_context.h"

namespace quil {

// True when the user took the records back: the table then holds them and
// the file in use is theirs, as if that file had just been loaded. Without
// a copy newer than its file nothing is asked.
bool offerRecoveredRecords(MainContext& c);

}  // namespace quil
