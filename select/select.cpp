// The mailing-list selection program: the user names up to three record
// types, up to three sub-types and a range of expiration dates, and the
// records that match are written to the working file QUIL7, from which the
// main program displays and prints them. It always goes back to the main
// program.

#include "select/select.h"

#include "common/address_file.h"
#include "common/bug_report_box.h"
#include "common/cp437.h"
#include "common/last_screen.h"
#include "common/line_entry.h"
#include "common/numbers.h"
#include "common/system_files.h"
#include "common/text.h"
#include "select/selection_rules.h"

namespace quil {
namespace {

// Where a round of the form begins: with the screen cleared and the title,
// or at the form itself, drawn over what the screen shows.
enum class FormStart { WithTitle, FormOnly };

enum class Answer { Select, Leave, AskAgain };

class SelectionProgram {
 public:
  explicit SelectionProgram(Platform& platform) : p_(platform), s_(platform.screen) {}

  [[noreturn]] void run() {
    FormStart start = FormStart::WithTitle;
    for (;;) {
      try {
        start = selectOnce(start);
      } catch (const Failure& failure) {
        reportFailure(failure);
        start = FormStart::FormOnly;
      }
    }
  }

 private:
  FormStart selectOnce(FormStart start) {
    if (start == FormStart::WithTitle) drawTitle();
    drawForm();
    const SelectionEntries entries = readEntries();
    switch (askConfirmation()) {
      case Answer::Select:
        return select(entries);
      case Answer::Leave:
        p_.chain("QUIL11");
      case Answer::AskAgain:
        break;
    }
    return FormStart::WithTitle;
  }

  void drawTitle() {
    s_.setColours(colour::kWhite, colour::kBlack);
    s_.clear();
    s_.locate(1, 25);
    s_.setColours(colour::kBlack, colour::kWhite);
    s_.write("     MAILING LIST SELECTION     ");
    p_.block.fieldBackground = repeat(cp("▒"), 20);
  }

  void drawForm() {
    s_.setColours(colour::kWhite, colour::kBlack);
    writeAt(6, 30, "I want only.........");
    writeAt(8, 7, "RECORD    TYPE(S):");
    drawCodeFields(8);
    writeAt(10, 3, "WITH:");
    writeAt(10, 9, "RECORD SUB-TYPES:");
    drawCodeFields(10);
    writeAt(14, 6, "WITH EXPIRATION DATES BETWEEN: ");
    s_.write(shadedField(10) + "  AND");
    writeAt(14, 53, shadedField(10));
    writeAt(16, 10, "Press Enter for each field to Select ALL Record Types");
    writeAt(17, 10, "Enter Selection Codes in fields to limit selection");
    writeAt(18, 10, "Enter Expiration Dates as MM-DD-YY");
  }

  void drawCodeFields(int row) {
    writeAt(row, 28, shadedField(6));
    writeAt(row, 35, "AND");
    writeAt(row, 40, shadedField(7));
    writeAt(row, 48, "AND");
    writeAt(row, 53, shadedField(7));
  }

  std::string shadedField(int width) const {
    return p_.block.fieldBackground.substr(0, static_cast<std::size_t>(width));
  }

  // Each entry is typed over its field; a comma asks for it again with
  // "?Redo from start", as any value entry does.
  SelectionEntries readEntries() {
    SelectionEntries entries;
    entries.types[0] = entryAt(8, 28);
    entries.types[1] = entryAt(8, 40);
    entries.types[2] = entryAt(8, 53);
    entries.subTypes[0] = entryAt(10, 28);
    entries.subTypes[1] = entryAt(10, 40);
    entries.subTypes[2] = entryAt(10, 53);
    entries.firstDate = entryAt(14, 37);
    entries.secondDate = entryAt(14, 53);
    return entries;
  }

  std::string entryAt(int row, int column) {
    s_.locate(row, column);
    return lineEntry(p_, "", LineEntrySettings{.values = true, .questionMark = false, .nextLine = true});
  }

  // Esc leaves like R, as the line under the question promises.
  Answer askConfirmation() {
    s_.setColours(colour::kBrightWhite, colour::kBlack);
    writeAt(20, 25, "IS THE ABOVE WHAT YOU WANT (Y/N)?");
    s_.setColours(colour::kWhite, colour::kBlack);
    writeAt(21, 25, "<ESC>ape to Main Menu");
    const char key = p_.keyboard.wait();
    if (isKey(key, 'Y')) return Answer::Select;
    if (isKey(key, 'R') || key == key::kEsc) return Answer::Leave;
    return Answer::AskAgain;
  }

  FormStart select(const SelectionEntries& entries) {
    s_.clear();
    writeAt(12, 20, "Stand by while I open a file for output.");
    FileWriter selection = p_.files.openToWrite(kSelectionFileName);
    s_.clear();
    writeAt(12, 25, " OK--Sorting now");
    const int selected = writeSelectedRecords(selection, entries);
    selection.close();
    if (selected == 0) {
      s_.clear();
      if (wantsToTryAgain()) {
        s_.clear();
        return FormStart::FormOnly;
      }
    }
    writeAt(14, 30, screenNumber(selected) + " RECORDS SELECTED");
    holdLastScreen(p_.keyboard);
    p_.chain("QUIL11");
  }

  // In table order, with the numbers as they stand: the main program shows
  // and prints them as they are in memory.
  int writeSelectedRecords(FileWriter& selection, const SelectionEntries& entries) {
    int selected = 0;
    const int count = p_.block.recordsInUse();
    for (int position = 1; position <= count; ++position) {
      const Record& record = p_.block.recordTable[position];
      if (!isSelected(record, entries)) continue;
      writeRecord(selection, record);
      ++selected;
    }
    return selected;
  }

  bool wantsToTryAgain() {
    writeAt(12, 25, "NO RECORDS WERE FOUND MEETING YOUR SELECTION");
    writeAt(13, 25, "DO YOU WANT TO TRY AGAIN (Y/N)?");
    return isKey(p_.keyboard.wait(), 'Y');
  }

  // Every failure is reported the same way. QUIL7 is closed first so that
  // the next selection can open it again; a file whose writing failed is
  // not put in place, so the last complete QUIL7 stays. The form is then
  // drawn over the report without clearing the screen.
  void reportFailure(const Failure& failure) {
    p_.files.closeAllQuietly();
    drawBugReportBox(p_, "::::::IN THE SELECTION MODULE               :::::::", failure);
    p_.keyboard.wait();
  }

  void writeAt(int row, int column, std::string_view text) { s_.writeAt(row, column, text); }

  Platform& p_;
  Screen& s_;
};

}  // namespace

void runSelection(Platform& platform) { SelectionProgram(platform).run(); }

}  // namespace quil
