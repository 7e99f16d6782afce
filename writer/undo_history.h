#pragma once
// The changes of whole lines a user can take back: for each, the text as it
// was before it and where the cursor stood. Only the latest are kept, and
// nothing outlives the program (a chain ends it).

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quil {

// Where the cursor stood, for the view to go back to: the line, the line
// on row 1 (the row follows from the two) and the column.
struct CursorPlace {
  int line = 1;
  int top = 1;
  int column = 5;
};

template <typename Text>
class UndoHistory {
 public:
  // At least the last 20 changes can be taken back.
  static constexpr std::size_t kDepth = 32;

  struct Step {
    Text text;
    CursorPlace place;
  };

  void remember(Text text, CursorPlace place) {
    steps_.push_back({std::move(text), place});
    if (steps_.size() > kDepth) steps_.pop_front();
  }
  // The change that was remembered last left the text as it was: there is
  // nothing to take back for it.
  void forgetIfSame(const Text& now) {
    if (!steps_.empty() && steps_.back().text == now) steps_.pop_back();
  }
  // The text before the last change that changed it; nothing when there is
  // none.
  std::optional<Step> takeBack(const Text& now) {
    while (!steps_.empty()) {
      Step step = std::move(steps_.back());
      steps_.pop_back();
      if (!(step.text == now)) return step;
    }
    return std::nullopt;
  }

 private:
  std::deque<Step> steps_;
};

}  // namespace quil
