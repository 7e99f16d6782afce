#pragma once
// The main program: the title screen and main menu, the address files, and
// every function the menu starts. It is the hub the other programs chain
// back to.

#include <string>

#include "common/palette.h"
#include "common/platform.h"

namespace quil {

void runMainProgram(Platform& platform);

// Where the main program goes next; every screen returns one.
enum class Destination {
  MainMenuFull,          // clear, logo, boxes, menu
  MainMenuWithoutClear,  // all but the clearing
  MainMenuPanel,         // the menu panel redrawn, logo untouched
  RecordEntry,
  DisplayMenu,
  SelectedRecords,
  SortSelectMenu,
  SearchMenu,
  NumberPrompt,       // the panel cleared, then the prompt
  NumberPromptAgain,  // the escape line and the entry, over what is shown
  NumberEntry,        // the prompt's entry line alone, over what is shown
  NumberEvaluation,   // a number given by the record list
  NameSearch,
  CompanySearch,
  RecordView,          // the form and values drawn, then the commands
  RecordViewCommands,  // the command lines alone
  RecordListFirstPage,
  RecordListSamePage,
};

class MainProgram {
 public:
  explicit MainProgram(Platform& platform);
  void run();

  // Standard texts of the main program.
  static constexpr const char* kPressAnyKey = "Press any key to continue";
  static constexpr const char* kNotFound = " NOT FOUND. PLEASE RE-ENTER";
  static constexpr const char* kEscapeToMainMenu = "<ESC>ape to Main Menu";
  static constexpr const char* kFileNameRule = "Filename only. Must be 8 characters or less.";

  // The file number of the address file while it is read or written.
  static constexpr int kDataFile = 1;

 private:
  // Start-up and the main menu (main_menu.cpp).
  void startUp();
  void warnOfAnotherCopy();
  void setDecorationTexts();
  Destination drawMainMenu(Destination how);
  void drawLogo();
  void drawMenuBoxes();
  void drawMenuPanel();
  void drawStatusLine();
  void drawDateLine();
  Destination mainMenuKeys();
  Destination chainFromMenu(const char* program, bool clearFirst);
  void clearMenuPanel();

  Destination go(Destination where);

  // The record form and its field editor (record_form.cpp).
  void drawRecordForm(bool withTitle);
  // False when the user left the editor with Esc.
  bool editAllFields();
  bool editField(int row, int column, int field);
  Destination leaveEditor();
  Destination enterRecords();
  Destination refuseFullTable();

  // Searches (search.cpp).
  Destination searchMenu();
  // From step 1 (clear the panel), 2 (the escape line) or 3 (the entry).
  Destination numberPrompt(int fromStep);
  Destination evaluateNumber(double number, bool fromList);
  Destination nameSearch();
  Destination companySearch();
  // False when the user abandoned the search with Esc.
  bool editSearchLine(int row, int column, std::string& entry);
  Destination showFound(int position, bool fromList);

  // The record view and its actions (record_view.cpp, record_actions.cpp).
  Destination recordView(bool drawForm);
  void drawRecordValues();
  void drawRecordCommands();
  Destination alterRecord();
  Destination noteRecord();
  Destination deleteRecord();
  Destination transferRecord();
  std::string askTransferName();

  // Display, Sort/Select and the record list (display_menu.cpp, record_list.cpp).
  Destination displayMenu();
  Destination selectedRecords();
  Destination sortSelectMenu();
  Destination sortHandOff();
  Destination recordList(bool firstPage);

  // Address files (file_choice.cpp, filing.cpp).
  void chooseAndLoadFile(bool atStartUp);
  std::string askFileName();
  enum class NewFileAnswer { Created, NotNew, Failed };
  NewFileAnswer askNewDataFile();
  // False when the file was refused for holding too many records.
  bool loadRecords();
  // False when the user turned back with Esc and nothing was written.
  bool fileRecords();
  std::string askNewFileName();

  // The boxed message of a failure; waits for a key and closes all files
  // (error_box.cpp).
  void showFailure(int code, int location);

  Platform& p_;
  Palette palette_;
  std::string mainChoice_;
  // The position the record form and the record view work on.
  int currentPosition_ = 0;
  // Set when the record list opened the view: Esc there returns to the list.
  bool returnToList_ = false;
  // The record list's page (positions base + 1 to base + 20) and cursor row.
  int listBase_ = 0;
  int listCursor_ = 1;
  // The entry of the number prompt, and a number the record list gave.
  std::string numberEntry_;
  double listNumber_ = 0;
};

}  // namespace quil
