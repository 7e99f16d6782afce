#pragma once
// Address files and sessions of the main program for tests.

#include <array>
#include <string>
#include <vector>

#include "common/address_file.h"
#include "common/harness/session.h"
#include "main/main_program.h"

namespace quil::test {

using Record = std::array<std::string, kRecordFields>;

// A record with its number and names; the other fields as given or empty.
inline Record record(std::string number, std::string first, std::string last, std::string company = "",
                     std::string city = "") {
  Record r{};
  r[field::kNumber - 1] = std::move(number);
  r[field::kFirstName - 1] = std::move(first);
  r[field::kLastName - 1] = std::move(last);
  r[field::kCompany - 1] = std::move(company);
  r[field::kCityState - 1] = std::move(city);
  return r;
}

// The bytes of an address file holding the records.
inline std::string addressFile(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records)
    for (const std::string& f : r) bytes += f + "\r\n";
  return bytes + '\x1A';
}

inline void putRecords(SharedBlock& block, const std::vector<Record>& records) {
  for (std::size_t i = 0; i < records.size(); ++i)
    for (int f = 1; f <= kRecordFields; ++f)
      block.field(static_cast<int>(i) + 1, f) = records[i][static_cast<std::size_t>(f - 1)];
  block.recordCount = static_cast<float>(records.size());
  block.fileName = "TEST.DAT";
}

inline std::vector<Record> numberedRecords(int count) {
  std::vector<Record> records;
  for (int i = 1; i <= count; ++i)
    records.push_back(record(std::to_string(i), "First" + std::to_string(i), "Last" + std::to_string(i)));
  return records;
}

// A session of the main program; the tools it chains to end the session.
struct MainSession : Session {
  MainSession() { add("QUIL11", runMainProgram); }
  // Starts as a chain back would: the block already holds records.
  void startWithRecords(const std::vector<Record>& records) {
    putRecords(block(), records);
    block().topBorder = "x";
    start("QUIL11");
  }
};

}  // namespace quil::test

namespace quil::test {

// The values for the field editor's fourteen fields, in the order it asks
// for them: first name, last name, salutation, title, telephone, company,
// street, city and state, zip code, record type, sub-type, variable,
// expiration date, notes. Each is typed and ended with Enter.
inline std::vector<KeyInput> fieldKeys(const std::vector<std::string>& values) {
  std::vector<KeyInput> keys;
  for (const std::string& value : values) {
    if (!value.empty()) keys.emplace_back(value);
    keys.emplace_back(keys::enter);
  }
  return keys;
}

inline void typeFields(Session& s, const std::vector<std::string>& values) {
  for (const KeyInput& key : fieldKeys(values)) s.keys({key});
}

}  // namespace quil::test
