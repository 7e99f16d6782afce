#pragma once
// The boxed message for a failure of a file, a device or memory.

#include "main/main_context.h"

namespace quil {

struct Next;

// The box, a key, every file closed; then the main menu drawn in full.
struct ErrorBox {
  int code;
  int location;
  Next show(MainContext& c) const;
};

// The box and the key alone, for a screen that goes on after it.
void showFailure(MainContext& c, int code, int location);

}  // namespace quil
