#pragma once
// Sessions of the calculator for tests: started as the main program starts
// it, lines typed as they should reach it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calculator/calculator.h"
#include "common/harness/session.h"

namespace quil::test {

// Caps Lock is on while the calculator runs, so a letter key gives the
// letter in the other case. These are the keys that give the text.
inline std::string keysFor(std::string_view text) {
  std::string keys(text);
  for (char& c : keys) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return keys;
}

inline const std::string kShadedField = "░░░░░░░░░░░░░░░";

// A number text right-aligned in the 15 positions of the tape.
inline std::string inField(std::string_view number) {
  return std::string(number.size() < 15 ? 15 - number.size() : 0, ' ') + std::string(number);
}

struct CalculatorSession : Session {
  CalculatorSession() { add("QUIL10", runCalculator); }

  // As the main program starts it: the top border of the block is set.
  void startCalculator() {
    block().topBorder = "x";
    start("QUIL10");
  }
  // One line as the calculator should see it, ended with Enter.
  void enter(std::string_view line) { keys({keysFor(line), keys::enter}); }
  void enterAll(std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) enter(line);
  }

  // The entry field of a tape row, the operator beside it, the total.
  std::string field(int tapeRow) const { return text(tapeRow, 32, 15); }
  std::string operatorAt(int tapeRow) const { return text(tapeRow, 47, 1); }
  std::string total() const { return text(17, 32, 15); }
};

// Watches the screen for a text while the program works: some messages are
// gone again by the time the program waits for the next key.
class TextWatch : public ScreenObserver {
 public:
  TextWatch(Screen& screen, std::string cp437Text) : screen_(screen), text_(std::move(cp437Text)) {
    screen_.setObserver(this);
  }
  ~TextWatch() override { screen_.setObserver(nullptr); }
  TextWatch(const TextWatch&) = delete;
  TextWatch& operator=(const TextWatch&) = delete;

  void screenChanged() override {
    if (seenAt) return;
    for (int row = 1; row <= Screen::kRows; ++row) {
      const std::size_t found = screen_.text(row, 1, Screen::kColumns).find(text_);
      if (found != std::string::npos) {
        seenAt = std::pair{row, static_cast<int>(found) + 1};
        return;
      }
    }
  }

  // Row and column where the text was first seen.
  std::optional<std::pair<int, int>> seenAt;

 private:
  Screen& screen_;
  std::string text_;
};

}  // namespace quil::test
