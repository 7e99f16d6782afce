#pragma once
// The letterhead: the sender's own name and address, which envelopes print
// as their return address and letters as their heading. It is kept in the
// file QUIL6, five lines, and the main program keeps a copy in memory once
// it has read it.

#include <string>
#include <string_view>

#include "common/files.h"
#include "common/system_files.h"

namespace quil {

struct Letterhead {
  // The key typed at the dot-matrix question, as stored on line 1.
  std::string dotMatrixKey;
  std::string companyName;
  std::string streetAddress;
  std::string cityStateZip;
  std::string telephone;

  // Only "Y" and "y" say the printer takes the double-width control.
  bool dotMatrixPrinter() const { return dotMatrixKey == "Y" || dotMatrixKey == "y"; }
  // A letterhead without a company name is never taken as read.
  bool loaded() const { return !companyName.empty(); }
  bool operator==(const Letterhead&) const = default;
};

// Line 1 as the set-up stores the answer key: the key itself, except that a
// key which would end a line or the file (Enter, line feed, the end mark)
// is stored as an empty line, so that the four lines after it stay in place.
std::string dotMatrixLine(char key);

// Reads QUIL6 whole; fails with 53 when it is missing and with 62 when it
// holds fewer than five lines.
Letterhead readLetterheadFile(FileSystem& files);
// Replaces QUIL6 with the five lines; the old file stays until the new one
// is complete. A line end inside a value would shift the lines after it, so
// none is written.
void writeLetterheadFile(FileSystem& files, const Letterhead& letterhead);

// The copy in memory. It starts empty with every start of the main program
// (so also after every chain back to it) and is read from QUIL6 on the
// first get, and again at every get while its company name is empty.
class LetterheadCopy {
 public:
  const Letterhead& get(FileSystem& files);
  // Writes QUIL6, then takes the values as the file holds them; a failed
  // write leaves both as they were.
  void replace(FileSystem& files, const Letterhead& letterhead);
  const Letterhead& values() const { return values_; }

 private:
  Letterhead values_;
};

}  // namespace quil
