#include "main/recovery_question.h"

#include "common/numbers.h"
#include "common/text.h"

namespace quil {

bool offerRecoveredRecords(MainContext& c) {
  RecoveryCopy& recovery = c.platform.recovery;
  const std::optional<RecoveredRecords> kept = recovery.read();
  if (!kept || !recovery.newerThanItsFile(*kept)) return false;
  if (recovery.matchesItsFile(*kept)) {
    // Nothing in it that its file lacks: asking would only teach the user
    // to answer without reading.
    recovery.remove();
    return false;
  }

  Screen& s = c.screen();
  s.clear();
  const std::string details = "(" + plural(kept->liveRecords(), "record", "records") + ", " + kept->fileName +
                              ", " + kept->written + ").";
  s.writeAt(10, 13, "Records typed but not filed were kept from the last run");
  s.writeAt(11, 41 - static_cast<int>(details.size()) / 2, details);
  s.writeAt(13, 31, "Recover them? (Y/N)");
  for (;;) {
    const Key answer = c.keyboard().waitKey();
    if (answer.isLetter('Y')) {
      c.block.recordTable = *kept->table;
      c.block.recordCount = kept->recordCount;
      c.block.fileName = kept->fileName;
      // Still not filed: the copy stays until they are.
      recovery.recovered(c.block);
      s.clear();
      return true;
    }
    if (answer.isLetter('N')) {
      recovery.remove();
      s.clear();
      return false;
    }
    // Any other key could be a slip: the records are not thrown away on it.
    c.beep();
  }
}

}  // namespace quil
