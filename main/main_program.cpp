#include "main/main_program.h"

#include "common/failure.h"

namespace quil {

void runMainProgram(Platform& platform) { MainProgram(platform).run(); }

MainProgram::MainProgram(Platform& platform) : p_(platform), palette_(platform.palette()) {}

void MainProgram::run() {
  startUp();
  Destination next = Destination::MainMenuFull;
  for (;;) {
    try {
      next = go(next);
    } catch (const Failure& failure) {
      // Every failure nothing else catches ends here: its message, then the
      // main menu with the records as the failure left them.
      showFailure(failure.code(), failure.location());
      next = Destination::MainMenuFull;
    }
  }
}

Destination MainProgram::go(Destination where) {
  switch (where) {
    case Destination::MainMenuFull:
    case Destination::MainMenuWithoutClear:
    case Destination::MainMenuPanel:
      return drawMainMenu(where);
    case Destination::RecordEntry:
      return enterRecords();
    case Destination::DisplayMenu:
      return displayMenu();
    case Destination::SelectedRecords:
      return selectedRecords();
    case Destination::SortSelectMenu:
      return sortSelectMenu();
    case Destination::SearchMenu:
      return searchMenu();
    case Destination::NumberPrompt:
      return numberPrompt(1);
    case Destination::NumberPromptAgain:
      return numberPrompt(2);
    case Destination::NumberEntry:
      return numberPrompt(3);
    case Destination::NumberEvaluation:
      return evaluateNumber(listNumber_, true);
    case Destination::NameSearch:
      return nameSearch();
    case Destination::CompanySearch:
      return companySearch();
    case Destination::RecordView:
      return recordView(true);
    case Destination::RecordViewCommands:
      return recordView(false);
    case Destination::RecordListFirstPage:
      return recordList(true);
    case Destination::RecordListSamePage:
      return recordList(false);
  }
  return Destination::MainMenuFull;
}

}  // namespace quil
