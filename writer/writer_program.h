#pragma once
// The editing screen of the word processor: the text on rows 1-23 from the
// left margin, the help lines and the line and column fields on rows 24 and
// 25, and the key loop that moves the cursor and edits the text. The text
// itself is the TextBuffer; this class keeps the view of it (the line on
// row 1, the cursor's row and column) and the editing modes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/failure.h"
#include "common/keys.h"
#include "common/line_entry.h"
#include "common/palette.h"
#include "common/platform.h"
#include "writer/help_rows.h"
#include "writer/letter_copy.h"
#include "writer/text_buffer.h"

namespace quil {

class WriterProgram {
 public:
  static constexpr int kTextRows = 23;
  static constexpr int kStatusColumn = 74;
  // The rows the view moves by when the cursor runs off the bottom, and by
  // Up on the top row.
  static constexpr int kScrollLines = 18;
  static constexpr int kUpScrollLines = 5;

  explicit WriterProgram(Platform& platform);
  [[noreturn]] void run();

 private:
  // Start-up, the drawing of rows and fields, the failure notice
  // (writer_program.cpp).
  void startUp();
  void offerKeptLetter();
  void tellCopyTrouble(int code);
  void startWithEmptyText();
  // The text from line 1 on a cleared screen, the cursor on line 1.
  void showFromTop();
  void drawText();
  void drawRowsFrom(int row);
  void drawRow(int row);
  void showStatus();
  void placeCursor();
  void hideCursor() { p_.screen.showCursor(false); }
  // Text of the line at a row and column, cut at the screen's right edge
  // (a page-break line may be wider than a narrow line width).
  void writeText(int row, int column, std::string_view text);
  // The same, cut at the right margin.
  void writeInLine(int row, int column, std::string_view text);
  void brightWhiteOnBlack() { p_.screen.setColours(colour::kBrightWhite, colour::kBlack); }
  void longPause();
  void noMoreFreeLines();

  // The error handler (error_handler.cpp): a message for the failure, as
  // the step that raised it calls for, then the place where editing goes
  // on.
  enum class Resume { KeyLoop, SavePrompt, LoadPrompt };
  enum class FailedStep { Command, SaveNameCheck };
  // A failure of a step the handler answers differently from the rest of
  // its command.
  struct FailureAt {
    Failure failure;
    FailedStep step;
  };
  Resume handleFailure(const Failure& failure, FailedStep step);
  void showFileNameMessage(std::string_view message);
  void drawDoubleLine(int colour);
  void waitForEnter();
  void showUnexpectedError(const Failure& failure);

  // The keys and the commands they give (bindings.cpp).
  using Command = void (WriterProgram::*)();
  enum class Help { None, Normal, Alt };
  struct Binding {
    Key key;
    Key secondKey;  // no key when there is none
    Command command;
    bool changesLines;
    Help page;
    std::string_view upperHelp;  // its part of the help on row 24
    std::string_view lowerHelp;  // ... and on row 25
  };
  static const Binding kBindings[];
  static const Binding* bindingFor(const Key& pressed);
  static HelpPage helpPage(Help page);

  // The key loop (key_loop.cpp).
  [[noreturn]] void keyLoop();
  // A key as the key loop takes it, whether it read the key itself or a
  // command read it and left it to be obeyed.
  void obey(const Key& key);
  void followAltKey();
  void askForAltHelp() { help_.askForAlt(); }

  // Typing and the moves it makes (typing.cpp).
  void type(char character);
  bool wordWrap();
  void nextLine();
  void splitCurrentLine();
  void scrollDown();

  // Cursor and editing keys (cursor_keys.cpp).
  void newLine();
  void up();
  void pageUp();
  void pageDown();
  void right();
  void left();
  void home();
  void end();
  void tab();
  void rubOut();
  void deleteCharacter();
  void toggleInsertMode();

  // Ctrl-Z (undo.cpp).
  void undo();
  CursorPlace place() const { return {currentLine(), top_, column_}; }
  // Runs a command that may change whole lines so that Ctrl-Z can take the
  // change back.
  template <typename Change>
  void changingLines(Change change) {
    text_.rememberBeforeChange(place());
    change();
    text_.forgetIfUnchanged();
  }

  // Line and screen commands (line_commands.cpp).
  void top();
  void bottom();
  void deleteLine();
  void addLine() { insertLine(); }
  bool insertLine();
  void clearText();
  void centreLine();
  void pageBreak();

  // MARG (margin_command.cpp).
  void setMargins();
  // The margins the user chose, starting from these.
  Margins askMargins(Margins margins);
  int chooseLeftMargin(Margins margins);
  int chooseRightMargin(Margins margins);
  void showMarginColumn(int column);

  // QUIT (leaving.cpp).
  void quit();

  // SAVE, LOAD and MERGE (letter_commands.cpp).
  void save();
  bool mayWrite(const std::string& name);
  bool askToOverwrite(bool longerThanText);
  void load();
  void merge();
  void checkReadable(const std::string& name);
  enum class Reading { Load, Merge };
  void readLetter(const std::string& name, Reading reading);

  // Their file-name prompts (name_prompts.cpp): the name, or nothing when
  // the user cancelled.
  struct NamePrompt {
    int colour;
    std::string upper;  // row 24, in the colour on black
    std::string lower;  // row 25, black on the colour
    int column;         // where the name is typed on row 24
  };
  std::optional<std::string> askNameToSave();
  std::optional<std::string> askNameToLoad();
  std::optional<std::string> askName(const NamePrompt& prompt);
  static LineEntrySettings promptEntry();
  void showDirectory();

  // PRINT (printing.cpp).
  void print();

  // REFORM (reform.cpp).
  void reform();
  bool isEmptyOrBlank(int line) const;
  bool beginsIndented(int line) const;
  // The paragraph's last line and the row it is on, and the last line the
  // refilling runs to, as they change while it runs.
  struct Paragraph {
    int end;
    int lastToFill;
    int endRow;
    bool grew;  // a line was added to it
  };
  void sendEndDown(int line, Paragraph& paragraph);
  bool joinNextLine(int line, int& paragraphEnd, int& endRow);

  // FIND (find.cpp).
  void find();
  // The search and its steps; the key that ended it, none when nothing was
  // found.
  Key search();
  std::string askSearchText();
  void showMatch(int line, int position, const std::string& searched);

  // MARK, COPY, MOVE and -BLOCK (block_commands.cpp).
  void mark();
  void copyBlock();
  void moveBlock();
  void deleteBlock();
  void showBlock();
  void keepCursorOnScreen();

  int leftMargin() const { return text_.margins().left; }
  int rightMargin() const { return text_.margins().right; }
  int currentLine() const { return text_.current(); }
  // The character under the cursor.
  int cursorPosition() const { return column_ - leftMargin() + 1; }

  Platform& p_;
  const Palette palette_;
  TextBuffer text_;
  int top_ = 1;
  int row_ = 1;
  int column_ = 5;
  bool insertMode_ = false;
  int insertions_ = 0;
  HelpRows help_;
  LetterCopy copy_;
  Keyboard::WaitTask copyTask_;
};

}  // namespace quil
