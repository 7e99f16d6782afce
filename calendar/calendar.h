#pragma once

#include "common/platform.h"

namespace quil {

// The entry of the calendar program (QUIL8).
void runCalendar(Platform& platform);

}  // namespace quil
