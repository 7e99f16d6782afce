#include "sort.h"

namespace quil {

void runSort(Platform& platform) {
  // Not part of this version yet: back to the main program.
  platform.chain("QUIL11");
}

}  // namespace quil
