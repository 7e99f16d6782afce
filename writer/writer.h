#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the word processor program (QUIL9).
void runWordProcessor(Platform& platform);

}  // namespace quil
