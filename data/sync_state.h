#pragma once
// What the last sync of an address file left: which address book it was
// synced with, under which category, and the pairs of record and card with
// the values both held. Kept in a hidden file of the data folder named after
// the address file, so that the next sync can tell which side changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sync_merge.h"

namespace quil::data {

struct SyncState {
  std::string book;  // the vdir folder, as an absolute path
  std::optional<std::string> category;
  std::vector<SyncedPair> pairs;
  bool operator==(const SyncState&) const = default;
};

// ".CLIENTS.sync" for CLIENTS.DAT.
std::string syncStateFileName(std::string_view addressFile);

std::string encodeSyncState(const SyncState& state);
// Nothing when the bytes are no whole state (a damaged or foreign file).
std::optional<SyncState> decodeSyncState(std::string_view bytes);

}  // namespace quil::data
