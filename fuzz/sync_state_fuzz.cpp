// The state a sync leaves in the data folder, read back from whatever the
// file holds: a state it takes is one it writes the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/sync_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<quil::data::SyncState> state =
      quil::data::decodeSyncState(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!state) return 0;
  const std::optional<quil::data::SyncState> again = quil::data::decodeSyncState(encodeSyncState(*state));
  if (!again || !(*again == *state)) std::abort();
  return 0;
}
