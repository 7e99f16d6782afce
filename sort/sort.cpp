// The sort program: puts the records in the shared block in the order the
// Sort/Select menu asked for and goes back to the main program. It reads no
// keys but the one that may cut short the showing of DONE!, and does not
// clear the screen at start: its counter line goes below
// the main program's "OK--Sorting" message, which the screen keeps across
// the chain.

#include "sort/sort.h"

#include "common/last_screen.h"
#include "common/numbers.h"
#include "sort/record_sort.h"

namespace quil {
namespace {

// Location numbers for a failure report.
constexpr int kSorting = 10;
constexpr int kFinishing = 20;

// Redrawn in place without clearing: the counts only grow, so nothing of an
// older line is left over.
void showCounterLine(Screen& screen, const SortCounts& counts) {
  screen.writeAt(20, 25,
                 screenNumber(counts.comparisons) + " COMPARISONS    " + screenNumber(counts.replacements) +
                     " REPLACEMENTS");
}

void showDone(Screen& screen) {
  screen.clear();
  screen.writeAt(12, 35, "DONE!");
}

}  // namespace

void runSort(Platform& platform) {
  platform.location = kSorting;
  // A choice that names no key sorts nothing; the run ends the same way.
  if (const std::optional<SortKey> key = sortKeyForChoice(platform.block.menuChoice)) {
    bool shown = false;
    sortRecordTable(platform.block, platform.block.recordsInUse(), *key, [&](const SortCounts& counts) {
      showCounterLine(platform.screen, counts);
      shown = true;
    });
    // The last counts go out before DONE! clears them, however quick the
    // sort was.
    if (shown) platform.terminal.present(platform.screen);
  }
  platform.location = kFinishing;
  showDone(platform.screen);
  holdLastScreen(platform.keyboard);
  platform.chain("QUIL11");
}

}  // namespace quil
