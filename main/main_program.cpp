#include "main_program.h"

#include "failure.h"

namespace quil {

void runMainProgram(Platform& platform) { MainProgram(platform).run(); }

MainProgram::MainProgram(Platform& platform) : p_(platform), palette_(platform.palette()) {}

void MainProgram::run() {
  startUp();
  Destination next = Destination::MainMenuFull;
  for (;;) {
    try {
      next = drawMainMenu(next);
    } catch (const Failure& failure) {
      // Every failure nothing else catches ends here: its message, then the
      // main menu with the records as the failure left them.
      showFailure(failure.code(), failure.location());
      next = Destination::MainMenuFull;
    }
  }
}

}  // namespace quil
