// QUIT: Esc asks before the text, saved or not, is given up for the main
// program.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::quit() {
  p_.speaker.standardBeep();
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "                   ARE YOU SURE ? (Y OR N)                                 ");
  const Key answer = p_.keyboard.waitKey();
  if (answer.isLetter('Y')) {
    // The user gives the text up: no copy of it is offered again. When the
    // main program cannot be started the next wait keeps it again.
    if (p_.folderLock.heldHere()) copy_.remove();
    p_.chain("QUIL11.EXE");
  }
  help_.spoil();
}

}  // namespace quil
