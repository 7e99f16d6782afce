#pragma once
// The records of a mailing list that would print badly, found before the
// paper is used. Every rule is asked of the printing code itself (the
// address block, the salutation, the merge codes, the directory's
// selection), so a check and a run never disagree.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/address_book.h"

namespace quil::data {

// What a check is for: the runs of the Print menu, or all of them together
// with the faults that spoil every run (duplicates, deleted records).
enum class CheckedRun { Envelopes, Labels, Letters, Directory, All };

// The word of --for; nothing for any other.
std::optional<CheckedRun> checkedRunNamed(std::string_view name);
std::string_view checkedRunName(CheckedRun run);

struct CheckedLetter {
  std::string fileName;  // with ".LTR"
  std::vector<std::string> lines;
};

struct CheckSubject {
  // Every whole record of the file, in file order, live or deleted.
  const std::vector<RecordFields>& records;
  // Lines of a record the file ends in the middle of.
  int linesAfterLastRecord = 0;
  // The address file the record table is loaded from, rather than the
  // selection in QUIL7: the directory then ends its selection as QUIL15
  // does on the table.
  bool recordTable = true;
};

struct Problem {
  int record = 0;    // the record's place in the file, from 1
  std::string name;  // "First Last", UTF-8, for the report
  std::string what;
  std::string forWhat;
};

std::vector<Problem> checkMailingList(const CheckSubject& subject, CheckedRun run,
                                      const std::optional<CheckedLetter>& letter);

// "record N (First Last): what, for what"
std::string problemLine(const Problem& problem);

}  // namespace quil::data
