#include "directory/directory.h"

namespace quil {

void runTelephoneDirectory(Platform& platform) {
  // Not part of this version yet: back to the main program.
  platform.chain("QUIL11");
}

}  // namespace quil
