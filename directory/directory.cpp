// The telephone directory: the records of the record table that have a last
// name and a telephone number, alphabetized and printed one line a person.
// It reads no file and changes nothing in the shared block; it always goes
// back to the main program.

#include "directory/directory.h"

#include "common/bug_report_box.h"
#include "common/keys.h"
#include "common/last_screen.h"
#include "common/numbers.h"
#include "office/directory_table.h"

namespace quil {
namespace {

class DirectoryProgram {
 public:
  explicit DirectoryProgram(Platform& platform) : p_(platform), s_(platform.screen) {}

  [[noreturn]] void run() {
    try {
      std::vector<DirectoryEntry> entries = select();
      alphabetizeShowingCount(entries);
      printUntilDone(entries);
      p_.chain("QUIL11");
    } catch (const Failure& failure) {
      reportFailure(failure);
    }
  }

 private:
  std::vector<DirectoryEntry> select() {
    s_.clear();
    s_.writeAt(12, 26, "OK--Now selecting names for Directory");
    return selectDirectoryEntries(p_.block);
  }

  // The sort takes no time at all now: the count would be gone before
  // anyone could read it.
  void alphabetizeShowingCount(std::vector<DirectoryEntry>& entries) {
    s_.clear();
    s_.writeAt(
        12, 23,
        "There are " + screenNumber(static_cast<double>(entries.size())) + " names--Now alphabetizing");
    alphabetize(entries);
    holdLastScreen(p_.keyboard);
  }

  // A printer failure shows the printer check and starts again at the
  // prompt with the whole directory; the selection and the sort stand. Esc
  // at the prompt gives up, so that a printer that keeps failing does not
  // hold the user here.
  void printUntilDone(const std::vector<DirectoryEntry>& entries) {
    for (;;) {
      if (!waitForPrinter()) return;
      try {
        print(entries);
        return;
      } catch (const Failure&) {
        checkPrinter();
      }
    }
  }

  // False when the user leaves with Esc.
  bool waitForPrinter() {
    s_.clear();
    s_.writeAt(12, 18, "OK--Prepare printer and press any key when ready.");
    return p_.keyboard.wait() != key::kEsc;
  }

  void print(const std::vector<DirectoryEntry>& entries) {
    PrintJob job(p_.printer);
    printDirectory(p_.printer, headingDate(), entries);
    job.finish();
  }

  // The date the main program left in the block; started on its own the
  // block has none, and today's date stands in for it.
  std::string headingDate() const { return p_.block.date.empty() ? p_.clock.date() : p_.block.date; }

  void checkPrinter() {
    s_.clear();
    s_.locate(12, 35);
    p_.speaker.shortBeep();
    s_.write("CHECK PRINTER!");
    s_.writeAt(14, 28, "HIT ANY KEY TO CONTINUE");
    p_.keyboard.wait();
  }

  // Every other failure is reported over the screen as it stands, then the
  // main program takes over.
  [[noreturn]] void reportFailure(const Failure& failure) {
    drawBugReportBox(p_, "::::::IN THE DIRECTORY MODULE               :::::::", failure);
    p_.keyboard.wait();
    p_.chain("QUIL11");
  }

  Platform& p_;
  Screen& s_;
};

}  // namespace

void runTelephoneDirectory(Platform& platform) { DirectoryProgram(platform).run(); }

}  // namespace quil
