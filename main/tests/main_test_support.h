#pragma once
// Address files and sessions of the main program for tests.

#include <array>
#include <string>
#include <vector>

#include "common/harness/session.h"
#include "common/record.h"
#include "common/tests/record_files.h"
#include "main/main_program.h"

namespace quil::test {

// A record with its number and names; the other fields as given or empty.
inline Record record(std::string number, std::string first, std::string last, std::string company = "",
                     std::string city = "") {
  Record r =
      addressRecord("", std::move(first), std::move(last), std::move(company), "", std::move(city), "", "");
  r.number = std::move(number);
  return r;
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
    block().fileName = "TEST.DAT";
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
