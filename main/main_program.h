#pragma once
// The main program: the title screen and main menu, the address files, and
// every function the menu starts. It is the hub the other programs chain
// back to.

#include "common/platform.h"

namespace quil {

void runMainProgram(Platform& platform);

}  // namespace quil
