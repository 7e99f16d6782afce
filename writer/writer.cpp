#include "writer/writer.h"

#include "writer/writer_program.h"

namespace quil {

void runWordProcessor(Platform& platform) {
  // Started on its own (not through the main program) the block is empty:
  // go to the main program at once.
  if (platform.block.topBorder.empty()) platform.chain("QUIL11");
  WriterProgram(platform).run();
}

}  // namespace quil
