// quil-data's vCard reader on a contact file from anywhere.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quil::data::readVcardContacts(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const quil::data::SourceError&) {
    // No contact in it: quil-data says so and imports nothing.
  }
  return 0;
}
