// The sort program: puts the records in the shared block in the order the
// Sort/Select menu asked for and goes back to the main program. It reads no
// keys but the one that may cut short the showing of DONE!, and does not
// clear the screen at start: its counter line goes below
// the main program's "OK--Sorting" message, which the screen keeps across
// the chain.

#include "sort/sort.h"

#include <optional>

#include "common/last_screen.h"
#include "common/numbers.h"
#include "sort/record_sort.h"

namespace quil {
namespace {

// The comparisons and replacements on row 20, redrawn in place without
// clearing: the counts only grow, so nothing of an older line is left over.
// Formatting the line is most of the sort's work while a frame goes out
// only every few thousand counts, so it is written only when a frame is due
// and, with the counts as last shown, once more at the end.
class CounterLine {
 public:
  explicit CounterLine(Platform& platform) : platform_(platform) {}

  void show(const SortCounts& counts) {
    shown_ = counts;
    written_ = false;
    if (platform_.terminal.frameDue()) write();
  }

  // However quick the sort was, the last counts go out before DONE! clears
  // them.
  void finish() {
    if (!shown_) return;
    if (!written_) write();
    platform_.terminal.present(platform_.screen);
  }

 private:
  void write() {
    platform_.screen.writeAt(20, 25,
                             screenNumber(shown_->comparisons) + " COMPARISONS    " +
                                 screenNumber(shown_->replacements) + " REPLACEMENTS");
    written_ = true;
  }

  Platform& platform_;
  std::optional<SortCounts> shown_;
  bool written_ = false;
};

void showDone(Screen& screen) {
  screen.clear();
  screen.writeAt(12, 35, "DONE!");
}

}  // namespace

void runSort(Platform& platform) {
  // A choice that names no key sorts nothing; the run ends the same way.
  if (const std::optional<SortKey> key = sortKeyForChoice(platform.block.menuChoice)) {
    CounterLine counterLine(platform);
    sortRecordTable(platform.block, platform.block.recordsInUse(), *key,
                    [&](const SortCounts& counts) { counterLine.show(counts); });
    counterLine.finish();
  }
  showDone(platform.screen);
  holdLastScreen(platform.keyboard);
  platform.chain("QUIL11");
}

}  // namespace quil
