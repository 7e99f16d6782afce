/*
 * Builds the telephone directory in three steps that the caller runs in order:
 * selectDirectoryEntries copies the usable records out of the shared block, alphabetize sorts them
 * in place, and printDirectory prints them as they then stand. Printing does not sort or filter.
 */
#include "office/directory_table.h"

#include <utility>

#include "common/address_file.h"
#include "common/numbers.h"
#include "office/printer_codes.h"

namespace quil {
namespace {

// The print position the telephone goes to: the E and F of the bold
// controls are counted but leave no mark, so it lands at paper column 38.
constexpr int kTelephonePosition = 40;

// Byte by byte as unsigned codes; a prefix sorts first.
bool sortsBeforeOrEqual(std::string_view a, std::string_view b) { return a.compare(b) <= 0; }

}  // namespace

bool qualifiesForDirectory(std::string_view field) {
  return !field.empty() && field.front() != ' ' && field != "*";
}

bool endsDirectorySelection(std::string_view number, double recordCount) {
  return textToNumber(number) == recordCount + 1;
}

std::vector<DirectoryEntry> selectDirectoryEntries(const SharedBlock& block) {
  std::vector<DirectoryEntry> entries;
  for (int position = 1; position <= SharedBlock::kRecordCapacity; ++position) {
    const std::string& last = block.field(position, field::kLastName);
    const std::string& telephone = block.field(position, field::kTelephone);
    if (qualifiesForDirectory(last) && qualifiesForDirectory(telephone))
      entries.push_back({last, block.field(position, field::kFirstName), telephone});
    // Tested after the entry is added, and for records that do not qualify too. With a record
    // count of 12, the position numbered 13 is still considered and then ends the loop; without
    // such a number all positions are read.
    if (endsDirectorySelection(block.field(position, field::kNumber), block.recordCount)) break;
  }
  return entries;
}

void alphabetize(std::vector<DirectoryEntry>& entries) {
  const std::size_t count = entries.size();
  bool exchanged = true;
  for (std::size_t pass = 1; exchanged; ++pass) {
    exchanged = false;
    // Each pass leaves the greatest remaining name at the end, so the next stops one earlier. The
    // shrinking range also ends the sort when equal names keep being exchanged: once pass reaches
    // count, nothing is compared. Adding pass to i, not subtracting it from count, keeps an empty
    // table from wrapping around.
    for (std::size_t i = 0; i + pass < count; ++i) {
      // Two entries with the same last name are swapped in pass 1, and pass 2 has nothing to
      // compare, so they end up reversed.
      if (sortsBeforeOrEqual(entries[i + 1].lastName, entries[i].lastName)) {
        std::swap(entries[i], entries[i + 1]);
        exchanged = true;
      }
    }
  }
}

void printDirectory(LinePrinter& printer, std::string_view date, const std::vector<DirectoryEntry>& entries) {
  printer.printLine(std::string(1, printer_codes::kDoubleWidth) + "  TELEPHONE DIRECTORY");
  printer.printLine(std::string(18, ' ') + std::string(date));
  printer.printLine();
  printer.printLine();
  for (const DirectoryEntry& entry : entries) {
    printer.print("     " + std::string(printer_codes::kEmphasizedOn) + entry.lastName +
                  std::string(printer_codes::kEmphasizedOff) + ", " + entry.firstName);
    printer.tab(kTelephonePosition);
    printer.printLine(entry.telephone);
  }
}

}  // namespace quil
