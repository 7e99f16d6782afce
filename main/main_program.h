#pragma once
// The main program: the title screen and main menu, the address files, and
// every function the menu starts. It is the hub the other programs chain
// back to.

#include <string>

#include "palette.h"
#include "platform.h"

namespace quil {

void runMainProgram(Platform& platform);

// Where the main program goes next; every screen returns one.
enum class Destination {
  MainMenuFull,         // clear, logo, boxes, menu
  MainMenuWithoutClear, // all but the clearing
  MainMenuPanel,        // the menu panel redrawn, logo untouched
};

class MainProgram {
 public:
  explicit MainProgram(Platform& platform);
  void run();

  // Standard texts of the main program.
  static constexpr const char* kPressAnyKey = "Press any key to continue";
  static constexpr const char* kPreparePrinter = "Prepare printer and strike any key when ready";
  static constexpr const char* kNotFound = " NOT FOUND. PLEASE RE-ENTER";
  static constexpr const char* kEscapeToMainMenu = "<ESC>ape to Main Menu";
  static constexpr const char* kPauseWhilePrinting = "Press <Ctl><NumLock> to Pause";
  static constexpr const char* kFileNameRule = "Filename only. Must be 8 characters or less.";

 private:
  friend class MainProgramTest;

  // Start-up and the main menu (main_menu.cpp).
  void startUp();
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
};

}  // namespace quil
