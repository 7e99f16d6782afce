// PRINT: the whole text to the printer, each line from the left margin,
// with a pause for a new sheet at every page break.

#include "writer/letter_file.h"
#include "writer/writer_program.h"

namespace quil {

void WriterProgram::print() {
  p_.screen.setColours(palette_.lightRed, colour::kBlack);
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "             PREPARE PRINTER, PRESS ANY KEY WHEN READY                 ");
  text_.store();
  p_.keyboard.waitKey();
  p_.screen.writeAt(HelpRows::kLowerRow, 1,
                    "                          ** PRINTING FILE **                              ");
  LinePrinter& printer = p_.printer;
  PrintJob job(printer);
  printer.print("\x1b@");
  const int last = text_.lastLine();
  // Slot 0 is never part of the text: the print-out starts with an empty
  // line, on which the reset already took a column.
  for (int line = 0; line <= last; ++line) {
    const std::string& stored = line == 0 ? text_.lines().text(0) : text_.line(line);
    if (isPageBreak(stored)) {
      printer.printLine(std::string(1, kFormFeed));
      p_.speaker.tone(1760, 5);
      hideCursor();
      p_.screen.setColours(palette_.lightRed, colour::kBlack);
      p_.screen.writeAt(HelpRows::kLowerRow, 1,
                        "      INSERT A NEW PAGE IN PRINTER  PRESS ANY KEY TO CONTINUE                 ");
      help_.spoil();
      p_.keyboard.waitKey();
      brightWhiteOnBlack();
      continue;
    }
    printer.tab(leftMargin());
    printer.printLine(stored);
  }
  job.finish();
  help_.spoil();
  brightWhiteOnBlack();
}

}  // namespace quil
