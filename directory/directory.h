#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the telephone directory program (QUIL15).
void runTelephoneDirectory(Platform& platform);

}  // namespace quil
