#pragma once
// Records for tests: the bytes of an address file written by hand (CR LF
// lines, end mark), so that the tests check the reader and the writer
// rather than repeat them, records made of the values a test is about, and
// records put straight into a table.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/record.h"
#include "common/shared_block.h"

namespace quil {

// Readable failures: the fields of a record, and the filled positions of a
// table (the first few).
inline void PrintTo(const Record& record, std::ostream* out) {
  *out << "{";
  for (const Field f : kFileOrder) *out << (f == field::kNumber ? "" : "|") << record[f];
  *out << "}";
}

inline void PrintTo(const RecordTable& table, std::ostream* out) {
  int shown = 0;
  for (int position = 0; position < RecordTable::kPositions && shown < 5; ++position) {
    if (table[position] == Record{}) continue;
    *out << (shown++ ? ", " : "") << position << ": ";
    PrintTo(table[position], out);
  }
  if (shown == 0) *out << "(every position empty)";
}

}  // namespace quil

namespace quil::test {

// The bytes of an address file (or of QUIL7) holding the records.
inline std::string addressFile(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records)
    for (const Field f : kFileOrder) bytes += r[f] + "\r\n";
  return bytes + '\x1A';
}

// A record with the address values in the order an address block and a
// rolodex card take them, every other field empty; and for letters, the
// values a letter merges as well.
inline Record addressRecord(std::string title, std::string firstName, std::string lastName,
                            std::string company, std::string street, std::string cityState,
                            std::string telephone, std::string zipCode) {
  Record r;
  r.title = std::move(title);
  r.firstName = std::move(firstName);
  r.lastName = std::move(lastName);
  r.company = std::move(company);
  r.street = std::move(street);
  r.cityState = std::move(cityState);
  r.telephone = std::move(telephone);
  r.zipCode = std::move(zipCode);
  return r;
}

inline Record letterRecord(Record address, std::string variable, std::string expirationDate,
                           std::string salutation) {
  address.variable = std::move(variable);
  address.expirationDate = std::move(expirationDate);
  address.salutation = std::move(salutation);
  return address;
}

// The records at positions 1 on, and the record count to match.
inline void putRecords(SharedBlock& block, const std::vector<Record>& records) {
  for (std::size_t i = 0; i < records.size(); ++i) block.recordTable[static_cast<int>(i) + 1] = records[i];
  block.recordCount = static_cast<float>(records.size());
}

}  // namespace quil::test
