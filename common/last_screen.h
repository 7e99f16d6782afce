#pragma once
// A program whose work ends with a result on the screen (records selected,
// a sort done) chains away right after writing it; on a fast machine the
// result would be gone before anyone could read it.

#include <chrono>

#include "common/keyboard.h"

namespace quil {

inline constexpr std::chrono::milliseconds kLastScreenShown{1500};

// The screen stays as it is for kLastScreenShown or until a key is pressed;
// that key only cuts the wait short and reaches no program.
void holdLastScreen(Keyboard& keyboard);

}  // namespace quil
