// The record view: the record form filled with one record's values and the
// command lines from which every action on a single record starts.

#include "main/main_program.h"

namespace quil {

void MainProgram::drawRecordCommands() {
  Screen& s = p_.screen;
  s.setColours(colour::kBlack, palette_.brown);
  s.showCursor(false);
  s.writeAt(22, 5, "     <C>all     <N>ote    <M>ail a Letter    <P>rint an Envelope    ");
  s.writeAt(23, 5, "     <D>elete   <A>lter   <T>ransfer this Record to another File    ");
  s.writeAt(24, 5, std::string("     ") + kEscapeToMainMenu + "  <+>Forward    <->Backward               ");
  s.setColours(colour::kWhite, colour::kBlack);
}

Destination MainProgram::recordView(bool drawForm) {
  if (drawForm) {
    drawRecordForm(false);
    drawRecordValues();
  }
  for (;;) {
    drawRecordCommands();
    const char key = p_.keyboard.wait();
    switch (key) {
      case 'N':
      case 'n':
        return noteRecord();
      case 'D':
      case 'd':
        return deleteRecord();
      case 'A':
      case 'a':
        return alterRecord();
      case 'T':
      case 't':
        return transferRecord();
      case '+':
      case '-': {
        // The table ends at positions 0 and 300; the view goes no further.
        const int next = currentPosition_ + (key == '+' ? 1 : -1);
        if (next < 0 || next > SharedBlock::kRecordCapacity) {
          p_.speaker.shortBeep();
          break;
        }
        currentPosition_ = next;
        return Destination::RecordView;
      }
      case 'E':
      case 'e':
        return Destination::NumberPrompt;
      case 'S':
      case 's':
        return Destination::NameSearch;
      case key::kEsc:
        return returnToList_ ? Destination::RecordListSamePage : Destination::MainMenuFull;
      default:
        // Any other key, and for now C (dialing), M and P (printing), which
        // are not part of this version yet.
        p_.speaker.shortBeep();
        break;
    }
  }
}

}  // namespace quil
