#pragma once
// The directory table: the records that have a last name and a telephone
// number, alphabetized by last name, and the printed directory.

#include <string>
#include <string_view>
#include <vector>

#include "common/line_printer.h"
#include "common/shared_block.h"

namespace quil {

struct DirectoryEntry {
  std::string lastName;
  std::string firstName;  // first name and initial
  std::string telephone;
  bool operator==(const DirectoryEntry&) const = default;
};

// A last name or a telephone that can stand in the directory: not empty,
// not starting with a blank and not "*" alone. A telephone written with its
// area code in brackets qualifies.
bool qualifiesForDirectory(std::string_view field);

// The selection ends after the position whose number, as a number, is one
// more than the record count.
bool endsDirectorySelection(std::string_view number, double recordCount);

// Positions 1 to 300 in table order, ending after the position whose number
// is one more than the record count.
std::vector<DirectoryEntry> selectDirectoryEntries(const SharedBlock& block);

// The exchange sort by last name with its early stop; equal last names are
// exchanged too, so their order is the one these passes leave.
void alphabetize(std::vector<DirectoryEntry>& entries);

// The heading with the date, then one line per entry: the last name bold,
// the telephone at paper column 38, or on a line of its own at column 40
// when the names leave no room.
void printDirectory(LinePrinter& printer, std::string_view date, const std::vector<DirectoryEntry>& entries);

}  // namespace quil
