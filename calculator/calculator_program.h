#pragma once
// The printing calculator's screen. The user types one entry per line; on
// Enter the entry is applied to the adding machine's running total, written
// on a paper tape drawn on the screen and, while the printer is switched
// on, printed as well.

#include <array>
#include <string>
#include <string_view>

#include "calculator/adding_machine.h"
#include "common/failure.h"
#include "common/palette.h"
#include "common/platform.h"

namespace quil {

// Where the tape, its entry field and the totals sit on the screen.
namespace tape {
constexpr int kCarriedTotalRow = 2;
constexpr int kFirstRow = 3;
constexpr int kLastRow = 15;
constexpr int kTotalRow = 17;
constexpr int kFieldColumn = 32;
constexpr int kFieldWidth = 15;
constexpr int kOperatorColumn = 47;
}  // namespace tape

class CalculatorProgram {
 public:
  explicit CalculatorProgram(Platform& platform);
  [[noreturn]] void run();

 private:
  // Start-up, the error handler and leaving (calculator.cpp).
  void startUp();
  void recoverFrom(const Failure& failure);
  void showBriefly(std::string_view message);
  [[noreturn]] void leave();

  // The screen (calculator_screen.cpp).
  void clearAll();
  void drawScreen();
  void drawTapeAndLegend();
  void eraseField();
  void startLineAgain();
  void blankFrom(int row, int column, int blanks);
  void writeInMask(int row, int column, const Decimal& value, int foreground,
                   int background = colour::kBlack);

  // The keys and the commands they give, and typing a line (line_typing.cpp).
  struct Binding {
    Key key;
    void (CalculatorProgram::*command)();
  };
  static const Binding kBindings[];
  [[noreturn]] void keyLoop();
  void obey(const Key& key);
  void typeCharacter(char character);
  void rubOut();

  // Evaluating a line, rule by rule in the order they are tried
  // (line_evaluation.cpp).
  void evaluateLine();
  void evaluate(std::string& entry);
  void chooseDecimals(const std::string& entry);
  void recallMemory(std::string& entry);
  void addToMemory();
  void subtractFromMemory();
  void showMemory(bool withRecallLine);
  void startNewTape();
  void switchPrinter();
  bool repeatsLineAbove(const std::string& entry) const;
  void printSubtotal();
  bool takeOperator(const std::string& entry);
  void enterNumber(const std::string& entry);
  void apply(const Decimal& operand);
  void showTotal();
  void nextRow();

  Platform& p_;
  const Palette palette_;

  AddingMachine machine_;
  bool printerOn_ = false;
  // The locks as the calculator found them, put back when it leaves.
  Keyboard::Locks locksBefore_;

  // The entry of each tape row, read back when a line repeats the one above
  // it; row 2 holds none, so a repeat on the first row gives an empty entry.
  std::array<std::string, tape::kLastRow + 2> entries_{};
  std::string typedLine_;
  int row_ = tape::kFirstRow;
  int column_ = tape::kFieldColumn;
};

}  // namespace quil
