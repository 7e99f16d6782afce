#pragma once
// What the data tools need of the system's own files, in one place: address
// files read and written whole, the numbering of new records, the 300-record
// limit and the reminders of QUIL2. Everything else in this folder works on
// the plain values declared here.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/address_file.h"

namespace quil::data {

namespace field = quil::field;
using quil::kRecordFields;

// The most records an address file may hold: what the record table of the
// main program has room for.
extern const int kRecordLimit;

// Fields 1 to 15 of one record by field number (index 0 holds nothing), in
// code page 437 when they come from or go to an address file.
using RecordFields = std::array<std::string, kRecordFields + 1>;

// The fields of a record in code page 437 as UTF-8, and back; nothing when
// a value is no UTF-8 text.
RecordFields recordInUtf8(const RecordFields& record);
std::optional<RecordFields> recordInCodePage(const RecordFields& utf8);

// A file could not be read or written; the text says which and why.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A name as the user gives it, "SMITH" or "smith.dat": the address file's
// name with ".DAT", or nothing when it is no plain name of this folder (or
// "-", which names standard input and output).
std::optional<std::string> addressFileName(std::string_view name);

struct AddressFileContents {
  std::string diskName;  // as found in the folder, whatever the case given
  std::vector<RecordFields> records;
  // The file ends part of the way through a record: lines the main program
  // would not load either.
  int linesAfterLastRecord = 0;
};

// Every whole record, live or deleted; nothing when the file is missing.
std::optional<AddressFileContents> readAddressFile(const std::filesystem::path& folder,
                                                   const std::string& fileName);

// Replaces the file with these records, or makes it: written to a temporary
// file in the folder and renamed, as the programs file.
void writeAddressFile(const std::filesystem::path& folder, const std::string& fileName,
                      const std::vector<RecordFields>& records);

bool isLiveRecord(const RecordFields& record);

// The number a record added after these gets, as record entry gives it.
std::string nextRecordNumber(const std::vector<RecordFields>& records);

// The lines of a letter file that a form letter prints: its first 500;
// nothing when the file is missing. The name is a letter file's, ".LTR"
// included.
std::optional<std::vector<std::string>> readLetterLines(const std::filesystem::path& folder,
                                                        const std::string& fileName);

struct Reminder {
  int month = 0;
  int day = 0;
  int slot = 0;
  std::string text;  // code page 437
};

// The reminders of QUIL2 as the calendar shows them, in order of month, day
// and slot; none when the file is missing.
std::vector<Reminder> readReminders(const std::filesystem::path& folder);

// The lines of QUIL2 the calendar passes over: a month, day or slot it has
// no place for (month 13, day 0, slot 9) or no numbers at all. Empty lines
// are no reminders and are not among them.
struct LeftOutReminder {
  int line = 0;      // from 1
  std::string text;  // code page 437
};
std::vector<LeftOutReminder> reminderLinesLeftOut(const std::filesystem::path& folder);

}  // namespace quil::data
