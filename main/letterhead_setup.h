#pragma once
// The letterhead set-up: the sender's name and address, kept in QUIL6 and
// used at once by the next envelope and letter.

#include "main/main_context.h"

namespace quil {

struct Next;

struct LetterheadSetup {
  Next show(MainContext& c) const;
};

}  // namespace quil
