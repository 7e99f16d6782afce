#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the calculator program (QUIL10).
void runCalculator(Platform& platform);

}  // namespace quil
