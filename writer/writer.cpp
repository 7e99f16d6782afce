#include "writer/writer.h"

namespace quil {

void runWordProcessor(Platform& platform) {
  // Started on its own (not through the main program) the block is empty:
  // go to the main program at once.
  if (platform.block.topBorder.empty()) platform.chain("QUIL11");
  // Not part of this version yet: back to the main program.
  platform.chain("QUIL11");
}

}  // namespace quil
