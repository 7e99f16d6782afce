#pragma once
// A record as the printed layouts see it: the fields of an address.

#include "common/record.h"
#include "office/printed_address.h"

namespace quil {

inline PrintedAddress printedAddress(const Record& r) {
  return {r.title, r.firstName, r.lastName, r.company, r.street, r.cityState, r.telephone, r.zipCode};
}

}  // namespace quil
