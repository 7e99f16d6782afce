/*
 * Builds the data that print tests feed in and the text they expect back from the printer. The
 * address records go into a PrintSession, which files them and starts the program on them, while
 * the letterhead is turned both into its file and into the block printed from it. The expected
 * blocks repeat the values of the records by hand, so a change to a record here needs the same
 * change in its block.
 */
#pragma once
// Records, a letterhead and printed lines for the Print menu's tests.

#include <string>
#include <vector>

#include "common/letterhead.h"
#include "main/main_context.h"
#include "main/tests/main_test_support.h"
#include "office/tests/printed_lines.h"

namespace quil::test {

// The number should be a single digit, since it is written twice to end the telephone: "2" gives
// (217) 555-0122. It is read back from r because the parameter has been moved from by then.
inline Record addressee(std::string number, std::string title, std::string first, std::string last,
                        std::string company, std::string street, std::string city, std::string zip) {
  Record r =
      record(std::move(number), std::move(first), std::move(last), std::move(company), std::move(city));
  r.title = std::move(title);
  r.street = std::move(street);
  r.zipCode = std::move(zip);
  r.telephone = "(217) 555-01" + r.number + r.number;
  return r;
}

// The records differ in what they lack: the first is full, the second has an empty title, company
// and street, and the third has blanks in place of a title and a company.
inline std::vector<Record> threeAddressees() {
  return {addressee("1", "Ms.", "Alice M.", "Abernathy", "Abernathy Floral", "12 Rose Lane",
                    "Springfield, IL", "62704"),
          addressee("2", "", "Bob", "Baker", "", "", "Decatur, IL", "62521"),
          addressee("3", "  ", "Cy", "Cole", " ", "9 Elm St", "Peoria, IL", "61602")};
}

// The address blocks of threeAddressees() from a print column, 6 lines each.
inline std::string addressBlock(int record, int column) {
  // Short addresses are filled up with empty lines: 5 + 1, 2 + 4 and 4 + 2. A number other than 1
  // or 2 gives the third block.
  switch (record) {
    case 1:
      return lineAt(column, "Alice M. Abernathy") + lineAt(column, "Ms.") +
             lineAt(column, "Abernathy Floral") + lineAt(column, "12 Rose Lane") +
             lineAt(column, "Springfield, IL  62704") + emptyLines(1);
    case 2:
      return lineAt(column, "Bob Baker") + lineAt(column, "Decatur, IL  62521") + emptyLines(4);
    default:
      // A title of two blanks is printed; a company of one blank is not.
      return lineAt(column, "Cy Cole") + lineAt(column, "  ") + lineAt(column, "9 Elm St") +
             lineAt(column, "Peoria, IL  61602") + emptyLines(2);
  }
}

inline const Letterhead kLetterhead{"Y", "Quil Office Services", "100 Main Street", "Springfield, IL 62701",
                                    "(217) 555-0100"};

inline std::string letterheadFile(const Letterhead& l) {
  return l.dotMatrixKey + "\r\n" + l.companyName + "\r\n" + l.streetAddress + "\r\n" + l.cityStateZip +
         "\r\n" + l.telephone + "\r\n\x1A";
}

// The telephone is left out. Three lines of text and 8 empty ones make 11.
inline std::string returnAddress(const Letterhead& l) {
  return l.companyName + "\r\n" + l.streetAddress + "\r\n" + l.cityStateZip + "\r\n" + emptyLines(8);
}

// Five lines of X and an empty one make 6, the height of an address block.
inline std::string alignmentSample() {
  std::string sample;
  for (int i = 0; i < 5; ++i) sample += std::string(30, 'X') + "\r\n";
  return sample + "\r\n";
}

// A session on TEST.DAT as last filed, holding the records.
struct PrintSession : MainSession {
  // The file is written before the program starts, so that the disk and the table hold the same
  // records.
  explicit PrintSession(const std::vector<Record>& records = threeAddressees()) {
    writeFile("TEST.DAT", addressFile(records));
    startWithRecords(records);
  }
};

}  // namespace quil::test
