// The Display menu and the list of the records of the latest selection.

#include "common/address_file.h"
#include "main/main_program.h"

namespace quil {
namespace {

constexpr int kSelectionFile = 1;
constexpr int kRecordsPerPage = 20;

}  // namespace

Destination MainProgram::displayMenu() {
  Screen& s = p_.screen;
  clearMenuPanel();
  s.locate(8, 25);
  s.setColours(colour::kBlack, colour::kBrightWhite);
  s.write("          Display Menu             ");
  s.setColours(colour::kBrightWhite, colour::kBlack);
  s.writeAt(13, 28, "  1  Display ALL Addresses");
  s.writeAt(14, 28, "  2  Display SELECTED Addresses");
  s.writeAt(21, 32, kEscapeToMainMenu);
  for (;;) {
    switch (p_.keyboard.wait()) {
      case '1':
        return Destination::RecordListFirstPage;
      case '2':
        p_.files.open(kSelectionFile, "QUIL7", FileSystem::Mode::Input);
        return Destination::SelectedRecords;
      case key::kEsc:
        return Destination::MainMenuPanel;
      default:
        p_.speaker.shortBeep();
        break;
    }
  }
}

// Pages of twenty records of QUIL7 as they stand there, numbers included.
Destination MainProgram::selectedRecords() {
  Screen& s = p_.screen;
  for (;;) {
    s.clear();
    bool atEnd = false;
    for (int line = 0; line < kRecordsPerPage && !atEnd; ++line) {
      const Record record = readRecord(p_.files, kSelectionFile);
      s.write(record.number);
      s.tab(5);
      s.writeLine(record.firstName + " " + record.lastName + " " + record.company + " " + record.cityState);
      atEnd = p_.files.atEnd(kSelectionFile);
    }
    s.setColours(colour::kBlack, colour::kWhite);
    s.write(std::string(kPressAnyKey) + kEscapeToMainMenu);
    s.setColours(colour::kWhite, colour::kBlack);
    const char key = p_.keyboard.wait();
    if (atEnd || key == key::kEsc) {
      p_.files.closeAll();
      return Destination::MainMenuFull;
    }
  }
}

}  // namespace quil
