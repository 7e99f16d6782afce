#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the mailing-list selection program (QUIL4).
void runSelection(Platform& platform);

}  // namespace quil
