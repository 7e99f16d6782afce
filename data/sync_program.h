#pragma once
// quil-data sync: an address file and a vdir address book (a folder of
// vCard files that vdirsyncer keeps in step with a CardDAV server) made to
// hold the same contacts, each side's changes since the last sync carried
// to the other.

#include <optional>
#include <string>

#include "data/data_program.h"

namespace quil::data {

struct SyncRequest {
  std::string fileName;  // the address file, "CLIENTS.DAT"
  std::string book;      // the vdir folder, taken from the data folder when relative
  std::optional<std::string> category;
};

// Returns the exit status: 0 done, 1 refused or failed. What it refuses
// leaves both sides as they were.
int syncAddressBook(const SyncRequest& request, DataContext& context);

}  // namespace quil::data
