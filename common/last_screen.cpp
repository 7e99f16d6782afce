/*
 * Holds the last screen through one timed wait, dropping its key.
 */
#include "common/last_screen.h"

namespace quil {

void holdLastScreen(Keyboard& keyboard) { (void)keyboard.waitAtMost(kLastScreenShown); }

}  // namespace quil
