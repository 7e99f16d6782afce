// QUIT: Esc asks before the text, saved or not, is given up for the main
// program.

#include "writer/writer_program.h"

namespace quil {

void WriterProgram::quit() {
  p_.speaker.standardBeep();
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "                   ARE YOU SURE ? (Y OR N)                                 ");
  const Key answer = p_.keyboard.waitKey();
  if (answer.isLetter('Y')) p_.chain("QUIL11.EXE");
  help_.spoil();
}

}  // namespace quil
