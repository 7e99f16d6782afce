// quil-data sync's reading of a card from a vdir, and its update of that
// card from a record: whatever the server sent, an update either reads back
// as the record or is refused, and never breaks the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/vdir_card.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quil::data::VdirCard card = quil::data::readVdirCard(text);
  if (!card.fields) return 0;
  quil::data::RecordFields record = *card.fields;
  // Every field of the record changed, so that every property is rewritten.
  for (int f = quil::field::kNumber + 1; f <= quil::kRecordFields; ++f) record[f] += f % 2 ? "x" : "";
  const std::optional<std::string> updated = quil::data::updatedVdirCard(text, record, "Label");
  if (!updated) return 0;
  const quil::data::VdirCard back = quil::data::readVdirCard(*updated);
  if (!back.fields || *back.fields != record || !quil::data::hasCategory(back, "label")) std::abort();
  return 0;
}
