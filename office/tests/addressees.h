#pragma once
// Records for the tests of the printed layouts, written the way the layouts
// read them: the address values in the order an address block and a card
// take them, and for letters the values a letter merges. Every other field
// is empty.

#include <string>
#include <utility>

#include "common/record.h"

namespace quil::test {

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

}  // namespace quil::test
