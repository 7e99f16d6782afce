#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the sort program (QUIL5).
void runSort(Platform& platform);

}  // namespace quil
