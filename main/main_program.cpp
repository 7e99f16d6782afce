#include "main/main_program.h"

#include "common/failure.h"
#include "main/next_screen.h"
#include "main/recovery_question.h"

namespace quil {
namespace {

// A second copy of the system on the same folder would file over the
// records of the first: the user hears of it before anything is read.
void warnOfAnotherCopy(MainContext& c) {
  Screen& s = c.screen();
  s.writeAt(10, 13, "Another copy of this program is working in this folder.");
  s.writeAt(12, 13, "Filing records here could write over the ones it keeps.");
  s.writeAt(14, 13, "Press C to go on anyway, any other key to leave.");
  if (!c.keyboard().waitKey().isLetter('C')) c.platform.end();
  c.platform.folderLock.goOnWithout();
  s.clear();
}

// At every start, the first one and each chain back: the decoration texts
// and the date afresh, and an address file when the table holds none.
void startUp(MainContext& c) {
  Screen& s = c.screen();
  setDecorationTexts(c.block);
  s.setColours(c.palette.yellow, colour::kBlack, colour::kDarkGrey);
  s.clear();
  if (!c.platform.folderLock.acquire()) warnOfAnotherCopy(c);
  // A program killed while filing left its half-written file; with the lock
  // held no other copy can be writing one now.
  if (c.platform.folderLock.heldHere()) c.files().removeTemporaryFiles();
  c.block.date = c.platform.clock.date();
  if (c.block.recordCount <= 0 && !(c.platform.folderLock.heldHere() && offerRecoveredRecords(c)))
    chooseAndLoadFile(c, true);
}

}  // namespace

void runMainProgram(Platform& platform) {
  MainContext context(platform);
  startUp(context);
  Next next = MainMenu{MainMenu::Draw::Full};
  for (;;) {
    try {
      next = next.show(context);
    } catch (const Failure& failure) {
      // Every failure nothing else catches ends here: its message, then the
      // main menu with the records as the failure left them.
      next = ErrorBox{failure.code(), failure.location()};
    }
  }
}

}  // namespace quil
